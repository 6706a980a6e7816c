#include "platform/ui/WebView.h"

#include <algorithm>
#include <string_view>

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Strings.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/html/FormSubmission.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Types.h"
#include "platform/ui/WebFormControls.h"
#include "platform/ui/Window.h"

namespace ui {
WebView::WebView() : WebView(Rect()) {}

WebView::WebView(Rect frame) : View(frame) {
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
}

WebView::~WebView() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (connection_) connection_->cancel();
    if (optionList_) optionList_->removeFromSuperview();
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    std::string s = script;
    while (!s.empty() && (s.back() == ';' || std::isspace(static_cast<unsigned char>(s.back())))) s.pop_back();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    if (s == "document.title") return page_.title;
    if (s == "document.body.innerText" || s == "document.body.textContent") return page_.text();
    if (s == "window.location.href" || s == "document.location.href" || s == "location.href" || s == "document.URL")
        return request_ ? request_->url().absoluteString() : std::string();
    // document.getElementById('id').innerHTML, with either kind of quote.
    const std::string prefix = "document.getElementById(", suffix = ").innerHTML";
    if (s.size() > prefix.size() + suffix.size() + 2 && s.rfind(prefix, 0) == 0 &&
        s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
        std::string arg = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
        if (arg.size() >= 2 && (arg.front() == '\'' || arg.front() == '"') && arg.back() == arg.front())
            return elementInnerHTML(arg.substr(1, arg.size() - 2)).value_or("");
    }
    return {};
}

std::optional<std::string> WebView::elementInnerHTML(const std::string& id) const { return page_.innerHTML(id); }

std::shared_ptr<TextField> WebView::textFieldNamed(const std::string& name) const {
    for (const auto& f : fields_) {
        const auto& in = page_.forms[static_cast<std::size_t>(f.form)].inputs[static_cast<std::size_t>(f.input)];
        if (in.name == name)
            if (auto field = std::dynamic_pointer_cast<TextField>(f.view)) return field;
    }
    return nullptr;
}

std::shared_ptr<Button> WebView::submitButtonTitled(const std::string& title) const {
    for (const auto& f : fields_)
        if (auto button = std::dynamic_pointer_cast<Button>(f.view); button && button->currentTitle() == title)
            return button;
    return nullptr;
}

const html::Document::Input& WebView::inputAt(std::size_t formIndex, std::size_t inputIndex) const {
    return page_.forms[formIndex].inputs[inputIndex];
}

void WebView::rebuildFields() {
    closeOptions();
    for (auto& f : fields_) f.view->removeFromSuperview();
    fields_.clear();
    states_.clear();
    for (const auto& form : page_.forms) states_.push_back(form.initialState());
    std::weak_ptr<View> weak = weak_from_this();
    // Runs fn on the web view, if it is still there.
    const auto on = [weak](auto fn) {
        return [weak, fn] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) fn(*self);
        };
    };
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const auto& block = layout_.block(i);
        if (!block.isField()) continue;
        const auto ref = page_.paragraphFields[block.paragraph];
        const auto formIndex = static_cast<std::size_t>(ref.form);
        const auto inputIndex = static_cast<std::size_t>(ref.input);
        const auto& in = inputAt(formIndex, inputIndex);
        const auto& state = states_[formIndex][inputIndex];
        std::shared_ptr<View> view;
        if (in.isButton()) {
            auto button = Button::buttonWithType(ButtonType::RoundedRect);
            button->setTitle(layout_.text(i));
            if (in.isSubmit())
                button->addTarget(
                    on([formIndex, inputIndex](WebView& v) { v.submitFormFromFields(formIndex, inputIndex); }),
                    ControlEvents::TouchUpInside);
            else if (in.type == "reset")
                button->addTarget(on([formIndex](WebView& v) { v.resetForm(formIndex); }),
                                  ControlEvents::TouchUpInside);
            view = button;
        } else if (in.isCheckable()) {
            auto box = std::make_shared<WebCheckBox>(in.type == "radio", layout_.text(i));
            box->setAccessibilityLabel(block.label == WebPageLayout::NoLabel ? controlName(in) : layout_.text(i));
            box->setSelected(state.checked);
            box->addTarget(on([formIndex, inputIndex](WebView& v) { v.toggle(formIndex, inputIndex); }),
                           ControlEvents::TouchUpInside);
            view = box;
        } else if (in.isSelect()) {
            auto select = std::make_shared<WebSelect>();
            select->setAccessibilityLabel(controlName(in));
            select->setChoice(choiceText(in, state.selected));
            select->addTarget(on([formIndex, inputIndex](WebView& v) { v.showOptions(formIndex, inputIndex); }),
                              ControlEvents::TouchUpInside);
            view = select;
        } else if (in.isTextArea()) {
            auto area = std::make_shared<WebTextArea>();
            area->setText(state.value);
            area->setAccessibilityLabel(controlName(in));
            area->setEditable(!in.disabled);
            area->setAutocorrectionType(TextAutocorrectionType::No);
            view = area;
        } else {
            auto field = std::make_shared<TextField>();
            field->setBorderStyle(TextBorderStyle::RoundedRect);
            field->setFont(controlFont());
            field->setText(state.value);
            field->setPlaceholder(in.placeholder);
            field->setAccessibilityLabel(controlName(in));
            field->setSecureTextEntry(in.type == "password");
            if (in.type == "email") field->setKeyboardType(KeyboardType::EmailAddress);
            field->setAutocorrectionType(TextAutocorrectionType::No);
            field->setReturnKeyType(ReturnKeyType::Go);
            // The return key submits the form as a browser does.
            field->addTarget(on([formIndex](WebView& v) { v.submitImplicitly(formIndex); }),
                             ControlEvents::EditingDidEndOnExit);
            // The list of a select gives way to the keyboard.
            field->addTarget(on([](WebView& v) { v.closeOptions(); }), ControlEvents::EditingDidBegin);
            view = field;
        }
        if (in.disabled) {
            if (auto control = std::dynamic_pointer_cast<Control>(view)) control->setEnabled(false);
            view->setAlpha(kDisabledAlpha);
        }
        addSubview(view);
        fields_.push_back(FieldView{i, ref.form, ref.input, view});
    }
    setNeedsLayout();
}

