#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Format.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TableViewPrivateViews.h"

namespace ui {

using table_detail::kGroupRadius;
using table_detail::SelectionView;

// ---- TableViewCell

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setOpaque(true);
    contentView_ = std::make_shared<View>(Rect(0, 0, 320, 44));
    contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    contentView_->setUserInteractionEnabled(true);
    addSubview(contentView_);
    auto makeLabel = [](gfx::Font font, gfx::Color color) {
        auto l = std::make_shared<Label>();
        l->setFont(std::move(font));
        l->setTextColor(std::move(color));
        l->setHighlightedTextColor(gfx::Color::white());
        l->setBackgroundColor(gfx::Color::clear());
        return l;
    };
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    switch (style) {
    case TableViewCellStyle::Default: textLabel_ = makeLabel(gfx::Font::boldSystemFont(20), gfx::Color::black()); break;
    case TableViewCellStyle::Subtitle:
        textLabel_ = makeLabel(gfx::Font::boldSystemFont(18), gfx::Color::black());
        detailTextLabel_ = makeLabel(gfx::Font::systemFont(14), draw::secondaryText());
        break;
    case TableViewCellStyle::Value1:
        textLabel_ = makeLabel(gfx::Font::boldSystemFont(17), gfx::Color::black());
        detailTextLabel_ = makeLabel(gfx::Font::systemFont(17), draw::detailBlue());
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
    case TableViewCellStyle::Value2:
        textLabel_ = makeLabel(gfx::Font::boldSystemFont(12), draw::detailBlue());
        textLabel_->setTextAlignment(TextAlignment::Right);
        detailTextLabel_ = makeLabel(gfx::Font::boldSystemFont(15), gfx::Color::black());
        break;
    }
    contentView_->addSubview(textLabel_);
    if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
}

void TableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
    showingDelete_ = false;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::updateSelectionView(bool animated) {
    bool on = selected_ || highlighted_;
    if (selectionStyle_ == TableViewCellSelectionStyle::None) on = false;
    std::shared_ptr<View> view = selectedBackgroundView_;
    if (!view && selectionStyle_ != TableViewCellSelectionStyle::None) {
        if (!defaultSelectionView_) {
            defaultSelectionView_ =
                std::make_shared<SelectionView>(selectionStyle_ == TableViewCellSelectionStyle::Gray);
            insertSubview(defaultSelectionView_, backgroundView_ ? 1 : 0);
            defaultSelectionView_->setHidden(true);
            setNeedsLayout();
        }
        view = defaultSelectionView_;
    }
    if (textLabel_) textLabel_->setHighlighted(on);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
    imageView_->setHighlighted(on);
    if (!view) return;
    if (on) {
        view->setAlpha(1);
        view->setHidden(false);
    } else if (animated && !view->isHidden()) {
        std::weak_ptr<View> weakView = view;
        std::weak_ptr<View> weakCell = weak_from_this();
        View::animate(
            0.3, [view] { view->setAlpha(0); },
            [weakView, weakCell](bool) {
                auto v = weakView.lock();
                auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock());
                if (v && c && !(c->selected_ || c->highlighted_)) {
                    v->setHidden(true);
                    v->setAlpha(1);
                }
            });
    } else {
        view->setHidden(true);
    }
    setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectionView(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateSelectionView(animated);
}

