#include "platform/html/TreeBuilder.h"

#include <algorithm>
#include <limits>

#include "platform/base/Strings.h"
#include "platform/html/Microsyntaxes.h"

namespace html {

// Insert an HTML element, insert a foreign element: https://html.spec.whatwg.org/multipage/parsing.html#insert-a-foreign-element
OpenElement* TreeBuilder::push(const Tag& tag, Namespace ns) {
    OpenElement e;
    e.name = tag.name;
    e.ns = ns;
    e.contentStart = tag.after;
    if (!open.empty()) {
        const OpenElement& parent = open.back();
        e.sink = parent.sink;
        e.owner = parent.owner;
        e.contentDisabled = parent.contentDisabled;
    }
    if (!inert() && tag.has(Attribute::Id) && !tag[Attribute::Id].empty()) {
        auto [it, added] =
            page.elementsById.try_emplace(tag[Attribute::Id], tag.after, std::numeric_limits<std::size_t>::max());
        if (added) {
            e.idPlace = &it->second;
            page.idParagraphs.emplace(tag[Attribute::Id], page.paragraphs.size());
        }
    }
    return open.push(std::move(e));
}

// Insert an HTML element (one popped at once, "acknowledge the self-closing flag"): https://html.spec.whatwg.org/multipage/parsing.html#insert-an-html-element
// An empty element: nothing but its id to keep.
void TreeBuilder::insertVoid(const Tag& tag) {
    if (!inert() && tag.has(Attribute::Id) && !tag[Attribute::Id].empty() &&
        page.elementsById.try_emplace(tag[Attribute::Id], tag.after, 0).second)
        page.idParagraphs.emplace(tag[Attribute::Id], page.paragraphs.size());
}

// Close a p element: https://html.spec.whatwg.org/multipage/parsing.html#close-a-p-element
void TreeBuilder::closeP() {
    const int p = open.topNamed("p");
    if (!open.inScope(p, kButtonScope)) return;
    open.generateImpliedEndTags("p");
    open.popTo(p);
}

// Tree construction dispatcher: https://html.spec.whatwg.org/multipage/parsing.html#tree-construction-dispatcher
void TreeBuilder::tag(const Tag& tag) {
    dropNewline = false;
    tokenBegin = tag.begin;
    if (mode == Mode::Text) {
        endText();  // the only tag read inside one is its end tag
        return;
    }
    if (breaksText(tag.name)) flush();
    if (tag.isEnd) endTag(tag);
    else startTag(tag);
}

// Tree construction dispatcher (a start tag): https://html.spec.whatwg.org/multipage/parsing.html#tree-construction-dispatcher
void TreeBuilder::startTag(const Tag& tag) {
    if (foreignRules(Token::Start, tag.name)) foreignStartTag(tag);
    else if (mode == Mode::Select) selectStartTag(tag);
    else bodyStartTag(tag);
}

// The "in body" insertion mode, the start tags whose element is popped at once: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
// Whether a start tag of this kind opens an element that holds others.
bool TreeBuilder::opensElement(ElementKind kind) {
    switch (kind) {
    case ElementKind::Ignored:
    case ElementKind::Void:
    case ElementKind::Col:
    case ElementKind::Hr:
    case ElementKind::Image:
    case ElementKind::Input:
    case ElementKind::Keygen:
    case ElementKind::Textarea:
    case ElementKind::Title:
    case ElementKind::RawText:
    case ElementKind::Xmp:
    case ElementKind::Script:
    case ElementKind::Plaintext: return false;
    default: return true;
    }
}

// The "in body" insertion mode, start tags: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
void TreeBuilder::bodyStartTag(const Tag& tag) {
    const ElementKind kind = kindOf(tag.name);
    if (open.size() >= kMaxOpen && opensElement(kind)) return;
    switch (kind) {
    // A start tag "html", "body", "frameset"; in head "head", "frame": nothing the model keeps
    case ElementKind::Ignored: break;
    // A start tag "area", "br", "embed", "img", "keygen", "wbr", "image", "param", "source", "track"; in head "base", "basefont", "bgsound", "link", "meta"
    case ElementKind::Void:
    case ElementKind::Image:
    case ElementKind::Keygen:
        if (tag.name == "base") setBase(tag);
        insertVoid(tag);
        break;
    // A start tag "hr"
    case ElementKind::Hr:
        closeP();
        insertVoid(tag);
        break;
    // A start tag "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl", ... "ul"
    case ElementKind::Block:
        closeP();
        push(tag, Namespace::Html);
        break;
    // A start tag "pre", "listing"
    case ElementKind::Pre:
        closeP();
        push(tag, Namespace::Html);
        dropNewline = true;
        break;
    // A start tag "h1", "h2", "h3", "h4", "h5", "h6"
    case ElementKind::Heading:
        closeP();
        if (!open.empty() && open.back().ns == Namespace::Html && (open.back().classes & (1u << kHeading))) open.pop();
        push(tag, Namespace::Html);
        break;
    // A start tag "fieldset" (one of the blocks; its disabled state reaches its controls)
    case ElementKind::Fieldset: {
        closeP();
        OpenElement* e = push(tag, Namespace::Html);
        e->enclosingDisabled = e->contentDisabled;
        e->contentDisabled = e->contentDisabled || tag.has(Attribute::Disabled);
        break;
    }
    // Any other start tag: "legend" (a fieldset's first legend is not disabled by it)
    case ElementKind::Legend: {
        OpenElement* parent = open.empty() || !open.currentIs("fieldset") ? nullptr : &open.back();
        const bool first = parent && !parent->hadLegend;
        const bool enclosing = parent && parent->enclosingDisabled;
        if (parent) parent->hadLegend = true;
        OpenElement* e = push(tag, Namespace::Html);
        // A fieldset's first legend is not disabled by that fieldset.
        if (first) e->contentDisabled = enclosing;
        break;
    }
    // A start tag "form"
    case ElementKind::Form: startForm(tag); break;
    // A start tag "li"; a start tag "dd", "dt"
    case ElementKind::ListItem:
    case ElementKind::Definition: {
        // An open item of the same list ends here, unless a special
        // element (other than address, div, p) lies between.
        int item =
            kind == ElementKind::ListItem ? open.topNamed("li") : std::max(open.topNamed("dd"), open.topNamed("dt"));
        if (item >= 0 && item >= open.top(kSpecialNotADP)) {
            open.generateImpliedEndTags(open[static_cast<std::size_t>(item)].name);
            open.popTo(item);
        }
        closeP();
        push(tag, Namespace::Html);
        break;
    }
    // A start tag "plaintext"
    case ElementKind::Plaintext:
        closeP();
        push(tag, Namespace::Html);
        tokenizer->switchTo(TextState::PlainText);
        break;
    // A start tag "button"
    case ElementKind::Button: {
        const int button = open.topNamed("button");
        if (open.inScope(button)) {
            open.generateImpliedEndTags();
            open.popTo(button);
        }
        std::pair<int, int> where{-1, -1};
        if (!inert()) {
            Document::Input in = controlFrom(tag, "button");
            in.type = base::toLowerASCII(tag[Attribute::Type]);
            if (in.type != "reset" && in.type != "button") in.type = "submit";
            in.value = tag[Attribute::Value];
            where = addControl(std::move(in), "", tag);
        }
        const bool shows = where.first >= 0 && control(where.first, where.second).isVisible();
        OpenElement* e = push(tag, Namespace::Html);
        if (where.first < 0) break;
        e->form = where.first;
        e->input = where.second;
        if (shows) e->paragraph = static_cast<int>(page.paragraphs.size()) - 1;
        e->sink = TextSink::Owner;
        e->owner = static_cast<int>(open.size()) - 1;
        break;
    }
    // A start tag "a"
    case ElementKind::Anchor: {
        // A link left open ends where another begins.
        const int a = open.topNamed("a");
        if (open.inScope(a)) {
            adoptionAgency("a");
            if (static_cast<std::size_t>(a) < open.size() && !open[static_cast<std::size_t>(a)].removed &&
                open[static_cast<std::size_t>(a)].name == "a")
                open.remove(static_cast<std::size_t>(a));
        }
        OpenElement* e = push(tag, Namespace::Html);
        if (inert()) break;
        if (tag.has(Attribute::Name) && !tag[Attribute::Name].empty())
            page.anchorNameParagraphs.try_emplace(tag[Attribute::Name], page.paragraphs.size());
        // Without href an <a> is no link: its text is the page's.
        if (!tag.has(Attribute::Href)) break;
        flush();
        if (!baseSeen) linksBeforeBase.emplace_back(static_cast<int>(page.links.size()), tag[Attribute::Href]);
        page.links.push_back(Document::Link{"", Document::resolve(tag[Attribute::Href], baseURL)});
        e->link = static_cast<int>(page.links.size()) - 1;
        e->sink = TextSink::Owner;
        e->owner = static_cast<int>(open.size()) - 1;
        break;
    }
    // A start tag "nobr"
    case ElementKind::Nobr:
        if (open.inScope(open.topNamed("nobr"))) adoptionAgency("nobr");
        push(tag, Namespace::Html);
        break;
    // A start tag "b", "big", "code", "em", "font", ...; "applet", "marquee", "object"; "table"; any other start tag
    case ElementKind::Formatting:
    case ElementKind::ScopeMarker:
    case ElementKind::Table:
    case ElementKind::Other: push(tag, Namespace::Html); break;
    // A start tag "caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr": ignored outside a table
    case ElementKind::TablePart:
        // Outside a table these are misplaced and ignored.
        if (open.topNamed("table") >= 0) push(tag, Namespace::Html);
        break;
    // A start tag "col": ignored outside a table
    case ElementKind::Col:
        if (open.topNamed("table") >= 0) insertVoid(tag);
        break;
    // A start tag "input"
    case ElementKind::Input:
        insertVoid(tag);
        if (!inert()) addInput(tag);
        break;
    // A start tag "textarea"
    case ElementKind::Textarea: {
        textControl = {-1, -1};
        if (!inert()) {
            Document::Input in = controlFrom(tag, "textarea");
            in.type = "textarea";
            textControl = addControl(std::move(in), "", tag);
        }
        startText(tag, TextState::RCData, TextTarget::TextArea);
        dropNewline = true;
        break;
    }
    // The "in head" insertion mode, a start tag "title"
    case ElementKind::Title:
        startText(tag, TextState::RCData, titleSeen ? TextTarget::Discard : TextTarget::Title);
        if (!inert()) titleSeen = true;
        break;
    // A start tag "iframe", "noembed", "noscript" (scripting on); in head "noframes", "style"
    case ElementKind::RawText: startText(tag, TextState::RawText, TextTarget::Discard); break;
    // A start tag "xmp"
    case ElementKind::Xmp:
        closeP();
        startText(tag, TextState::RawText, TextTarget::Inherit);
        break;
    // The "in head" insertion mode, a start tag "script"
    case ElementKind::Script: startText(tag, TextState::ScriptData, TextTarget::Discard); break;
    // The "in head" insertion mode, a start tag "template"
    case ElementKind::Template: {
        OpenElement* e = push(tag, Namespace::Html);
        e->sink = TextSink::Discard;
        ++templates;
        break;
    }
    // A start tag "select"
    case ElementKind::Select: startSelect(tag); break;
    // A start tag "optgroup", "option"
    case ElementKind::Option:
        if (open.currentIs("option")) open.pop();
        push(tag, Namespace::Html);
        break;
    // A start tag "rb", "rtc"; a start tag "rp", "rt"
    case ElementKind::RubyBase:
    case ElementKind::RubyText:
        if (open.inScope(open.topNamed("ruby")))
            open.generateImpliedEndTags(kind == ElementKind::RubyText ? "rtc" : "");
        push(tag, Namespace::Html);
        break;
    // A start tag "math"; a start tag "svg"
    case ElementKind::Svg:
    case ElementKind::Math: pushForeign(tag, kind == ElementKind::Svg ? Namespace::Svg : Namespace::MathML); break;
    }
}

// The "in body" insertion mode, a start tag "form": https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
// A <form> while the form element pointer names one is ignored: a form
// never holds another, so a form written inside another page's form
// cannot take that form's fields.
void TreeBuilder::startForm(const Tag& tag) {
    if (formPointer >= 0 && !inert()) return;
    closeP();
    push(tag, Namespace::Html);
    if (inert()) return;
    Document::Form form;
    // An empty action is the page's own address (not the base URL).
    const std::string& action = tag[Attribute::Action];
    form.action = action.empty() ? documentURL : Document::resolve(action, baseURL);
    form.method = formMethod(tag[Attribute::Method]);
    form.enctype = formEnctype(tag[Attribute::Enctype]);
    page.forms.push_back(std::move(form));
    controlOrder.emplace_back();
    formPointer = static_cast<int>(page.forms.size()) - 1;
    looseForm = -1;
    if (!baseSeen) formsBeforeBase.emplace_back(formPointer, action);
    // The first element of an id names a form only when it is this one.
    if (open.back().idPlace) formsById.emplace(tag[Attribute::Id], formPointer);
}

// The "in body" insertion mode, a start tag "select": https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
void TreeBuilder::startSelect(const Tag& tag) {
    std::pair<int, int> where{-1, -1};
    if (!inert()) {
        Document::Input in = controlFrom(tag, "select");
        in.multiple = tag.has(Attribute::Multiple);
        in.type = in.multiple ? "select-multiple" : "select-one";
        const auto size = nonNegativeInteger(tag[Attribute::Size]);
        in.displaySize = size && *size > 0 ? static_cast<int>(*size) : (in.multiple ? 4 : 1);
        where = addControl(std::move(in), "", tag);
    }
    OpenElement* e = push(tag, Namespace::Html);
    e->sink = TextSink::Discard;
    e->form = where.first;
    e->input = where.second;
    openSelect = static_cast<int>(open.size()) - 1;
    mode = Mode::Select;
}

// The "in select" insertion mode, start tags: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inselect
void TreeBuilder::selectStartTag(const Tag& tag) {
    const ElementKind kind = kindOf(tag.name);
    const int select = open.topNamed("select");
    const bool selectInScope = select >= 0 && select >= open.top(kNotOption);
    if (tag.name == "option" || tag.name == "optgroup") {
        if (open.currentIs("option")) open.pop();
        if (tag.name == "optgroup" && open.currentIs("optgroup")) open.pop();
        if (open.size() >= kMaxOpen) return;
        const bool inDisabledGroup = open.currentIs("optgroup") && open.back().disabled;
        OpenElement* e = push(tag, Namespace::Html);
        e->disabled = tag.has(Attribute::Disabled);
        if (tag.name == "optgroup" || openSelect < 0 || inert()) return;
        const OpenElement& s = open[static_cast<std::size_t>(openSelect)];
        if (s.form < 0) return;
        auto& options = control(s.form, s.input).options;
        Document::Option option;
        option.value = tag[Attribute::Value];
        option.label = tag[Attribute::Label];
        option.selected = tag.has(Attribute::Selected);
        option.disabled = e->disabled || inDisabledGroup;
        options.push_back(std::move(option));
        e->option = static_cast<int>(options.size()) - 1;
        e->hasValue = tag.has(Attribute::Value);
        e->hasLabel = !tag[Attribute::Label].empty();
        e->sink = TextSink::Owner;
        e->owner = static_cast<int>(open.size()) - 1;
    } else if (tag.name == "select") {
        if (selectInScope) open.popTo(select);
    } else if (kind == ElementKind::Input || kind == ElementKind::Keygen || kind == ElementKind::Textarea) {
        if (!selectInScope) return;
        open.popTo(select);
        bodyStartTag(tag);
    } else if (kind == ElementKind::Script || kind == ElementKind::Template) {
        bodyStartTag(tag);
    }
}

// Tree construction dispatcher (an end tag), and an end tag in foreign content: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inforeign
void TreeBuilder::endTag(const Tag& tag) {
    if (foreignRules(Token::End)) {
        // The nearest SVG or MathML element of that name above the
        // nearest HTML element ends; with none, HTML's rules read it.
        const int place = open.topForeignNamed(tag.name);
        if (place >= 0 && place > open.top(kHtml)) {
            open.popTo(place);
            return;
        }
    }
    if (mode == Mode::Select) selectEndTag(tag);
    else bodyEndTag(tag);
}

// The "in select" insertion mode, end tags: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inselect
void TreeBuilder::selectEndTag(const Tag& tag) {
    if (tag.name == "option") {
        if (open.currentIs("option")) open.pop();
    } else if (tag.name == "optgroup") {
        if (open.currentIs("option") && open.size() >= 2 && open[open.size() - 2].name == "optgroup") open.pop();
        if (open.currentIs("optgroup")) open.pop();
    } else if (tag.name == "select") {
        const int select = open.topNamed("select");
        if (select >= 0 && select >= open.top(kNotOption)) open.popTo(select);
    } else if (tag.name == "template") {
        bodyEndTag(tag);
    }
}

// The "in body" insertion mode, end tags: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
void TreeBuilder::bodyEndTag(const Tag& tag) {
    const std::string& name = tag.name;
    const ElementKind kind = kindOf(name);
    switch (kind) {
    case ElementKind::Ignored: break;
    case ElementKind::Void:
        if (name == "br") insertVoid(tag);  // "</br>" is a <br>
        else anyOtherEndTag(name);
        break;
    case ElementKind::Form: endForm(); break;
    case ElementKind::Block:
    case ElementKind::Pre:
    case ElementKind::Fieldset:
    case ElementKind::Button:
    case ElementKind::ScopeMarker:
    case ElementKind::Template: {
        if (name == "p") {
            closeP();
            break;
        }
        const int place = open.topNamed(name);
        if (!open.inScope(place)) break;
        open.generateImpliedEndTags();
        open.popTo(place);
        break;
    }
    case ElementKind::ListItem:
    case ElementKind::Definition: {
        // An <li> ends within its list; <dd> and <dt> within any scope.
        const int place = open.topNamed(name);
        if (!(kind == ElementKind::ListItem ? open.inScope(place, kListScope) : open.inScope(place))) break;
        open.generateImpliedEndTags(name);
        open.popTo(place);
        break;
    }
    case ElementKind::Heading: {
        const int place = open.top(kHeading);
        if (!open.inScope(place)) break;
        open.generateImpliedEndTags();
        open.popTo(place);
        break;
    }
    case ElementKind::Anchor:
    case ElementKind::Formatting:
    case ElementKind::Nobr: adoptionAgency(name); break;
    case ElementKind::Table:
    case ElementKind::TablePart: {
        // A table's parts end as its own rules say, within the table.
        const int place = open.topNamed(name);
        if (place < 0 || place < open.topNamed("table")) break;
        open.generateImpliedEndTags();
        open.popTo(place);
        break;
    }
    default: anyOtherEndTag(name); break;
    }
}

// The "in body" insertion mode, an end tag "form": https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
// A </form> clears the form element pointer, so that the controls after
// it belong to no form; the form element itself closes if it is open.
void TreeBuilder::endForm() {
    if (templates > 0) {
        const int place = open.topNamed("form");
        if (!open.inScope(place)) return;
        open.generateImpliedEndTags();
        open.popTo(place);
        return;
    }
    formPointer = -1;
    const int place = open.topNamed("form");
    if (!open.inScope(place)) return;
    open.generateImpliedEndTags();
    open.remove(static_cast<std::size_t>(place));
}

// Adoption agency algorithm: https://html.spec.whatwg.org/multipage/parsing.html#adoption-agency-algorithm
// The end of a formatting element (HTML's adoption agency), for the
// open elements: it closes with what it holds; or, when special elements
// (blocks, forms, controls) opened inside it, a browser moves those out
// of it and ends the rest: what lies above the last of them closes, the
// elements between that are neither special nor formatting leave the
// stack, and the formatting element ends. (The formatting a browser puts
// back inside the moved elements is not made again.)
void TreeBuilder::adoptionAgency(const std::string& name) {
    const int place = open.topNamed(name);
    if (!open.inScope(place)) return;
    const int last = open.top(kSpecial);
    if (last <= place) {
        open.popTo(place);
        return;
    }
    while (open.size() > static_cast<std::size_t>(last) + 1) open.pop();
    for (int i = last - 1; i > place; --i) {
        const OpenElement& e = open[static_cast<std::size_t>(i)];
        if (e.removed || (e.classes & (1u << kSpecial))) continue;
        const ElementKind kind = e.ns == Namespace::Html ? kindOf(e.name) : ElementKind::Other;
        if (kind != ElementKind::Formatting && kind != ElementKind::Anchor && kind != ElementKind::Nobr)
            open.remove(static_cast<std::size_t>(i));
    }
    open.remove(static_cast<std::size_t>(place));
}

// The "in body" insertion mode, any other end tag: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
void TreeBuilder::anyOtherEndTag(const std::string& name) {
    const int place = open.topNamed(name);
    if (place < 0 || open.top(kSpecial) > place) return;
    open.generateImpliedEndTags(name);
    open.popTo(place);
}

// Tokenization, run on to the given offset: https://html.spec.whatwg.org/multipage/parsing.html#tokenization
bool TreeBuilder::read(std::size_t bytes) {
    const std::size_t at = tokenizer->position();
    const std::size_t until = bytes > html.size() - std::min(at, html.size()) ? html.size() : at + bytes;
    if (!tokenizer->run(until)) return false;
    finish();
    return true;
}

// Stop parsing (the end of the page pops every open element): https://html.spec.whatwg.org/multipage/parsing.html#stop-parsing
void TreeBuilder::finish() {
    tokenBegin = html.size();
    if (mode == Mode::Text) endText();
    done = true;
    while (!open.empty()) open.pop();
    flush();
    resolveFormOwners();
    if (!page.elementsById.empty()) page.source = std::make_shared<const std::string>(std::move(html));
}

}  // namespace html
