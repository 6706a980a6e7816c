#include "platform/ui/TableView.h"

// The table's keyboard: Up and Down move through the rows, Return opens one.
#include <algorithm>
#include <iterator>
#include <vector>

namespace ui {

bool TableView::moveKeyRow(int step) {
    if (!loaded_) reloadData();
    if (deleteConfirmation_ || !selectionAllowed()) return false;
    // Every row in order, across sections (a table of a few thousand rows at
    // most is walked once per key).
    std::vector<IndexPath> rows;
    for (int section = 0; section < numberOfSections(); ++section)
        for (int row = 0; row < numberOfRowsInSection(section); ++row)
            rows.push_back(IndexPath::indexPathForRow(row, section));
    if (rows.empty()) return false;
    // The selection the user sees, else the row the keys were last on.
    auto from = selected_ ? selected_ : keyRow_;
    auto at = from ? std::find(rows.begin(), rows.end(), *from) : rows.end();
    std::size_t next = 0;
    if (at != rows.end()) {
        const auto index = static_cast<std::ptrdiff_t>(at - rows.begin()) + (step < 0 ? -1 : 1);
        next = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, std::ssize(rows) - 1));
    }
    keyRow_ = rows[next];
    selectRowAtIndexPath(keyRow_, false, TableViewScrollPosition::None);
    scrollToRowAtIndexPath(*keyRow_, TableViewScrollPosition::None, false);
    return true;
}

bool TableView::openKeyRow() {
    if (!keyRow_ || deleteConfirmation_ || !selectionAllowed()) return false;
    if (keyRow_->section >= numberOfSections() || keyRow_->row >= numberOfRowsInSection(keyRow_->section)) {
        keyRow_.reset();
        return false;
    }
    auto keep = shared_from_this();
    selectRowByUser(*keyRow_);
    return true;
}

}  // namespace ui