void WebView::takeTypedText(std::size_t formIndex) {
    for (const auto& f : fields_) {
        if (static_cast<std::size_t>(f.form) != formIndex) continue;
        auto& state = states_[formIndex][static_cast<std::size_t>(f.input)];
        if (auto field = std::dynamic_pointer_cast<TextField>(f.view)) state.value = field->text();
        else if (auto area = std::dynamic_pointer_cast<TextView>(f.view)) state.value = area->text();
    }
}

void WebView::showStates(std::size_t formIndex, bool typedText) {
    for (const auto& f : fields_) {
        if (static_cast<std::size_t>(f.form) != formIndex) continue;
        const auto inputIndex = static_cast<std::size_t>(f.input);
        const auto& state = states_[formIndex][inputIndex];
        if (auto box = std::dynamic_pointer_cast<WebCheckBox>(f.view)) {
            box->setSelected(state.checked);
            box->setNeedsDisplay();
        } else if (auto select = std::dynamic_pointer_cast<WebSelect>(f.view)) {
            select->setChoice(choiceText(inputAt(formIndex, inputIndex), state.selected));
        } else if (!typedText) {
            continue;
        } else if (auto field = std::dynamic_pointer_cast<TextField>(f.view)) {
            field->setText(state.value);
        } else if (auto area = std::dynamic_pointer_cast<TextView>(f.view)) {
            area->setText(state.value);
        }
    }
    if (auto list = std::dynamic_pointer_cast<WebOptionList>(optionList_);
        list && static_cast<std::size_t>(optionForm_) == formIndex)
        list->setSelected(states_[formIndex][static_cast<std::size_t>(optionInput_)].selected);
}

void WebView::toggle(std::size_t formIndex, std::size_t inputIndex) {
    if (formIndex >= states_.size() || inputIndex >= states_[formIndex].size()) return;
    const auto& form = page_.forms[formIndex];
    const auto& in = form.inputs[inputIndex];
    if (in.disabled || !in.isCheckable()) return;
    auto& states = states_[formIndex];
    // A radio button stays checked when tapped again; checking one
    // unchecks the rest of its group.
    if (in.type == "radio") form.checkRadio(states, inputIndex);
    else states[inputIndex].checked = !states[inputIndex].checked;
    showStates(formIndex, false);
}

void WebView::resetForm(std::size_t formIndex) {
    if (formIndex >= states_.size()) return;
    states_[formIndex] = page_.forms[formIndex].initialState();
    showStates(formIndex, true);
}

