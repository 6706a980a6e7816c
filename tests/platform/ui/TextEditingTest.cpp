// The caret and the selection of text fields and text views, driven as a
// desktop user drives them: the mouse and the keys.
#include "UITestSupport.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Text.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/Pasteboard.h"

using namespace ui;

namespace {

// Records what a field's delegate is asked.
struct Asked {
    std::size_t location, length;
    std::string replacement;
    bool operator==(const Asked&) const = default;
};

struct RecordingFieldDelegate : TextFieldDelegate {
    bool shouldChangeCharactersInRange(TextField&, std::size_t location, std::size_t length,
                                       const std::string& replacement) override {
        asked.push_back({location, length, replacement});
        return true;
    }
    std::vector<Asked> asked;
};

struct RecordingViewDelegate : TextViewDelegate {
    bool shouldChangeTextInRange(TextView&, std::size_t location, std::size_t length,
                                 const std::string& replacement) override {
        asked.push_back({location, length, replacement});
        return true;
    }
    std::vector<Asked> asked;
};

class TextEditingTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        field_ = std::make_shared<TextField>(Rect(20, 60, 280, 31));
        field_->setBorderStyle(TextBorderStyle::RoundedRect);
        window_->addSubview(field_);
        // The desktop's mouse and keyboard.
        app().setInputSource({false, false});
    }
    // A mouse click at the point (screen points), with Shift held or not;
    // clicks further apart than a double click unless told.
    void click(Point p, bool shift = false, bool apart = true) {
        app().setInputSource({false, shift});
        app().touchBegan(p);
        app().touchEnded(p);
        if (apart) advance(0.5);
    }
    void drag(Point from, Point to) {
        app().setInputSource({false, false});
        app().touchBegan(from);
        app().touchMoved(Point((from.x + to.x) / 2, to.y));
        app().touchMoved(to);
        app().touchEnded(to);
        advance(0.5);
    }
    bool key(const std::string& name) {
        auto event = parseKeyName(name);
        EXPECT_TRUE(event) << name;
        return event && app().pressKey(*event);
    }
    // The point in the field's line after the text's first characters.
    Point inField(const std::string& before) const {
        return Point(28 + gfx::measureText(before, field_->font()).width, 75);
    }
    static std::pair<std::size_t, std::size_t> selection(const TextEditing& input) {
        return {input.selectionLocation(), input.selectionLength()};
    }
    // The x of the caret drawn in the row (screen pixels at scale 1), or -1.
    int caretX(const gfx::Image& screen, int y, int fromX, int toX) const {
        for (int x = fromX; x < toX; ++x) {
            auto p = screen.pixel(x, y);
            if (p.r == 66 && p.g == 107 && p.b == 242) return x;
        }
        return -1;
    }
    std::shared_ptr<TextField> field_;
};

TEST_F(TextEditingTest, AClickPlacesTheCaretAndTypingGoesInThere) {
    field_->setText("hello world");
    click(inField("hello"));
    ASSERT_TRUE(field_->isEditing());
    EXPECT_FALSE(app().isKeyboardVisible()) << "text comes from the computer's keyboard";
    EXPECT_EQ(selection(*field_), std::make_pair(std::size_t(5), std::size_t(0)));
    app().typeText(",");
    EXPECT_EQ(field_->text(), "hello, world");
    // Past the end of the text: after its last character.
    click(Point(280, 75));
    EXPECT_EQ(selection(*field_), std::make_pair(std::size_t(12), std::size_t(0)));
    // The caret is drawn where the click put it.
    click(inField("hel"));
    auto screen = renderScreen();
    const int x = caretX(*screen, 75, 21, 299);
    EXPECT_NEAR(x, inField("hel").x, 2);
}