void TableViewCell::setEditing(bool editing, bool animated) {
    (void)animated;
    if (editing_ == editing) return;
    editing_ = editing;
    if (!editing) showingDelete_ = false;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setTable(TableView* table, GroupPosition groupPosition) {
    table_ = table;
    if (groupPosition_ != groupPosition) {
        groupPosition_ = groupPosition;
        setNeedsDisplay();
    }
    if (auto sel = std::dynamic_pointer_cast<SelectionView>(defaultSelectionView_)) sel->setShape(groupPosition);
}

Rect TableViewCell::editingControlRect() const {
    Rect b = bounds();
    return Rect(0, 0, 38, b.height());
}

Rect TableViewCell::deleteButtonRect() const {
    Rect b = bounds();
    return Rect(b.width() - 74, std::floor(b.midY() - 15), 64, 30);
}

Rect TableViewCell::accessoryRect() const {
    Rect b = bounds();
    if (showingDelete_) return Rect(b.maxX(), 0, 0, b.height());
    auto type = editing_ ? editingAccessoryType_ : accessoryType_;
    if (accessoryView_ && !editing_) {
        Rect f = accessoryView_->frame();
        return Rect(b.width() - 10 - f.width(), std::floor((b.height() - f.height()) / 2), f.width(), f.height());
    }
    switch (type) {
    case TableViewCellAccessoryType::None: return Rect(b.maxX(), 0, 0, b.height());
    case TableViewCellAccessoryType::DisclosureIndicator:
    case TableViewCellAccessoryType::Checkmark: return Rect(b.width() - 30, 0, 20, b.height());
    case TableViewCellAccessoryType::DetailDisclosureButton:
        return Rect(b.width() - 39, std::floor((b.height() - 31) / 2), 29, 31);
    }
    return Rect(b.maxX(), 0, 0, b.height());
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    bool editControl = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
    Float left = editControl ? 32 : 0;
    left += indentationLevel_ * indentationWidth_;
    Rect acc = accessoryRect();
    Float right = acc.width() > 0 ? b.width() - acc.minX() : 0;
    if (showingDelete_) right = 80;
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    if (defaultSelectionView_) defaultSelectionView_->setFrame(b);
    contentView_->setFrame(Rect(left, 0, std::max<Float>(0, b.width() - left - right), b.height()));
    if (accessoryView_) {
        accessoryView_->setHidden(editing_ || showingDelete_);
        accessoryView_->setFrame(acc);
    }
    if (accessoryType_ == TableViewCellAccessoryType::DetailDisclosureButton && !editing_) {
        if (!disclosureButton_) {
            disclosureButton_ = std::make_shared<Button>(ButtonType::DetailDisclosure);
            std::weak_ptr<View> weak = weak_from_this();
            disclosureButton_->addTarget(
                [weak] {
                    auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
                    if (self && self->table_) self->table_->cellAccessoryTapped(*self);
                },
                ControlEvents::TouchUpInside);
            addSubview(disclosureButton_);
        }
        disclosureButton_->setHidden(showingDelete_);
        disclosureButton_->setFrame(acc);
    } else if (disclosureButton_) {
        disclosureButton_->removeFromSuperview();
        disclosureButton_.reset();
    }
    // The content by style.
    Rect c = contentView_->bounds();
    Float x = 10;
    if (auto img = imageView_->image()) {
        Size s = img->size();
        Float h = std::min(s.height, c.height());
        Float w = s.height > 0 ? s.width * h / s.height : s.width;
        Float imageX = groupPosition_ != GroupPosition::None ? 10 : 5;
        imageView_->setFrame(Rect(imageX, std::floor((c.height() - h) / 2), w, h));
        imageView_->setHidden(false);
        x = imageView_->frame().maxX() + 10;
    } else {
        imageView_->setFrame(Rect());
        imageView_->setHidden(true);
    }
    Float width = std::max<Float>(0, c.width() - x - 10);
    switch (style_) {
    case TableViewCellStyle::Default: textLabel_->setFrame(Rect(x, 0, width, c.height())); break;
    case TableViewCellStyle::Subtitle: {
        bool hasDetail = !detailTextLabel_->text().empty();
        Float th = textLabel_->font().lineHeight(), dh = detailTextLabel_->font().lineHeight();
        // A detail label of more than one line gets the height of its
        // wrapped text (at least one line).
        if (hasDetail && detailTextLabel_->numberOfLines() != 1)
            dh = std::max(dh, std::ceil(detailTextLabel_->sizeThatFits(Size(width, 0)).height));
        Float total = th + (hasDetail ? dh : 0);
        Float y = std::floor((c.height() - total) / 2);
        textLabel_->setFrame(Rect(x, y, width, th));
        detailTextLabel_->setFrame(Rect(x, y + th, width, dh));
        break;
    }
    case TableViewCellStyle::Value1: {
        Float tw = std::min(width, gfx::measureText(textLabel_->text(), textLabel_->font()).width);
        Float dw = std::min(std::max<Float>(0, width - tw - 8),
                            gfx::measureText(detailTextLabel_->text(), detailTextLabel_->font()).width);
        textLabel_->setFrame(Rect(x, 0, tw, c.height()));
        detailTextLabel_->setFrame(Rect(c.width() - 10 - dw, 0, dw, c.height()));
        break;
    }
    case TableViewCellStyle::Value2: {
        textLabel_->setFrame(Rect(x, 0, 67, c.height()));
        detailTextLabel_->setFrame(Rect(x + 73, 0, std::max<Float>(0, width - 73), c.height()));
        break;
    }
    }
}

void TableViewCell::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    Rect b = bounds();
    bool grouped = groupPosition_ != GroupPosition::None;
    if (!backgroundView_) {
        gfx::Color fill = backgroundColor().alpha() > 0 ? backgroundColor() : gfx::Color::white();
        if (grouped) {
            bool top = groupPosition_ == GroupPosition::Single || groupPosition_ == GroupPosition::First;
            bool bottom = groupPosition_ == GroupPosition::Single || groupPosition_ == GroupPosition::Last;
            ctx.beginPath();
            draw::addRoundedRect(ctx, b.inset(0.5f, 0), kGroupRadius, top, top, bottom, bottom);
            ctx.setFillColor(fill);
            ctx.fillPath();
            // Outline, and the separator under every row but the last.
            ctx.beginPath();
            Rect o = b.inset(0.5f, 0.5f);
            if (!top) o = Rect(o.minX(), b.minY() - 1, o.width(), o.height() + 1.5f);
            draw::addRoundedRect(ctx, o, kGroupRadius, top, top, bottom, bottom);
            ctx.setStrokeColor(palette::groupedCellEdge());
            ctx.setLineWidth(1);
            ctx.strokePath();
        } else {
            ctx.setFillColor(fill);
            ctx.fillRect(b);
        }
    }
    if (!grouped && (!table_ || table_->separatorStyle() != TableViewCellSeparatorStyle::None)) {
        ctx.setFillColor(table_ ? table_->separatorColor() : draw::separator());
        ctx.fillRect(Rect(0, b.maxY() - 1, b.width(), 1));
    }
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    auto type = editing_ ? editingAccessoryType_ : accessoryType_;
    Rect acc = accessoryRect();
    if (!accessoryView_ || editing_) {
        if (type == TableViewCellAccessoryType::DisclosureIndicator && !showingDelete_)
            draw::chevron(ctx, Point(acc.midX(), acc.midY()), 4.5f,
                          on ? gfx::Color::white() : palette::disclosureChevron(), 3);
        if (type == TableViewCellAccessoryType::Checkmark && !showingDelete_)
            draw::checkmark(ctx, Rect(acc.minX(), acc.midY() - 6, 14, 12),
                            on ? gfx::Color::white() : draw::detailBlue(), 3);
    }
    if (editing_ && editingStyle_ != TableViewCellEditingStyle::None) {
        Rect r = editingControlRect();
        Rect circle(r.minX() + 9, r.midY() - 10, 20, 20);
        if (editingStyle_ == TableViewCellEditingStyle::Insert) {
            draw::plusCircle(ctx, circle, palette::insertGreen());
        } else if (showingDelete_) {
            // The minus turns upright while the delete button shows.
            ctx.setFillColor(draw::destructiveRed());
            ctx.fillEllipseInRect(circle);
            ctx.setFillColor(gfx::Color::white());
            ctx.fillRect(Rect(circle.midX() - 1.5f, circle.minY() + 4, 3, 12));
        } else {
            draw::minusCircle(ctx, circle, draw::destructiveRed());
        }
    }
    if (showingDelete_) {
        Rect d = deleteButtonRect();
        draw::Bezel bezel;
        bezel.face = draw::Bezel::Face::Glossy;
        bezel.top = draw::destructiveRed();
        bezel.radius = 6;
        bezel.edge = draw::darker(draw::destructiveRed(), 0.4f);
        bezel.shadow = draw::Bezel::Shadow{Size(0, 1), 1, gfx::Color::black().withAlpha(0.3f)};
        draw::bezel(ctx, d, bezel);
        std::string title = "Delete";
        if (table_) {
            if (auto ip = table_->indexPathForCell(this))
                if (auto dl = table_->tableDelegate())
                    title = dl->titleForDeleteConfirmationButtonForRowAtIndexPath(*table_, *ip);
        }
        draw::textWithShadow(ctx, title, d, gfx::Font::boldSystemFont(14), gfx::Color::white(),
                             gfx::Color::black().withAlpha(0.4f), Size(0, -1));
    }
}

