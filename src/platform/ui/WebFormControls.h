#pragma once
// The web view's form controls that are not the platform's own: a page's
// checkbox or radio button with its text, a select, a text area, and the
// list of a select's options shown at the bottom of the window.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/html/Document.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebPageLayout.h"

namespace ui {

inline const gfx::Font& controlFont() {
    static const gfx::Font font = gfx::Font::systemFont(15);
    return font;
}

// How much a disabled control is dimmed.
constexpr Float kDisabledAlpha = 0.5f;

// What names a control for scripts and screen readers: its placeholder,
// else its name.
inline std::string controlName(const html::Document::Input& in) {
    return in.placeholder.empty() ? in.name : in.placeholder;
}

// A checkbox (a rounded box) or radio button (a circle) of a page, with the
// text that follows it on the page beside it; a tap on either toggles it.
class WebCheckBox : public Control {
public:
    WebCheckBox(bool radio, std::string label) : radio_(radio), label_(std::move(label)) {
        setBackgroundColor(gfx::Color::clear());
    }
    std::string className() const override { return radio_ ? "RadioButton" : "CheckBox"; }
    std::string displayedText() const override { return label_; }

    void drawRect(gfx::Context& ctx, Rect rect) override {
        (void)rect;
        const Float side = WebPageLayout::CheckBoxSide;
        const Rect box = Rect(1, 1, side - 2, side - 2);
        const bool on = isSelected();
        const gfx::Color edge = on ? draw::darker(draw::systemBlue(), 0.15f) : palette::controlEdge();
        if (radio_) {
            ctx.setFillColor(gfx::Color::white());
            ctx.fillEllipseInRect(box);
            ctx.setStrokeColor(edge);
            ctx.setLineWidth(1);
            ctx.strokeEllipseInRect(box.inset(0.5f, 0.5f));
            if (on) {
                ctx.setFillColor(draw::systemBlue());
                ctx.fillEllipseInRect(box.inset(5, 5));
            }
        } else if (on) {
            draw::fillRoundedRect(ctx, box, 4, draw::systemBlue());
            draw::strokeRoundedRect(ctx, box.inset(0.5f, 0.5f), 4, edge, 1);
            draw::checkmark(ctx, box.inset(4, 4), gfx::Color::white(), 2.5f);
        } else {
            draw::fillVerticalGradient(ctx, box, palette::switchOffTop(), gfx::Color::white(), 4);
            draw::strokeRoundedRect(ctx, box.inset(0.5f, 0.5f), 4, edge, 1);
        }
        if (!label_.empty()) {
            const Float indent = WebPageLayout::CheckLabelIndent;
            const Rect area(indent, WebPageLayout::checkLabelTop(), std::max<Float>(bounds().width() - indent, 1),
                            bounds().height() - WebPageLayout::checkLabelTop() + 1);
            draw::text(ctx, label_, area, controlFont(), palette::pageInk(), TextAlignment::Left,
                       LineBreakMode::WordWrap);
        }
    }

private:
    bool radio_;
    std::string label_;
};

// A select: shows what is chosen, and a tap opens the list of its options.
class WebSelect : public Control {
public:
    WebSelect() { setBackgroundColor(gfx::Color::clear()); }
    std::string className() const override { return "Select"; }
    // What it shows: the chosen option's label ("" when none; a select of
    // several choices joins them).
    void setChoice(std::string choice) {
        choice_ = std::move(choice);
        setNeedsDisplay();
    }
    std::string displayedText() const override { return choice_; }