TEST_F(TextEditingTest, EachKeyMovesTheCaretAndShiftExtendsTheSelection) {
    field_->setText("one two three");
    ASSERT_TRUE(field_->becomeFirstResponder());
    struct Step {
        const char* key;
        std::size_t location, length;
    } steps[] = {
        {"Left", 12, 0},       {"ctrl+Left", 8, 0},  {"Home", 0, 0},        {"ctrl+Right", 3, 0},
        {"Right", 4, 0},       {"End", 13, 0},       {"shift+Left", 12, 1}, {"shift+ctrl+Left", 8, 5},
        {"Left", 8, 0},        {"shift+Home", 0, 8}, {"Right", 8, 0},       {"shift+End", 8, 5},
        {"shift+Right", 8, 5}, {"ctrl+a", 0, 13},    {"shift+Left", 0, 12},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(key(s.key)) << s.key;
        EXPECT_EQ(selection(*field_), std::make_pair(s.location, s.length)) << "after " << s.key;
    }
    // A one-line field leaves Up and Down to the screen; Space comes as text
    // and its key is used without typing a second blank.
    EXPECT_FALSE(key("Up"));
    EXPECT_FALSE(key("Down"));
    EXPECT_TRUE(key("space"));
    EXPECT_EQ(field_->text(), "one two three");
}

TEST_F(TextEditingTest, ADragAShiftClickAndADoubleClickSelect) {
    field_->setText("one two three");
    drag(inField("one "), inField("one two"));
    EXPECT_EQ(field_->selectedText(), "two");
    // Backwards, from the end of "three" to its start.
    drag(inField("one two three"), inField("one two "));
    EXPECT_EQ(field_->selectedText(), "three");
    click(inField("o"));
    click(inField("one tw"), true);
    EXPECT_EQ(field_->selectedText(), "ne tw");
    // Two clicks in quick succession on "three".
    click(inField("one two th"), false, false);
    click(inField("one two th"));
    EXPECT_EQ(field_->selectedText(), "three");
}

TEST_F(TextEditingTest, TypingBackspacePasteAndDeleteReplaceTheSelection) {
    auto d = std::make_shared<RecordingFieldDelegate>();
    field_->setDelegate(d);
    field_->setText("one two three");
    ASSERT_TRUE(field_->becomeFirstResponder());
    field_->setSelectedRange(4, 3);  // "two"
    app().typeText("2");
    EXPECT_EQ(field_->text(), "one 2 three");
    field_->setSelectedRange(0, 3);
    app().pressBackspace();
    EXPECT_EQ(field_->text(), " 2 three");
    field_->setSelectedRange(3, 5);
    app().pasteText("four\nfive");
    EXPECT_EQ(field_->text(), " 2 four five");
    key("Home");
    key("Delete");
    EXPECT_EQ(field_->text(), "2 four five");
    key("End");
    EXPECT_TRUE(key("Delete"));  // nothing after the caret: nothing deleted
    EXPECT_EQ(field_->text(), "2 four five");
    key("ctrl+BackSpace");
    EXPECT_EQ(field_->text(), "2 four ");
    // The delegate was asked for each range as it was.
    const std::vector<Asked> expected = {
        {4, 3, "2"}, {0, 3, ""}, {3, 5, "four five"}, {0, 1, ""}, {7, 4, ""},
    };
    EXPECT_EQ(d->asked, expected);
}

TEST_F(TextEditingTest, TheDelegateCountsUTF16UnitsWhereTheCaretIs) {
    auto d = std::make_shared<RecordingFieldDelegate>();
    field_->setDelegate(d);
    // "a", a flexed biceps (a surrogate pair), "b".
    field_->setText(
        "a\xF0\x9F\x92\xAA"
        "b");
    ASSERT_TRUE(field_->becomeFirstResponder());
    key("Left");
    EXPECT_EQ(selection(*field_), std::make_pair(std::size_t(3), std::size_t(0)));
    app().typeText("x");
    key("Left");
    app().pressBackspace();
    EXPECT_EQ(field_->text(), "axb");
    const std::vector<Asked> expected = {{3, 0, "x"}, {1, 2, ""}};
    EXPECT_EQ(d->asked, expected);
}