void TableViewCell::touchesBegan(const TouchSet& touches, const Event* event) {
    (void)event;
    if (touches.empty()) return;
    Point p = touches.front()->locationInView(this);
    touchOnEditingControl_ = editing_ && editingStyle_ != TableViewCellEditingStyle::None && !showingDelete_ &&
                             editingControlRect().contains(p);
    touchOnDelete_ = showingDelete_ && deleteButtonRect().inset(-6, -6).contains(p);
    if (!touchOnDelete_ && showingDelete_ && editing_ && editingControlRect().contains(p))
        touchOnEditingControl_ = true;
    touchOnAccessory_ = false;
    if (!touchOnEditingControl_ && !touchOnDelete_ && table_) table_->cellHighlightBegan(*this);
}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event* event) {
    (void)event;
    auto keep = shared_from_this();
    bool onEdit = touchOnEditingControl_, onDelete = touchOnDelete_;
    touchOnEditingControl_ = touchOnDelete_ = false;
    bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
    if (!selected_) setHighlighted(false, false);
    if (!table_ || !inside) {
        setHighlighted(false, false);
        return;
    }
    if (onEdit) table_->cellEditingControlTapped(*this);
    else if (onDelete) table_->cellDeleteTapped(*this);
    else table_->cellTapped(*this);
}

