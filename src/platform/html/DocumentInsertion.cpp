// What the tree builder puts into the Document as elements open and close:
// paragraphs of text, links, the controls of forms with the paragraphs
// that show them, and a select's chosen options.
#include <limits>

#include "platform/base/Strings.h"
#include "platform/html/Microsyntaxes.h"
#include "platform/html/TreeBuilder.h"

namespace html {

// Insert a character, the text read so far made a paragraph: https://html.spec.whatwg.org/multipage/parsing.html#insert-a-character
void TreeBuilder::flush() {
    std::string t = collapse(current);
    if (!t.empty()) {
        page.paragraphs.push_back(std::move(t));
        page.paragraphLinks.push_back(-1);
        page.paragraphFields.push_back({});
    }
    current.clear();
}

// Reset the form owner at insertion (the form element pointer): https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#reset-the-form-owner
// Adds a control to the form the form element pointer names, or to the
// form of the controls outside any; answers where it is.
std::pair<int, int> TreeBuilder::addControl(Document::Input in, const std::string& caption) {
    // The control's parent is the current node (for a button, select or
    // text area, added before it opens).
    int f = formPointer;
    if (f < 0) {
        if (looseForm < 0) {
            page.forms.push_back(Document::Form{baseURL, "GET", {}});
            looseForm = static_cast<int>(page.forms.size()) - 1;
        }
        f = looseForm;
    }
    in.disabled = in.disabled || (!open.empty() && open.back().contentDisabled);
    auto& inputs = page.forms[static_cast<std::size_t>(f)].inputs;
    const int index = static_cast<int>(inputs.size());
    // A checked radio button unchecks the one checked before it in its
    // group (same form, or none, and same name).
    if (in.type == "radio" && in.checked && !in.name.empty()) {
        auto [it, added] = checkedRadios.try_emplace({formPointer, in.name}, f, index);
        if (!added) {
            page.forms[static_cast<std::size_t>(it->second.first)]
                .inputs[static_cast<std::size_t>(it->second.second)]
                .checked = false;
            it->second = {f, index};
        }
    }
    inputs.push_back(std::move(in));
    if (inputs.back().isVisible()) {
        flush();
        page.paragraphs.push_back(caption);
        page.paragraphLinks.push_back(-1);
        page.paragraphFields.push_back({f, index});
    }
    return {f, index};
}

Document::Input& TreeBuilder::control(int form, int input) {
    return page.forms[static_cast<std::size_t>(form)].inputs[static_cast<std::size_t>(input)];
}

Document::Input TreeBuilder::controlFrom(const Tag& tag, const char* element) {
    Document::Input in;
    in.element = element;
    in.name = tag[Attribute::Name];
    in.id = tag[Attribute::Id];
    in.placeholder = tag[Attribute::Placeholder];
    in.disabled = tag.has(Attribute::Disabled);
    return in;
}

// The input element, its type attribute's states: https://html.spec.whatwg.org/multipage/input.html#attr-input-type
void TreeBuilder::addInput(const Tag& tag) {
    Document::Input in = controlFrom(tag, "input");
    in.type = base::toLowerASCII(tag[Attribute::Type]);
    if (!isKnownInputType(in.type)) in.type = "text";
    in.value = tag[Attribute::Value];
    in.checked = in.isCheckable() && tag.has(Attribute::Checked);
    std::string caption;
    if (in.isSubmit()) caption = in.value.empty() ? "Submit" : in.value;
    else if (in.type == "reset") caption = in.value.empty() ? "Reset" : in.value;
    else if (in.type == "button") caption = in.value;
    addControl(std::move(in), caption);
}

// Pop an element off the stack of open elements, what its end leaves in the model: https://html.spec.whatwg.org/multipage/parsing.html#stack-of-open-elements
// What an element's end leaves in the model.
void TreeBuilder::closed(OpenElement& e) {
    const std::size_t end = done ? html.size() : tokenBegin;
    if (e.idPlace && e.idPlace->second == std::numeric_limits<std::size_t>::max())
        e.idPlace->second = end - std::min(end, e.contentStart);
    if (e.ns != Namespace::Html) return;
    if (e.link >= 0) {
        auto& link = page.links[static_cast<std::size_t>(e.link)];
        link.text = collapse(e.text);
        if (link.text.empty()) link.text = link.href;
        page.paragraphs.push_back(link.text);
        page.paragraphLinks.push_back(e.link);
        page.paragraphFields.push_back({});
    } else if (e.name == "button" && e.form >= 0) {
        auto& button = control(e.form, e.input);
        button.label = collapse(e.text);
        if (e.paragraph >= 0) page.paragraphs[static_cast<std::size_t>(e.paragraph)] = button.label;
    } else if (e.name == "option" && e.option >= 0 && openSelect >= 0 &&
               open[static_cast<std::size_t>(openSelect)].form >= 0) {
        const OpenElement& select = open[static_cast<std::size_t>(openSelect)];
        auto& option = control(select.form, select.input).options[static_cast<std::size_t>(e.option)];
        const std::string text = collapse(e.text);
        if (!e.hasValue) option.value = text;
        if (!e.hasLabel) option.label = text;
    } else if (e.name == "select") {
        if (e.form >= 0) chooseSelected(control(e.form, e.input));
        openSelect = -1;
        mode = Mode::Body;
    } else if (e.name == "template") {
        --templates;
    }
}

// Selectedness setting algorithm: https://html.spec.whatwg.org/multipage/form-elements.html#selectedness-setting-algorithm
// HTML's selectedness setting: a select of one choice keeps only its
// last selected option; shown in one line, it selects its first enabled
// option when none is.
void TreeBuilder::chooseSelected(Document::Input& select) {
    if (select.multiple) return;
    int last = -1;
    for (std::size_t i = 0; i < select.options.size(); ++i)
        if (select.options[i].selected) last = static_cast<int>(i);
    for (std::size_t i = 0; i < select.options.size(); ++i) select.options[i].selected = static_cast<int>(i) == last;
    if (last >= 0 || selectSize != 1) return;
    for (auto& option : select.options) {
        if (!option.disabled) {
            option.selected = true;
            break;
        }
    }
}

}  // namespace html