TEST_F(TextEditingTest, APasswordFieldCopiesAndCutsNothing) {
    field_->setSecureTextEntry(true);
    field_->setText("secret");
    ASSERT_TRUE(field_->becomeFirstResponder());
    Pasteboard::generalPasteboard().setString("before");
    EXPECT_TRUE(key("ctrl+a"));
    EXPECT_TRUE(field_->isAllSelected());
    EXPECT_FALSE(app().copyText());
    EXPECT_FALSE(key("ctrl+x"));
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "before");
    EXPECT_EQ(field_->text(), "secret");
    // The caret still moves over the bullets, one per character.
    key("End");
    key("Left");
    key("shift+Left");
    EXPECT_EQ(selection(*field_), std::make_pair(std::size_t(4), std::size_t(1)));
    // A plain field copies the selection, or all of it with none.
    field_->setSecureTextEntry(false);
    EXPECT_TRUE(app().copyText());
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "e");
    key("End");
    EXPECT_TRUE(app().copyText());
    EXPECT_EQ(Pasteboard::generalPasteboard().string(), "secret");
}

TEST_F(TextEditingTest, ALongTextScrollsSoThatTheCaretStaysInView) {
    field_->setText(std::string(60, 'm'));
    click(Point(150, 75));
    key("End");
    auto screen = renderScreen();
    EXPECT_NEAR(caretX(*screen, 75, 21, 299), 20 + 280 - 8 - 2, 2) << "the end at the right edge";
    key("Home");
    screen = renderScreen();
    EXPECT_NEAR(caretX(*screen, 75, 21, 299), 28, 2) << "the start at the left edge";
}

class TextViewEditingTest : public TextEditingTest {
protected:
    void SetUp() override {
        TextEditingTest::SetUp();
        view_ = std::make_shared<TextView>(Rect(10, 120, 300, 200));
        view_->setFont(gfx::Font("Courier", 15));  // all characters as wide
        window_->addSubview(view_);
    }
    Float charWidth() const { return gfx::measureText("m", view_->font()).width; }
    // The point in the view on the line at the column (screen points).
    Point inView(int line, int column) const {
        const Float lh = view_->font().lineHeight();
        return Point(10 + 8 + column * charWidth(), 120 + 8 + lh * (Float(line) + 0.5f));
    }
    std::shared_ptr<TextView> view_;
};