void WebView::showOptions(std::size_t formIndex, std::size_t inputIndex) {
    if (formIndex >= states_.size() || inputIndex >= states_[formIndex].size()) return;
    const auto& in = inputAt(formIndex, inputIndex);
    if (in.disabled || !in.isSelect()) return;
    closeOptions();
    for (const auto& f : fields_)
        if (f.view->isFirstResponder()) f.view->resignFirstResponder();
    std::weak_ptr<View> weak = weak_from_this();
    auto list = std::make_shared<WebOptionList>(
        in,
        [weak, formIndex, inputIndex](std::size_t option) {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
                self->chooseOption(formIndex, inputIndex, option);
        },
        [weak] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->closeOptions();
        });
    // At the bottom of the window, where the keyboard would be.
    std::shared_ptr<View> host = window();
    if (!host) host = shared_from_this();
    const Rect hostBounds = host->bounds();
    list->setFrame(Rect(hostBounds.minX(), hostBounds.maxY() - list->frame().height(), hostBounds.width(),
                        list->frame().height()));
    host->addSubview(list);
    optionList_ = list;
    optionForm_ = static_cast<int>(formIndex);
    optionInput_ = static_cast<int>(inputIndex);
    list->start(states_[formIndex][inputIndex].selected);
    // The page may scroll as far as the list covers it, and does when the
    // select would be behind the list.
    Rect b = bounds();
    const Float listTop = convertRectFromView(list->frame(), host.get()).minY();
    coveredBottom_ = std::max<Float>(0, b.maxY() - listTop);
    for (const auto& f : fields_) {
        if (static_cast<std::size_t>(f.form) != formIndex || static_cast<std::size_t>(f.input) != inputIndex) continue;
        const Float below = layout_.frame(f.block).maxY() + 8 - listTop;
        if (below <= 0) break;
        b.origin.y =
            std::clamp<Float>(b.minY() + below, 0, std::max<Float>(0, pageHeight() + coveredBottom_ - b.height()));
        setBounds(b);
        settle();
        setNeedsLayout();
        setNeedsDisplay();
        break;
    }
}

void WebView::chooseOption(std::size_t formIndex, std::size_t inputIndex, std::size_t option) {
    if (formIndex >= states_.size() || inputIndex >= states_[formIndex].size()) return;
    const auto& in = inputAt(formIndex, inputIndex);
    auto& selected = states_[formIndex][inputIndex].selected;
    if (in.disabled || option >= in.options.size() || in.options[option].disabled) return;
    selected.resize(in.options.size());
    if (in.multiple) {
        selected[option] = !selected[option];
    } else {
        std::fill(selected.begin(), selected.end(), false);
        selected[option] = true;
    }
    showStates(formIndex, false);
    if (!in.multiple) closeOptions();
}

void WebView::closeOptions() {
    if (!optionList_) return;
    auto list = std::move(optionList_);
    optionList_.reset();
    optionForm_ = optionInput_ = -1;
    list->removeFromSuperview();
    if (coveredBottom_ > 0) {
        // Back within the page's end.
        coveredBottom_ = 0;
        setNeedsLayout();
        setNeedsDisplay();
    }
    // A choice or its Done button closes the list from inside its own
    // handling: it is let go once that has returned.
    base::RunLoop::main().performAfterDelay(0, [list] {});
}

void WebView::willMoveToWindow(Window* newWindow) {
    // The list of a select lies in the window: it goes with the web view.
    if (!newWindow) closeOptions();
    // While in a window, the page makes room for the on-screen keyboard.
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    if (newWindow) {
        observeKeyboard(this, [this](bool showing) { keyboardChanged(showing); });
    }
    View::willMoveToWindow(newWindow);
}

