#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

// A control that raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};