    void drawRect(gfx::Context& ctx, Rect rect) override {
        (void)rect;
        const Rect b = bounds().inset(0.5f, 0.5f);
        draw::fillVerticalGradient(ctx, b, gfx::Color::white(), palette::switchOffTop(), 7);
        draw::strokeRoundedRect(ctx, b, 7, isHighlighted() ? palette::editingEdge() : palette::controlEdge(), 1);
        // A small arrow pointing down at the right: a list opens.
        const Float cx = b.maxX() - 16, cy = b.midY();
        ctx.beginPath();
        ctx.moveTo(cx - 5, cy - 2.5f);
        ctx.lineTo(cx + 5, cy - 2.5f);
        ctx.lineTo(cx, cy + 3.5f);
        ctx.closePath();
        ctx.setFillColor(palette::infoDarkInk());
        ctx.fillPath();
        const Rect line(10, 0, std::max<Float>(b.width() - 40, 1), bounds().height());
        draw::textCentered(ctx, choice_.empty() ? std::string("None") : choice_, line, controlFont(),
                           choice_.empty() ? palette::placeholderInk() : gfx::Color::black(), TextAlignment::Left);
    }

private:
    std::string choice_;
};

// A text area: a multi-line text box in a rounded frame.
class WebTextArea : public TextView {
public:
    WebTextArea() {
        setBackgroundColor(gfx::Color::clear());
        setFont(controlFont());
    }
    std::string className() const override { return "TextArea"; }
    void drawRect(gfx::Context& ctx, Rect rect) override {
        const Rect b = bounds().inset(0.5f, 0.5f);
        draw::fillRoundedRect(ctx, b, 7, gfx::Color::white());
        draw::strokeRoundedRect(ctx, b, 7, isEditing() ? palette::editingEdge() : palette::controlEdge(), 1);
        TextView::drawRect(ctx, rect);
    }
};

// The bar above a select's options and its height.
constexpr Float kOptionBarHeight = 44;
constexpr Float kOptionRowHeight = 44;
// Rows the list shows at once (more scroll).
constexpr int kOptionRowsShown = 5;

// The options of a select, in a sheet at the bottom of the window: a tap on
// an option chooses it (and closes the sheet of a select of one choice) or,
// in a select of several, adds or removes it; Done closes the sheet.
// Disabled options show dimmed and cannot be chosen.
class WebOptionList : public View, public TableViewDataSource, public TableViewDelegate {
public:
    WebOptionList(const html::Document::Input& select, std::function<void(std::size_t)> choose,
                  std::function<void()> done)
        : options_(select.options), choose_(std::move(choose)), done_(std::move(done)) {
        const auto rows = static_cast<int>(std::min<std::size_t>(options_.size(), kOptionRowsShown));
        setFrame(Rect(0, 0, 320, kOptionBarHeight + std::max(rows, 1) * kOptionRowHeight));
        setBackgroundColor(palette::keyboardBackground());
        doneButton_ = Button::buttonWithType(ButtonType::RoundedRect);
        doneButton_->setTitle("Done");
        doneButton_->addTarget([this] { done_(); }, ControlEvents::TouchUpInside);
        addSubview(doneButton_);
        table_ = std::make_shared<TableView>(TableViewStyle::Plain);
        table_->setRowHeight(kOptionRowHeight);
        addSubview(table_);
    }
    std::string className() const override { return "OptionList"; }
    // Hands the table its data source once the list is owned.
    void start(std::vector<bool> selected) {
        auto self = std::static_pointer_cast<WebOptionList>(shared_from_this());
        table_->setDataSource(std::weak_ptr<TableViewDataSource>(self));
        table_->setDelegate(std::weak_ptr<TableViewDelegate>(self));
        setSelected(std::move(selected));
        // The first chosen option shows.
        const auto first = std::find(selected_.begin(), selected_.end(), true);
        if (first != selected_.end())
            table_->scrollToRowAtIndexPath({0, static_cast<int>(first - selected_.begin())},
                                           TableViewScrollPosition::Middle, false);
    }
    void setSelected(std::vector<bool> selected) {
        selected_ = std::move(selected);
        table_->reloadData();
    }
    void layoutSubviews() override {
        const Rect b = bounds();
        doneButton_->setFrame(Rect(b.maxX() - 78, 6, 72, 32));
        table_->setFrame(Rect(0, kOptionBarHeight, b.width(), std::max<Float>(b.height() - kOptionBarHeight, 0)));
    }
    void drawRect(gfx::Context& ctx, Rect rect) override {
        (void)rect;
        const Rect bar(0, 0, bounds().width(), kOptionBarHeight);
        draw::fillVerticalGradient(ctx, bar, palette::keyboardTop(), palette::keyboardBottom());
        ctx.setFillColor(palette::keyboardRule());
        ctx.fillRect(Rect(0, 0, bar.width(), 1));
        ctx.fillRect(Rect(0, bar.maxY() - 1, bar.width(), 1));
    }

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(options_.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("option");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "option");
        const auto row = static_cast<std::size_t>(path.row);
        const auto& option = options_[row];
        cell->textLabel()->setText(option.label.empty() ? option.value : option.label);
        cell->textLabel()->setFont(gfx::Font::systemFont(17));
        cell->textLabel()->setTextColor(option.disabled ? draw::secondaryText() : draw::labelText());
        cell->setSelectionStyle(option.disabled ? TableViewCellSelectionStyle::None
                                                : TableViewCellSelectionStyle::Blue);
        cell->setAccessoryType(row < selected_.size() && selected_[row] ? TableViewCellAccessoryType::Checkmark
                                                                        : TableViewCellAccessoryType::None);
        return cell;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        if (options_[static_cast<std::size_t>(path.row)].disabled) return std::nullopt;
        return path;
    }
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& path) override {
        table.deselectRowAtIndexPath(path, false);
        choose_(static_cast<std::size_t>(path.row));
    }

private:
    std::vector<html::Document::Option> options_;
    std::vector<bool> selected_;
    std::function<void(std::size_t)> choose_;
    std::function<void()> done_;
    std::shared_ptr<Button> doneButton_;
    std::shared_ptr<TableView> table_;
};

// What a select shows for the options chosen in it.
inline std::string choiceText(const html::Document::Input& select, const std::vector<bool>& selected) {
    std::string text;
    for (std::size_t k = 0; k < select.options.size() && k < selected.size(); ++k) {
        if (!selected[k]) continue;
        const auto& option = select.options[k];
        if (!text.empty()) text += ", ";
        text += option.label.empty() ? option.value : option.label;
    }
    return text;
}

}  // namespace ui
