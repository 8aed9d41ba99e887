#pragma once
#include <functional>

// The app's short questions, put on the action-sheet panel with localised
// texts. Each show stores its caller's callback here, replacing the one
// before, and the panel answers through a fixed handler that reads it.
class DialogToolWrapper {
public:
    static inline std::function<void()> OnFacebookLogin;
    static inline std::function<void()> RateUsDialogCloseHandler;
    static inline std::function<void(bool)> DeleteDialogCloseHandler;

    // "connectionerror" with one "ok" button that only closes the panel.
    static void ShowNoInternetDialog();
    // "delete_title" / "delete_body" with "cancel" (false) and "delete" (true).
    static void ShowDeleteDialog(std::function<void(bool)> callback);
    // Records the showing; "yes" marks the app rated and opens its store page;
    // either button then runs closeHandler.
    static void ShowRateUsDialog(std::function<void()> closeHandler);
    // Both buttons only close the panel.
    static void ShowLoginToFbDialog(std::function<void()> onFacebookLogin);
    static void ShowActivityIndicator(bool /*show*/) {}

private:
    static inline const void* s_instance = nullptr;
};