void WebView::keyboardChanged(bool showing) {
    if (optionList_) return;  // the list of a select covers the page's bottom itself
    const Rect keyboard = Application::sharedApplication().keyboardFrame();
    Rect b = bounds();
    if (!showing || keyboard.isEmpty() || !window()) {
        if (coveredBottom_ == 0) return;
        // Back within the page's end.
        coveredBottom_ = 0;
        settle();
        setNeedsLayout();
        setNeedsDisplay();
        return;
    }
    // The part of the view the keyboard covers: the page may scroll that
    // far past its end, and does when the field being edited is behind it.
    const Float keyboardTop = convertRectFromView(keyboard, nullptr).minY();
    coveredBottom_ = std::max<Float>(0, b.maxY() - keyboardTop);
    for (const auto& f : fields_) {
        if (!f.view->isFirstResponder()) continue;
        const Rect frame = layout_.frame(f.block);
        const Float below = frame.maxY() + 8 - keyboardTop;
        const Float above = b.minY() - (frame.minY() - 8);
        Float y = b.minY();
        if (below > 0) y += below;
        else if (above > 0) y -= above;
        b.origin.y = std::clamp<Float>(y, 0, std::max<Float>(0, pageHeight() + coveredBottom_ - b.height()));
        setBounds(b);
        settle();
        break;
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void WebView::submitImplicitly(std::size_t formIndex) {
    if (formIndex >= page_.forms.size()) return;
    const auto& form = page_.forms[formIndex];
    if (form.formless || !form.allowsImplicitSubmission()) return;
    submitFormFromFields(formIndex, form.defaultButton());
}

void WebView::submitFormFromFields(std::size_t formIndex, std::optional<std::size_t> submitInput) {
    if (formIndex >= page_.forms.size() || formIndex >= states_.size()) return;
    const auto& form = page_.forms[formIndex];
    if (submitInput) {
        // Only an enabled submit button submits.
        if (*submitInput >= form.inputs.size()) return;
        const auto& button = form.inputs[*submitInput];
        if (!button.isSubmit() || button.disabled) return;
    }
    takeTypedText(formIndex);
    closeOptions();
    for (const auto& f : fields_)
        if (f.view->isFirstResponder()) f.view->resignFirstResponder();
    send(formIndex, form.entryList(states_[formIndex], submitInput), submitInput);
}

void WebView::followLink(const std::string& href) {
    const std::string current = request_ ? request_->url().absoluteString() : std::string();
    const std::string target =
        html::Document::resolve(href, page_.baseURL.empty() || loading_ ? current : page_.baseURL);
    // A link to a place in the page shown scrolls there, with no request.
    const std::size_t hash = target.find('#');
    if (!loading_ && hash != std::string::npos && !current.empty() &&
        target.substr(0, hash) == current.substr(0, current.find('#'))) {
        scrollToFragment(target.substr(hash + 1));
        return;
    }
    // A script link does nothing, and a web page cannot open local content.
    if (!pageMayOpen(target)) return;
    startLoad(net::URLRequest(net::URL(target)), WebViewNavigationType::LinkClicked, true);
}

void WebView::scrollToFragment(const std::string& fragment) {
    // The element the fragment names, or the page's top ("#", "#top").
    // https://html.spec.whatwg.org/multipage/browsing-the-web.html#scroll-to-the-fragment-identifier
    const auto paragraph = page_.fragmentParagraph(fragment);
    if (!paragraph && !fragment.empty() && !base::equalsIgnoringASCIICase(fragment, "top")) return;
    Float y = 0;
    if (paragraph) {
        layout_.setWidth(textWidth());
        for (std::size_t i = 0; i < layout_.size(); ++i) {
            const auto& block = layout_.block(i);
            if (block.kind == WebPageLayout::Kind::Note || block.paragraph < *paragraph) continue;
            layout_.measure(layout_.top(i) - bounds().height(), layout_.top(i) + bounds().height());
            y = layout_.top(i);
            break;
        }
    }
    Rect b = bounds();
    b.origin.y = std::clamp<Float>(y, 0, std::max<Float>(0, pageHeight() + coveredBottom_ - b.height()));
    setBounds(b);
    settle();
    setNeedsLayout();
    setNeedsDisplay();
}

void WebView::submitForm(std::size_t formIndex, const std::vector<std::pair<std::string, std::string>>& values) {
    if (formIndex >= page_.forms.size()) return;
    const html::Document::Form& form = page_.forms[formIndex];
    // What the page would send as it stands, each value given in place of
    // the first entry of its name (or after the rest).
    auto entries = form.entryList(form.initialState(), std::nullopt);
    for (const auto& given : values) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == given.first; });
        if (it != entries.end()) it->second = given.second;
        else entries.emplace_back(given);
    }
    send(formIndex, entries, std::nullopt);
}

void WebView::send(std::size_t formIndex, const std::vector<std::pair<std::string, std::string>>& entries,
                   std::optional<std::size_t> submitter) {
    const auto submission = html::submitForm(page_.forms[formIndex], submitter, entries, html::multipartBoundary());
    // Nothing is sent for controls without a form, or by a dialog's form;
    // and a form goes where a link may.
    if (!submission || !pageMayOpen(submission->url)) return;
    net::URLRequest request{net::URL(submission->url)};
    if (submission->method == "POST") {
        request.setHTTPMethod("POST");
        request.setValue(submission->contentType, "Content-Type");
        request.setHTTPBody(std::string_view(submission->body));
    }
    startLoad(request, WebViewNavigationType::FormSubmitted, true);
}

Float WebView::textWidth() const { return std::max<Float>(bounds().width() - 20, 1); }

namespace {

// How far beyond the view's top and bottom blocks are measured, so that a
// wheel notch finds them measured.
constexpr Float kMeasuredMargin = 480;

}  // namespace

