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
        const int heading = open.top(kHeading);
        addParagraph(
            std::move(t), -1, {},
            heading < 0 ? 0 : static_cast<std::uint8_t>(open[static_cast<std::size_t>(heading)].name[1] - '0'));
    }
    current.clear();
}

void TreeBuilder::addParagraph(std::string text, int link, Document::FieldRef field, std::uint8_t heading) {
    page.paragraphs.push_back(std::move(text));
    page.paragraphLinks.push_back(link);
    page.paragraphFields.push_back(field);
    page.paragraphHeadings.push_back(heading);
}

// Reset the form owner at insertion (the form element pointer): https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#reset-the-form-owner
// Adds a control to the form the form element pointer names, or to the
// form of the controls outside any; answers where it is.
std::pair<int, int> TreeBuilder::addControl(Document::Input in, const std::string& caption, const Tag& tag) {
    // The control's parent is the current node (for a button, select or
    // text area, added before it opens). One with a form attribute is owned
    // by the form of that id, if any, once the page is read; it waits among
    // the controls without a form meanwhile.
    const bool formAttribute = tag.has(Attribute::Form);
    int f = formAttribute ? -1 : formPointer;
    if (f < 0) {
        if (looseForm < 0) {
            Document::Form loose{documentURL, "GET", {}};
            loose.formless = true;
            page.forms.push_back(std::move(loose));
            controlOrder.emplace_back();
            looseForm = static_cast<int>(page.forms.size()) - 1;
        }
        f = looseForm;
    }
    // A submit button's own action, method and encoding.
    const bool ownAction = tag.has(Attribute::FormAction);
    if (ownAction || tag.has(Attribute::FormMethod) || tag.has(Attribute::FormEnctype)) {
        Document::Input::SubmitterAttributes own;
        if (ownAction)
            own.formAction = tag[Attribute::FormAction].empty()
                                 ? documentURL
                                 : Document::resolve(tag[Attribute::FormAction], baseURL);
        if (tag.has(Attribute::FormMethod)) own.formMethod = formMethod(tag[Attribute::FormMethod]);
        if (tag.has(Attribute::FormEnctype)) own.formEnctype = formEnctype(tag[Attribute::FormEnctype]);
        in.submitter = std::make_shared<const Document::Input::SubmitterAttributes>(std::move(own));
    }
    in.disabled = in.disabled || (!open.empty() && open.back().contentDisabled);
    auto& inputs = page.forms[static_cast<std::size_t>(f)].inputs;
    const int index = static_cast<int>(inputs.size());
    // A checked radio button unchecks the one checked before it in its
    // group (same form, or none, and same name).
    if (in.type == "radio" && in.checked && !in.name.empty() && !formAttribute) {
        auto [it, added] = checkedRadios.try_emplace({formPointer, in.name}, f, index);
        if (!added) {
            page.forms[static_cast<std::size_t>(it->second.first)]
                .inputs[static_cast<std::size_t>(it->second.second)]
                .checked = false;
            it->second = {f, index};
        }
    }
    if (ownAction && !baseSeen) formActionsBeforeBase.push_back({f, index, tag[Attribute::FormAction]});
    inputs.push_back(std::move(in));
    controlOrder[static_cast<std::size_t>(f)].push_back(controlCount++);
    if (formAttribute) formAttributes.push_back({f, index, tag[Attribute::Form]});
    if (inputs.back().isVisible()) {
        flush();
        addParagraph(caption, -1, {f, index}, 0);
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
    addControl(std::move(in), caption, tag);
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
        addParagraph(link.text, e.link, {}, 0);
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
    if (last >= 0 || select.displaySize != 1) return;
    for (auto& option : select.options) {
        if (!option.disabled) {
            option.selected = true;
            break;
        }
    }
}

// The method and enctype attributes, enumerated: an unknown value is GET and
// application/x-www-form-urlencoded.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#attr-fs-method
std::string TreeBuilder::formMethod(std::string_view value) {
    const std::string method = base::toLowerASCII(value);
    return method == "post" ? "POST" : method == "dialog" ? "dialog" : "GET";
}

// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#attr-fs-enctype
std::string TreeBuilder::formEnctype(std::string_view value) {
    const std::string type = base::toLowerASCII(value);
    return type == "multipart/form-data" || type == "text/plain" ? type : "application/x-www-form-urlencoded";
}

// The base element's frozen base URL, which every URL of the page resolves
// against from then on (and those read before it, again): the first
// <base href>, resolved against the page's address.
// https://html.spec.whatwg.org/multipage/semantics.html#set-the-frozen-base-url
void TreeBuilder::setBase(const Tag& tag) {
    if (baseSeen || inert() || !tag.has(Attribute::Href)) return;
    baseSeen = true;
    const std::string resolved = Document::resolve(tag[Attribute::Href], documentURL);
    const std::string scheme = resolved.substr(0, resolved.find(':'));
    // A base that names a script or inline data is no base.
    if (resolved.empty() || base::equalsIgnoringASCIICase(scheme, "data") ||
        base::equalsIgnoringASCIICase(scheme, "javascript"))
        return;
    baseURL = resolved;
    page.baseURL = resolved;
    for (const auto& [index, href] : linksBeforeBase) {
        auto& link = page.links[static_cast<std::size_t>(index)];
        const std::string old = link.href;
        link.href = Document::resolve(href, baseURL);
        if (link.text != old) continue;
        // A link without text shows its address.
        link.text = link.href;
        for (std::size_t p = 0; p < page.paragraphLinks.size(); ++p)
            if (page.paragraphLinks[p] == index) page.paragraphs[p] = link.text;
    }
    for (const auto& [index, action] : formsBeforeBase)
        if (!action.empty()) page.forms[static_cast<std::size_t>(index)].action = Document::resolve(action, baseURL);
    for (const auto& a : formActionsBeforeBase)
        if (!a.value.empty()) {
            auto& in = control(a.form, a.input);
            auto own = *in.submitter;
            own.formAction = Document::resolve(a.value, baseURL);
            in.submitter = std::make_shared<const Document::Input::SubmitterAttributes>(std::move(own));
        }
    linksBeforeBase.clear();
    formsBeforeBase.clear();
    formActionsBeforeBase.clear();
}

// Reset the form owner, for the controls with a form attribute, once the
// page is read: the first element with that id, when it is a form, owns
// the control; else none does. Each form's controls stay in the page's
// order; radio buttons are grouped again by their owners (the last checked
// of a group stays checked), and a group of controls without a form that is
// left empty goes.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#reset-the-form-owner
void TreeBuilder::resolveFormOwners() {
    if (formAttributes.empty()) return;
    const std::size_t formCount = page.forms.size();
    // Each control's new form, by its old place.
    std::vector<std::vector<int>> owner(formCount);
    for (std::size_t f = 0; f < formCount; ++f) owner[f].assign(page.forms[f].inputs.size(), static_cast<int>(f));
    for (const auto& a : formAttributes) {
        const auto found = formsById.find(a.value);
        const auto f = static_cast<std::size_t>(a.form), i = static_cast<std::size_t>(a.input);
        if (found != formsById.end()) owner[f][i] = found->second;
    }
    // Gather each form's controls in the page's order.
    struct Place {
        std::uint32_t order;
        std::size_t form, input;
    };
    std::vector<std::vector<Place>> members(formCount);
    for (std::size_t f = 0; f < formCount; ++f)
        for (std::size_t i = 0; i < owner[f].size(); ++i)
            members[static_cast<std::size_t>(owner[f][i])].push_back({controlOrder[f][i], f, i});
    std::vector<Document::Form> forms;
    std::vector<int> newIndex(formCount, -1);
    std::vector<std::vector<std::pair<int, int>>> moved(formCount);
    for (std::size_t f = 0; f < formCount; ++f) moved[f].resize(page.forms[f].inputs.size());
    for (std::size_t f = 0; f < formCount; ++f) {
        if (page.forms[f].formless && members[f].empty()) continue;
        std::sort(members[f].begin(), members[f].end(),
                  [](const Place& a, const Place& b) { return a.order < b.order; });
        newIndex[f] = static_cast<int>(forms.size());
        forms.push_back(Document::Form{
            page.forms[f].action, page.forms[f].method, {}, page.forms[f].enctype, page.forms[f].formless});
    }
    for (std::size_t f = 0; f < formCount; ++f) {
        if (newIndex[f] < 0) continue;
        auto& target = forms[static_cast<std::size_t>(newIndex[f])];
        for (const Place& p : members[f]) {
            moved[p.form][p.input] = {newIndex[f], static_cast<int>(target.inputs.size())};
            target.inputs.push_back(std::move(page.forms[p.form].inputs[p.input]));
        }
    }
    for (auto& ref : page.paragraphFields)
        if (ref.isField())
            ref = {moved[static_cast<std::size_t>(ref.form)][static_cast<std::size_t>(ref.input)].first,
                   moved[static_cast<std::size_t>(ref.form)][static_cast<std::size_t>(ref.input)].second};
    page.forms = std::move(forms);
    // Radio groups: those of the controls without a form are one.
    std::map<std::pair<int, std::string>, std::pair<std::size_t, std::size_t>> lastChecked;
    for (std::size_t f = 0; f < page.forms.size(); ++f) {
        for (std::size_t i = 0; i < page.forms[f].inputs.size(); ++i) {
            auto& in = page.forms[f].inputs[i];
            if (in.type != "radio" || !in.checked || in.name.empty()) continue;
            const std::pair<int, std::string> key{page.forms[f].formless ? -1 : static_cast<int>(f), in.name};
            const auto [it, added] = lastChecked.try_emplace(key, f, i);
            if (added) continue;
            // Of two checked, the one the page holds later stays checked.
            auto& earlier = page.forms[it->second.first].inputs[it->second.second];
            earlier.checked = false;
            it->second = {f, i};
        }
    }
}

}  // namespace html
