// The keyboard's focus: Tab and Shift+Tab through text inputs and controls,
// Space and Return on the focused control or the screen's main action, Up,
// Down and Return through a table, and the ring round the focused control.
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "platform/ui/MailComposeViewController.h"

using namespace ui;

namespace {

KeyEvent key(const char* name) {
    auto event = parseKeyName(name);
    EXPECT_TRUE(event) << name;
    return event.value_or(KeyEvent{});
}

// Three rows; records the rows opened.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        opened.push_back(ip.row);
        table.deselectRowAtIndexPath(ip, false);
    }
    std::vector<int> opened;
};

class KeyboardFocusTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        user_ = field(Rect(20, 30, 280, 30), "User");
        password_ = field(Rect(20, 70, 280, 30), "Password");
        save_ = button(Rect(20, 120, 130, 40), "Save", saves_);
        remove_ = button(Rect(170, 120, 130, 40), "Delete", removes_);
        save_->setMainAction(true);
        remember_ = std::make_shared<Switch>(Rect(20, 180, 0, 0));
        window_->addSubview(remember_);
        // Not stops: hidden, disabled, and a button that does nothing.
        button(Rect(20, 220, 130, 40), "Hidden", other_)->setHidden(true);
        button(Rect(170, 220, 130, 40), "Disabled", other_)->setEnabled(false);
        auto idle = std::make_shared<Button>(ButtonType::RoundedRect, Rect(20, 270, 130, 40));
        window_->addSubview(idle);
    }
    std::shared_ptr<TextField> field(Rect frame, const std::string& name) {
        auto f = std::make_shared<TextField>(frame);
        f->setAccessibilityLabel(name);
        window_->addSubview(f);
        return f;
    }
    std::shared_ptr<Button> button(Rect frame, const std::string& title, int& presses) {
        auto b = std::make_shared<Button>(ButtonType::RoundedRect, frame);
        b->setTitle(title);
        b->addTarget([&presses] { ++presses; }, ControlEvents::TouchUpInside);
        window_->addSubview(b);
        return b;
    }
    // What holds the keyboard's focus: the focused control, else the text
    // input being edited.
    View* focused() {
        if (auto v = app().focusedView()) return v.get();
        return dynamic_cast<View*>(app().firstResponder());
    }
    std::shared_ptr<TextField> user_, password_;
    std::shared_ptr<Button> save_, remove_;
    std::shared_ptr<Switch> remember_;
    int saves_ = 0, removes_ = 0, other_ = 0;
};

TEST_F(KeyboardFocusTest, TabAndShiftTabGoThroughTheFieldsThenTheButtonsAndSwitches) {
    const std::vector<View*> order = {user_.get(), password_.get(), save_.get(), remove_.get(), remember_.get()};
    for (std::size_t i = 0; i < order.size() * 2; ++i) {
        ASSERT_TRUE(app().pressKey(key("Tab")));
        EXPECT_EQ(focused(), order[i % order.size()]) << "Tab " << i + 1;
    }
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        ASSERT_TRUE(app().pressKey(key("shift+Tab")));
        EXPECT_EQ(focused(), order[i - 1]) << "shift+Tab back to " << i - 1;
    }
    // "user1", Tab, "pw": Tab types no tab, and the password goes where it
    // belongs.
    app().typeText("user1");
    app().pressKey(key("Tab"));
    app().typeText("pw");
    EXPECT_EQ(user_->text(), "user1");
    EXPECT_EQ(password_->text(), "pw");
    // Back in a filled field, its text is selected: what is typed replaces it.
    app().pressKey(key("shift+Tab"));
    app().typeText("anna");
    EXPECT_EQ(user_->text(), "anna");
    app().pressKey(key("Tab"));
    // A control focused takes the keys from the field, whose text stays.
    app().pressKey(key("Tab"));
    EXPECT_EQ(focused(), save_.get());
    EXPECT_EQ(app().firstResponder(), nullptr);
    EXPECT_EQ(password_->text(), "pw");
    EXPECT_EQ(other_, 0);
}

TEST_F(KeyboardFocusTest, SpaceAndReturnPressTheFocusedButtonOrSwitchAndNothingFromAField) {
    user_->becomeFirstResponder();
    // Space in a field is text: it presses nothing, not even the main action.
    app().pressKey(key("space"));
    app().pressKey(key("Return"));
    EXPECT_EQ(saves_, 0);
    for (int i = 0; i < 4; ++i) app().pressKey(key("Tab"));  // the switch
    ASSERT_EQ(focused(), remember_.get());
    int changes = 0;
    remember_->addTarget([&] { ++changes; }, ControlEvents::ValueChanged);
    app().pressKey(key("space"));
    EXPECT_TRUE(remember_->isOn());
    app().pressKey(key("Return"));
    EXPECT_FALSE(remember_->isOn());
    EXPECT_EQ(changes, 2);
    app().pressKey(key("shift+Tab"));
    app().pressKey(key("shift+Tab"));  // Save
    app().pressKey(key("Return"));
    app().pressKey(key("space"));
    EXPECT_EQ(saves_, 2);
    EXPECT_EQ(removes_, 0);
}