void TableViewCell::touchesCancelled(const TouchSet& touches, const Event* event) {
    (void)touches, (void)event;
    touchOnEditingControl_ = touchOnDelete_ = false;
    setHighlighted(false, false);
}

std::string TableViewCell::displayedText() const { return {}; }

void TableViewCell::collectAccessibleElements(std::vector<AccessibleElement>& out) const {
    std::string text = textLabel_ ? textLabel_->text() : std::string();
    std::string name = !accessibilityLabel().empty() ? accessibilityLabel() : text;
    bool enabled = !table_ || table_->selectionAllowed();
    auto self = std::const_pointer_cast<View>(shared_from_this());
    Rect frame = convertRectToView(bounds(), nullptr);
    auto add = [&](const std::string& label, Rect r, bool on) {
        if (label.empty()) return;
        out.push_back(AccessibleElement{label, className(), r, on, self});
    };
    // The row, by its title and by its detail text.
    add(name, frame, enabled);
    if (detailTextLabel_ && !detailTextLabel_->text().empty() && detailTextLabel_->text() != name)
        add(detailTextLabel_->text(), frame, enabled);
    if (editing_ && editingStyle_ == TableViewCellEditingStyle::Delete && !showingDelete_)
        add("Delete " + (name.empty() ? std::string("row") : name), convertRectToView(editingControlRect(), nullptr),
            true);
    if (editing_ && editingStyle_ == TableViewCellEditingStyle::Insert)
        add("Insert " + (name.empty() ? std::string("row") : name), convertRectToView(editingControlRect(), nullptr),
            true);
    if (showingDelete_) {
        std::string title = "Delete";
        if (table_)
            if (auto ip = table_->indexPathForCell(this))
                if (auto dl = table_->tableDelegate())
                    title = dl->titleForDeleteConfirmationButtonForRowAtIndexPath(*table_, *ip);
        add(title, convertRectToView(deleteButtonRect(), nullptr), true);
    }
}

}  // namespace ui
