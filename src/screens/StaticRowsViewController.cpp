#include "screens/StaticRowsViewController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "screens/EmulateThreeOhCell.h"
#include "screens/SettingsLook.h"
#include "training/HomeLook.h"

StaticRowsViewController::StaticRowsViewController(const std::string& nibName, const std::string& title)
    : ui::ViewController(nibName), screenTitle_(title) {
    setTitle(title);
}

StaticRowsViewController::~StaticRowsViewController() = default;

void StaticRowsViewController::loadView() {
    auto view = settingslook::screenView();
    table_ = settingslook::cardTable(*view);
    setView(view);
}

void StaticRowsViewController::viewDidLoad() {
    table_->setBackgroundColor(gfx::Color::clear());
    auto self = std::static_pointer_cast<StaticRowsViewController>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
}

void StaticRowsViewController::viewDidAppear(bool) {
    navigationItem()->setTitleView(settingslook::titleLabel(screenTitle_, 140));
}

int StaticRowsViewController::numberOfRowsInSection(ui::TableView&, int) { return rowCount(); }

std::optional<ui::Float> StaticRowsViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
    return rowLook(std::clamp(indexPath.row, 0, rowCount() - 1)).height;
}

std::shared_ptr<ui::TableViewCell> StaticRowsViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = EmulateThreeOhCell::dequeueOrLoad(tableView, threeOhCell_);
    const RowLook look = rowLook(std::clamp(indexPath.row, 0, rowCount() - 1));
    cell->showRow(homelook::bundleImage(look.image), look.title, look.detail, look.lines, look.indicator,
                  look.detailHeight);
    return cell;
}

void StaticRowsViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    runRow(indexPath.row);
    tableView.deselectRowAtIndexPath(indexPath, true);
}

bool StaticRowsViewController::pushScreen(const std::shared_ptr<ui::ViewController>& controller) {
    return ui::pushFromTop(*this, controller);
}
