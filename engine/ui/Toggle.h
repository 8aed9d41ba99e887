#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

class Graphic;

// An on/off control: a click flips isOn and raises onValueChanged; the mark
// graphic is shown exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);               // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* mark);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void ShowMark();

    Handle<Graphic> m_graphic;
    bool m_isOn = true;
};
