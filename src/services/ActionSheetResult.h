#pragma once

// What the user chose on a picture or work action sheet.
enum class ActionSheetResult {
    New = 0,        // start the picture anew
    Continue = 1,   // continue the saved work
    Share = 2,      // offered by no sheet; callers handle it
    Delete = 3,     // delete the work or photo
    Cancel = 4,     // do nothing
};