void WebView::settle() {
    layout_.setWidth(textWidth());
    Rect b = bounds();
    // The block at the top of the view, and how far into it the view starts.
    const std::size_t anchor = layout_.blockAt(b.minY());
    const bool anchored = anchor < layout_.size() && b.minY() > 0;
    const Float anchorTop = anchored ? layout_.top(anchor) : 0;
    layout_.measure(b.minY() - kMeasuredMargin, b.maxY() + kMeasuredMargin);
    Float y = b.minY() + (anchored ? layout_.top(anchor) - anchorTop : 0);
    y = std::clamp<Float>(y, 0, std::max<Float>(0, layout_.height() + coveredBottom_ - b.height()));
    if (y == b.minY()) return;
    b.origin.y = y;
    setBounds(b);
    layout_.measure(b.minY() - kMeasuredMargin, b.maxY() + kMeasuredMargin);
}

std::vector<std::pair<Rect, std::size_t>> WebView::linkRects() const {
    std::vector<std::pair<Rect, std::size_t>> out;
    const Rect b = bounds();
    layout_.measure(b.minY(), b.maxY());
    for (std::size_t i = layout_.blockAt(b.minY()); i < layout_.size() && layout_.top(i) < b.maxY(); ++i) {
        const int link = layout_.link(i);
        if (link >= 0) out.emplace_back(layout_.frame(i), static_cast<std::size_t>(link));
    }
    return out;
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    settle();
    for (auto& f : fields_) f.view->setFrame(layout_.frame(f.block));
}

void WebView::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    const Rect b = bounds();
    const gfx::Font font = gfx::Font::systemFont(15);
    // Only the blocks that show are drawn (measured first if not yet).
    layout_.measure(b.minY(), b.maxY());
    for (std::size_t i = layout_.blockAt(b.minY()); i < layout_.size() && layout_.top(i) < b.maxY(); ++i) {
        const auto& block = layout_.block(i);
        if (block.isField()) continue;  // a subview
        const int link = layout_.link(i);
        const gfx::Color ink = block.kind == WebPageLayout::Kind::Note ? draw::secondaryText()
                               : link >= 0                             ? palette::linkInk()
                                                                       : palette::pageInk();
        const Rect frame = layout_.frame(i);
        const Size s = draw::text(ctx, layout_.text(i), Rect(10, frame.minY(), layout_.width(), frame.height() + 1),
                                  layout_.font(i), ink, TextAlignment::Left, LineBreakMode::WordWrap);
        if (link >= 0) {
            ctx.setFillColor(ink);
            ctx.fillRect(Rect(10, frame.minY() + s.height - 1, std::min(s.width, layout_.width()), 1));
        }
    }
    if (loading_)
        draw::textCentered(ctx, "Loading\u2026", Rect(0, b.midY() - 10, b.width(), 20), font, draw::secondaryText());
}

void WebView::touchesEnded(const TouchSet& touches, const Event* event) {
    (void)event;
    if (touches.empty()) return;
    Point p = touches.front()->locationInView(this);
    for (auto& [r, link] : linkRects())
        if (r.inset(-4, -4).contains(p)) {
            followLink(page_.links[link].href);
            return;
        }
    // A tap on the page itself leaves the field being edited (the keyboard
    // or a select's list goes).
    closeOptions();
    for (const auto& f : fields_)
        if (f.view->isFirstResponder()) f.view->resignFirstResponder();
}

Float WebView::pageHeight() const {
    layout_.setWidth(textWidth());
    return layout_.height();
}

bool WebView::scrollWheel(Point point, Float dx, Float dy) {
    (void)point, (void)dx;
    Rect b = bounds();
    const Float bottom = std::max<Float>(0, pageHeight() + coveredBottom_ - b.height());
    if (dy == 0 || bottom <= 0) return false;
    const Float y = std::clamp<Float>(b.origin.y - dy * ScrollView::wheelStep(b.height()), 0, bottom);
    if (y != b.origin.y) {
        b.origin.y = y;
        setBounds(b);
        settle();
        setNeedsLayout();
        setNeedsDisplay();
    }
    return true;
}

std::string WebView::displayedText() const {
    // The title is not drawn in the page.
    std::string t;
    std::string body = page_.text();
    if (!body.empty()) t += (t.empty() ? "" : "\n") + body;
    if (!layout_.note().empty()) t += (t.empty() ? "" : "\n") + layout_.note();
    return t;
}

void WebView::collectAccessibleElements(std::vector<AccessibleElement>& out) const {
    auto self = std::const_pointer_cast<View>(shared_from_this());
    for (auto& [r, link] : linkRects())
        out.push_back(AccessibleElement{page_.links[link].text, "Link", convertRectToView(r, nullptr), true, self});
}

}  // namespace ui
