#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

class ScrollRect;

// The recycled rows of the library, my-works and photos grids: a pool made
// once from a row template, sized to the grid, and handed out by the
// catalogue row each one shows. Row is GroupOfPreviews, GroupOfMyWorks or
// GroupOfMyPhotos.
class RowPool {
public:
    // Fills an empty pool with `rows` rows made from the template under
    // content, each showing no row yet (index -1) and handed to wire first,
    // which subscribes to its taps. A pool already made, or a grid without its
    // content, is left as it is. A template without the row stops the filling
    // and logs an error that names the grid.
    template <typename Row, typename Wire>
    static void Make(std::vector<Handle<Row>>& pool, int rows, const std::string& rowTemplate, RectTransform* content,
                     std::string_view grid, Wire wire)
    {
        if (!pool.empty() || !content) return;
        for (int i = 0; i < rows; ++i) {
            GameObject* made = Templates::Instantiate(rowTemplate, content);
            Row* row = made ? made->GetComponent<Row>() : nullptr;
            if (!row) {
                Log::Error("ui: the " + std::string(grid) + " row template \"" + rowTemplate +
                           "\" has no row; the grid stays empty");
                if (made) Object::DestroyImmediate(made);
                break;
            }
            wire(*row);
            row->SetIndex(-1);
            pool.emplace_back(row);
        }
    }

    // Every live row at scale 1 and the size of one grid row.
    template <typename Row>
    static void Resize(const std::vector<Handle<Row>>& pool, Vector2 size)
    {
        for (const Handle<Row>& entry : pool)
            if (auto* rect = entry ? dynamic_cast<RectTransform*>(&entry.Get()->GetTransform()) : nullptr) {
                rect->SetLocalScale({1.0f, 1.0f, 1.0f});
                rect->SetSizeDelta(size);
            }
    }

    // The live rows in the order of the catalogue rows they show, those that
    // show none first; rows of equal index keep their pool order.
    template <typename Row>
    static std::vector<Row*> ByIndex(const std::vector<Handle<Row>>& pool)
    {
        std::vector<Row*> rows;
        for (const Handle<Row>& entry : pool)
            if (Row* row = entry.Get()) rows.push_back(row);
        std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->Index() < b->Index(); });
        return rows;
    }

    // Takes out of rows (as ByIndex gave them) the one that shows catalogue
    // row r; null when none does.
    template <typename Row>
    static Row* TakeShowing(std::vector<Row*>& rows, int r)
    {
        const auto shown = std::find_if(rows.begin(), rows.end(), [r](const Row* row) { return row->Index() == r; });
        if (shown == rows.end()) return nullptr;
        Row* row = *shown;
        rows.erase(shown);
        return row;
    }

    // Takes out the row to show a catalogue row that has come into view: the
    // topmost once the grid has moved down, the lowest once it has moved up,
    // so the rows that leave the view are the ones reused. Null when none is left.
    template <typename Row>
    static Row* TakeFree(std::vector<Row*>& rows, bool movedDown)
    {
        if (rows.empty()) return nullptr;
        const auto taken = movedDown ? rows.begin() : std::prev(rows.end());
        Row* row = *taken;
        rows.erase(taken);
        return row;
    }

    // Shows the rows rowsBefore above to rowsAfter below grid row `index` of
    // a grid of TileRow rows, two items a row: a row already showing its grid
    // row is re-checked against the items only when forced; the others are
    // taken as TakeFree says (previous is the row the grid was centred on),
    // filled and handed to place. The row just past the end is cleared (a
    // deletion leaves one row less). A forced refill follows a rebuild, which
    // shifts every later item: rows left outside the window would show items
    // that have moved, so they start over empty and fill when scrolled to.
    template <typename Row, typename Item, typename Place>
    static void ShowAround(const std::vector<Handle<Row>>& pool, const std::vector<Item>& items, int index, int previous,
                           int rowsBefore, int rowsAfter, bool force, Place place)
    {
        const int rowCount = static_cast<int>((items.size() + 1) / 2);
        std::vector<Row*> free = ByIndex(pool);
        for (int r = index - rowsBefore; r <= index + rowsAfter; ++r) {
            if (r == rowCount) {
                for (Row* row : free)
                    if (row->Index() == r) row->Clear();
                continue;
            }
            if (r < 0 || r > rowCount) continue;
            const auto first = static_cast<std::size_t>(2 * r);
            if (Row* shown = TakeShowing(free, r)) {
                if (!force) continue;
                shown->CheckPreview(0, items[first]);
                if (first + 1 < items.size()) shown->CheckPreview(1, items[first + 1]);
                else shown->ClearPreview(1);
                shown->LoadIcons();
                continue;
            }
            Row* row = TakeFree(free, previous < index);
            if (!row) break;
            row->Clear();
            row->SetIndex(r);
            row->AddPreview(items[first]);
            if (first + 1 < items.size()) row->AddPreview(items[first + 1]);
            row->LoadIcons();
            place(*row, r);
        }
        if (force)
            for (Row* row : free) row->Clear();
    }

    // Shows the plane that swallows taps while the list flies faster than
    // unitsPerSecond either way, and hides it once it is slower.
    static void BlockWhileFast(GameObject* plane, const ScrollRect* scroll, float unitsPerSecond);
};