TEST_F(KeyboardFocusTest, AFocusedDestructiveButtonNeedsItsOwnKeyPress) {
    // With nothing focused Space presses the main action, never another.
    app().pressKey(key("space"));
    EXPECT_EQ(saves_, 1);
    // Moving the focus onto Delete presses nothing.
    for (int i = 0; i < 4; ++i) app().pressKey(key("Tab"));
    ASSERT_EQ(focused(), remove_.get());
    EXPECT_EQ(removes_, 0);
    // A click elsewhere takes the focus away: Space is the main action again.
    tap(Point(160, 400));
    EXPECT_EQ(app().focusedView(), nullptr);
    app().pressKey(key("space"));
    EXPECT_EQ(saves_, 2);
    EXPECT_EQ(removes_, 0);
    // A field being edited when Return is pressed keeps Return for itself.
    for (int i = 0; i < 4; ++i) app().pressKey(key("Tab"));
    password_->becomeFirstResponder();
    app().pressKey(key("Return"));
    EXPECT_EQ(removes_, 0);
    // Focused, Delete takes its own press; a hidden one takes none.
    for (int i = 0; i < 2; ++i) app().pressKey(key("Tab"));
    ASSERT_EQ(focused(), remove_.get());
    app().pressKey(key("space"));
    EXPECT_EQ(removes_, 1);
    remove_->setHidden(true);
    app().pressKey(key("space"));
    EXPECT_EQ(removes_, 1);
    EXPECT_EQ(saves_, 3);  // nothing focused any more: the main action
}

TEST_F(KeyboardFocusTest, TheRingIsDrawnRoundTheFocusedControlUntilAClick) {
    EXPECT_TRUE(app().focusRingFrame().isEmpty());
    for (int i = 0; i < 3; ++i) app().pressKey(key("Tab"));
    const Rect ring = app().focusRingFrame();
    ASSERT_FALSE(ring.isEmpty());
    EXPECT_TRUE(ring.contains(save_->frame().origin));
    EXPECT_GT(ring.width(), save_->frame().width());
    // The ring's blue shows just outside the button, on the white window.
    auto shot = renderScreen();
    const auto pixel = shot->pixel(static_cast<int>(ring.midX()), static_cast<int>(ring.minY() + 2));
    EXPECT_GT(pixel.b, pixel.r + 80) << "ring pixel " << int(pixel.r) << "," << int(pixel.b);
    tap(Point(160, 400));
    EXPECT_TRUE(app().focusRingFrame().isEmpty());
}

TEST_F(KeyboardFocusTest, UpAndDownMoveThroughATableAndReturnOpensTheRow) {
    for (auto& v : std::vector<std::shared_ptr<View>>(window_->subviews())) v->removeFromSuperview();
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect(0, 20, 320, 460), TableViewStyle::Plain);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window_->addSubview(table);
    const struct {
        const char* key;
        int row;
    } steps[] = {{"Down", 0}, {"Down", 1}, {"Down", 2}, {"Down", 2}, {"Up", 1}};
    for (const auto& step : steps) {
        ASSERT_TRUE(app().pressKey(key(step.key)));
        ASSERT_TRUE(table->indexPathForSelectedRow());
        EXPECT_EQ(table->indexPathForSelectedRow()->row, step.row) << step.key;
    }
    EXPECT_TRUE(rows->opened.empty());  // moving opens nothing
    app().pressKey(key("Return"));
    EXPECT_EQ(rows->opened, std::vector<int>{1});
    // The row opened let its selection go: the keys go on from it.
    app().pressKey(key("Down"));
    app().pressKey(key("Return"));
    EXPECT_EQ(rows->opened, (std::vector<int>{1, 2}));
}

class ComposerKeyboardTest : public devicetest::DeviceTest {};

TEST_F(ComposerKeyboardTest, TabGoesThroughToCcSubjectAndTheMessage) {
    MailComposeViewController::setHandoffForTesting([](const OutboxMessage&) { return true; });
    auto mail = std::make_shared<MailComposeViewController>();
    present(mail);
    ASSERT_TRUE(tapNamed("To"));
    app().typeText("a@example.org");
    app().pressKey(key("Tab"));
    app().typeText("b@example.org");
    app().pressKey(key("Tab"));
    app().typeText("Week 3");
    app().pressKey(key("Tab"));
    app().typeText("All sets done.");
    // Back to the subject: a field reached by Tab has its text selected, and
    // what is typed replaces it.
    app().pressKey(key("shift+Tab"));
    app().typeText("Week 3 again");
    EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{"a@example.org"});
    EXPECT_EQ(mail->ccRecipients(), std::vector<std::string>{"b@example.org"});
    EXPECT_EQ(mail->subject(), "Week 3 again");
    auto* body = dynamic_cast<TextView*>(app().firstResponder());
    EXPECT_EQ(body, nullptr);  // the subject is being edited
    app().pressKey(key("Tab"));
    body = dynamic_cast<TextView*>(app().firstResponder());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), "All sets done.");
    MailComposeViewController::resetHandoffForTesting();
}

}  // namespace