TEST_F(TextViewEditingTest, UpDownHomeAndEndMoveThroughLines) {
    view_->setText("first line\nsecond\nthird line");
    click(inView(1, 3));
    ASSERT_TRUE(view_->isEditing());
    EXPECT_EQ(selection(*view_), std::make_pair(std::size_t(14), std::size_t(0)));
    struct Step {
        const char* key;
        std::size_t location, length;
    } steps[] = {
        {"Up", 3, 0},    {"Down", 14, 0},       {"Down", 21, 0},      {"End", 28, 0},
        {"Up", 17, 0},   {"Up", 10, 0},  // the x kept from the end of the third line
        {"Home", 0, 0},  {"shift+Down", 0, 11}, {"shift+End", 0, 17}, {"ctrl+End", 28, 0},
        {"Down", 28, 0}, {"ctrl+Home", 0, 0},   {"Up", 0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(key(s.key)) << s.key;
        EXPECT_EQ(selection(*view_), std::make_pair(s.location, s.length)) << "after " << s.key;
    }
}

TEST_F(TextViewEditingTest, CtrlAThenBackspaceEmptiesTheBodyAndTheSelectionIsDrawn) {
    auto d = std::make_shared<RecordingViewDelegate>();
    view_->setDelegate(d);
    view_->setText("Dear team,\nthe app is great.");
    click(inView(0, 2));
    EXPECT_TRUE(key("ctrl+a"));
    EXPECT_TRUE(view_->isAllSelected());
    // The selection is drawn behind the text: its colour between the words.
    auto screen = renderScreen();
    auto p = screen->pixel(int(inView(0, 4).x + charWidth() / 2), int(inView(0, 4).y));
    EXPECT_TRUE(p.r == 179 && p.g == 196 && p.b == 250) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    EXPECT_EQ(caretX(*screen, int(inView(0, 0).y), 10, 310), -1) << "no caret over a selection";
    app().pressBackspace();
    EXPECT_EQ(view_->text(), "");
    const std::vector<Asked> expected = {{0, 28, ""}};
    EXPECT_EQ(d->asked, expected);
    // Typing replaces a selection too; a paste keeps its line breaks.
    app().typeText("abc");
    key("ctrl+a");
    app().pasteText("x\ny");
    EXPECT_EQ(view_->text(), "x\ny");
}

TEST_F(TextViewEditingTest, TheCaretStandsAfterTheLastCharacterOfAWrappedParagraph) {
    view_->setFont(gfx::Font::systemFont(15));
    // One paragraph wrapping over several lines, ending mid-line.
    view_->setText("A typo in the second line of a feedback message should be mended where it is, ok");
    ASSERT_TRUE(view_->becomeFirstResponder());
    const Float lh = view_->font().lineHeight();
    auto screen = renderScreen();
    // The caret's row: the last line of text.
    int caretRow = -1, x = -1;
    for (int line = 5; line >= 0 && x < 0; --line) {
        caretRow = int(120 + 8 + lh * (Float(line) + 0.5f));
        x = caretX(*screen, caretRow, 10, 310);
    }
    ASSERT_GE(x, 0) << "no caret drawn";
    EXPECT_LT(x, 10 + 300 - 30) << "not at the box's right edge";
    // Just after the last glyph on its line: the rightmost ink before it.
    int ink = -1;
    for (int i = 10; i < x; ++i) {
        auto p = screen->pixel(i, caretRow);
        if (p.r < 128 && p.g < 128 && p.b < 128) ink = i;
    }
    EXPECT_GE(ink, 0);
    EXPECT_LE(x - ink, 4);
    // The text's lines above the caret's: it is on the last one.
    EXPECT_GT(caretRow, 120 + 8 + int(lh));
}

TEST_F(TextViewEditingTest, ADragSelectsInsteadOfScrollingAndAFingerStillScrolls) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    view_->setText(text);
    click(inView(0, 0));
    drag(inView(0, 0), inView(2, 4));
    EXPECT_EQ(view_->selectedText(), "line 0\nline 1\nline");
    EXPECT_EQ(view_->contentOffset().y, 0);
    // A finger drags the text.
    app().setInputSource({true, false});
    swipe(Point(160, 300), Point(160, 150));
    EXPECT_GT(view_->contentOffset().y, 0);
}

// ---- The on-screen keyboard

TEST_F(TextEditingTest, AClickLeavesTheKeyboardDownAndATouchBringsItUp) {
    int shown = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(&shown, KeyboardWillShowNotification, nullptr, [&](const base::Notification&) { ++shown; });
    click(inField(""));
    EXPECT_TRUE(field_->isEditing());
    EXPECT_FALSE(app().isKeyboardVisible());
    EXPECT_EQ(shown, 0);
    // A touch on the field being edited brings it up, and it says so.
    app().setInputSource({true, false});
    tap(inField(""));
    EXPECT_TRUE(app().isKeyboardVisible());
    EXPECT_EQ(shown, 1);
    field_->resignFirstResponder();
    EXPECT_FALSE(app().isKeyboardVisible());
    // A touch that starts the editing brings it up at once.
    tap(inField(""));
    EXPECT_TRUE(app().isKeyboardVisible());
    EXPECT_EQ(shown, 2);
    center.removeObserver(&shown);
}

TEST_F(TextEditingTest, TheComposersFieldsKeepTheirFullHeightWithoutTheKeyboard) {
    auto composer = std::make_shared<MailComposeViewController>();
    composer->setMessageBody("Hello", false);
    auto root = std::make_shared<ViewController>();
    window_->setRootViewController(root);
    root->presentModalViewController(composer, false);
    advance(1);
    auto body = app().findElement("Message");
    ASSERT_TRUE(body);
    const Rect before = body->frame;
    click(before.center());
    advance(1);
    auto after = app().findElement("Message");
    ASSERT_TRUE(after);
    EXPECT_FALSE(app().isKeyboardVisible());
    EXPECT_EQ(after->frame, before);
    EXPECT_TRUE(app().findElement("Send")) << "the bar stays in reach";
}

}  // namespace
