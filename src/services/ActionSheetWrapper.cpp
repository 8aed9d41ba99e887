/*
 * Shows the choice sheets for pictures and works and turns the pressed button into an
 * ActionSheetResult. Each public method has a fixed list of entries and hands it to the shared
 * Show, which translates the titles, passes them to the registered panel and maps the index it
 * gets back to the entry's result.
 */
#include "src/services/ActionSheetWrapper.h"

#include "engine/core/Log.h"
#include "src/services/ActionSheetPanel.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {
// One button: the localisation key of its title and the answer it stands for. An entry's place in
// its array is also its button index, so the order on screen and the meaning cannot drift apart.
struct Entry {
    const char* key;
    ActionSheetResult result;
};

template <std::size_t N>
void Show(const char* sheetName, const std::array<Entry, N>& entries, ActionSheetWrapper::Callback callback)
{
    ActionSheetPanel* panel = ActionSheetWrapper::actionSheet.Get();
    if (!panel) {
        // Callers hold their lists locked until the answer: without a panel,
        // answering Cancel at once keeps them usable.
        Log::Error(std::string("services: no action sheet panel for the ") + sheetName + " sheet; answered Cancel");
        if (callback) callback(ActionSheetResult::Cancel);
        return;
    }
    std::vector<std::string> titles;
    for (const Entry& entry : entries) titles.push_back(LocalizationManager::Instance().GetString(entry.key));
    // The entries and the callback are stored in the lambda, since the panel may answer after Show
    // has returned. Index 2 means Delete on the saved-work sheet but Cancel on the empty-photo
    // one.
    panel->ShowButtons(titles, [entries, callback = std::move(callback)](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= N || !callback) return;
        callback(entries[static_cast<std::size_t>(index)].result);
    });
}
}  // namespace

void ActionSheetWrapper::ShowSavedWorkActionSheet(Callback callback)
{
    static constexpr std::array<Entry, 4> Entries{{{"continue", ActionSheetResult::Continue},
                                                   {"new", ActionSheetResult::New},
                                                   {"delete", ActionSheetResult::Delete},
                                                   {"cancel", ActionSheetResult::Cancel}}};
    Show("saved-work", Entries, std::move(callback));
}

// For a photo without a loadable save: there is nothing to continue, so that choice is left out.
void ActionSheetWrapper::ShowEmptyPhotoActionSheet(Callback callback)
{
    static constexpr std::array<Entry, 3> Entries{
        {{"new", ActionSheetResult::New}, {"delete", ActionSheetResult::Delete}, {"cancel", ActionSheetResult::Cancel}}};
    Show("empty-photo", Entries, std::move(callback));
}

// The saved-work choices without Delete, so Cancel moves up to index 2.
void ActionSheetWrapper::ShowImagePreviewActionSheet(Callback callback)
{
    static constexpr std::array<Entry, 3> Entries{{{"continue", ActionSheetResult::Continue},
                                                   {"new", ActionSheetResult::New},
                                                   {"cancel", ActionSheetResult::Cancel}}};
    Show("image-preview", Entries, std::move(callback));
}
