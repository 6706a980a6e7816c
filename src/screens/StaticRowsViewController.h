#pragma once
// A screen of a fixed list of rows on the settings look (the settings menu,
// the F.A.Q.): a card table of icon-title-detail cells, the screen's title
// in the navigation bar, and a tapped row handed to the subclass. The
// subclass says how many rows there are, what each shows and what a tap on
// it does.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class EmulateThreeOhCell;

class StaticRowsViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // What one row shows: its icon (a bundle image), title, detail text over
    // this many lines, a disclosure indicator or none, the detail's height
    // (0 keeps the cell's own) and the row's height.
    struct RowLook {
        const char* image;
        const char* title;
        const char* detail;
        int lines;
        bool indicator;
        ui::Float detailHeight;
        ui::Float height;
    };

    ~StaticRowsViewController() override;

    std::shared_ptr<ui::TableView> rowsTable() const { return table_; }
    // The last cell loaded from the cell's interface file.
    std::shared_ptr<EmulateThreeOhCell> threeOhCell() const { return threeOhCell_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Runs the row, then takes its highlight away.
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    // nibName names the screen; title is its title and the navigation bar's.
    StaticRowsViewController(const std::string& nibName, const std::string& title);

    virtual int rowCount() const = 0;
    virtual RowLook rowLook(int row) const = 0;
    // What a tap on the row does.
    virtual void runRow(int row) = 0;

    // Pushes the screen on this screen's navigation stack, unless it is there
    // already or this screen is not on top (a second tap while one slides
    // in); answers whether it did.
    bool pushScreen(const std::shared_ptr<ui::ViewController>& controller);

private:
    std::string screenTitle_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<EmulateThreeOhCell> threeOhCell_;
};
