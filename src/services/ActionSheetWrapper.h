#pragma once
#include "engine/core/Object.h"
#include "src/services/ActionSheetResult.h"

#include <functional>

class ActionSheetPanel;

// The picture and work action sheets, shown on the app's own panel with
// localised titles. Each answers its callback once, with the choice.
class ActionSheetWrapper {
public:
    using Callback = std::function<void(ActionSheetResult)>;

    // The panel; it registers itself here when it is created.
    static inline Handle<ActionSheetPanel> actionSheet;

    // "continue", "new", "delete", "cancel".
    static void ShowSavedWorkActionSheet(Callback callback);
    // "new", "delete", "cancel".
    static void ShowEmptyPhotoActionSheet(Callback callback);
    // "continue", "new", "cancel".
    static void ShowImagePreviewActionSheet(Callback callback);
};
