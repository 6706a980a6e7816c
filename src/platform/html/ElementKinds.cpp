#include "platform/html/ElementKinds.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace html {

ElementKind kindOf(std::string_view name) {
    static const std::unordered_map<std::string_view, ElementKind> kinds = [] {
        std::unordered_map<std::string_view, ElementKind> k;
        for (auto n : {"html", "head", "body", "frameset", "frame"}) k[n] = ElementKind::Ignored;
        for (auto n : {"area", "br", "embed", "img", "wbr", "param", "source", "track", "base", "basefont", "bgsound",
                       "link", "meta"})
            k[n] = ElementKind::Void;
        for (auto n : {"address", "article", "aside",      "blockquote", "center", "details", "dialog",  "dir",
                       "div",     "dl",      "figcaption", "figure",     "footer", "header",  "hgroup",  "main",
                       "menu",    "nav",     "ol",         "p",          "search", "section", "summary", "ul"})
            k[n] = ElementKind::Block;
        for (auto n : {"h1", "h2", "h3", "h4", "h5", "h6"}) k[n] = ElementKind::Heading;
        for (auto n : {"pre", "listing"}) k[n] = ElementKind::Pre;
        for (auto n : {"b", "big", "code", "em", "font", "i", "s", "small", "strike", "strong", "tt", "u"})
            k[n] = ElementKind::Formatting;
        for (auto n : {"applet", "marquee", "object"}) k[n] = ElementKind::ScopeMarker;
        for (auto n : {"caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"})
            k[n] = ElementKind::TablePart;
        for (auto n : {"style", "noframes", "noscript", "iframe", "noembed"}) k[n] = ElementKind::RawText;
        for (auto n : {"option", "optgroup"}) k[n] = ElementKind::Option;
        for (auto n : {"rb", "rtc"}) k[n] = ElementKind::RubyBase;
        for (auto n : {"rp", "rt"}) k[n] = ElementKind::RubyText;
        k["fieldset"] = ElementKind::Fieldset;
        k["legend"] = ElementKind::Legend;
        k["form"] = ElementKind::Form;
        k["li"] = ElementKind::ListItem;
        k["dd"] = k["dt"] = ElementKind::Definition;
        k["plaintext"] = ElementKind::Plaintext;
        k["button"] = ElementKind::Button;
        k["a"] = ElementKind::Anchor;
        k["nobr"] = ElementKind::Nobr;
        k["table"] = ElementKind::Table;
        k["col"] = ElementKind::Col;
        k["hr"] = ElementKind::Hr;
        k["image"] = ElementKind::Image;
        k["input"] = ElementKind::Input;
        k["keygen"] = ElementKind::Keygen;
        k["textarea"] = ElementKind::Textarea;
        k["title"] = ElementKind::Title;
        k["xmp"] = ElementKind::Xmp;
        k["script"] = ElementKind::Script;
        k["template"] = ElementKind::Template;
        k["select"] = ElementKind::Select;
        k["svg"] = ElementKind::Svg;
        k["math"] = ElementKind::Math;
        return k;
    }();
    const auto found = kinds.find(name);
    return found == kinds.end() ? ElementKind::Other : found->second;
}

std::uint16_t classesOf(std::string_view name, Namespace ns) {
    const auto bit = [](ElementClass c) { return static_cast<std::uint16_t>(1u << c); };
    std::uint16_t classes = bit(kNotOption);
    if (ns != Namespace::Html) {
        const bool boundary = ns == Namespace::MathML ? (name == "mi" || name == "mo" || name == "mn" || name == "ms" ||
                                                         name == "mtext" || name == "annotation-xml")
                                                      : (name == "foreignobject" || name == "desc" || name == "title");
        if (boundary) classes |= bit(kScope) | bit(kSpecial) | bit(kSpecialNotADP);
        return classes;
    }
    static const std::unordered_map<std::string_view, std::uint16_t> html = [&] {
        std::unordered_map<std::string_view, std::uint16_t> m;
        for (auto n : {"address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
                       "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
                       "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
                       "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
                       "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
                       "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
                       "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
                       "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
                       "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
                       "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
                       "ul",         "wbr",      "xmp"}) {
            const std::string_view s(n);
            m[s] |= bit(kSpecial);
            if (s != "address" && s != "div" && s != "p") m[s] |= bit(kSpecialNotADP);
        }
        for (auto n : {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"})
            m[n] |= bit(kScope);
        for (auto n : {"h1", "h2", "h3", "h4", "h5", "h6"}) m[n] |= bit(kHeading);
        m["ol"] |= bit(kListScope);
        m["ul"] |= bit(kListScope);
        m["button"] |= bit(kButtonScope);
        return m;
    }();
    classes |= bit(kHtml);
    if (name == "option" || name == "optgroup") classes &= static_cast<std::uint16_t>(~bit(kNotOption));
    const auto found = html.find(name);
    if (found != html.end()) classes |= found->second;
    return classes;
}

// Elements that "generate implied end tags" closes.
bool closesImplicitly(std::string_view name) {
    return name == "p" || name == "li" || name == "dd" || name == "dt" || name == "option" || name == "optgroup" ||
           name == "rb" || name == "rp" || name == "rt" || name == "rtc";
}

// Start tags that take the parser out of SVG or MathML content.
bool leavesForeignContent(const Tag& tag) {
    static constexpr std::array<std::string_view, 44> names = {
        "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
        "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
        "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
        "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};
    if (tag.name == "font") return tag.has(Attribute::Color) || tag.has(Attribute::Face) || tag.has(Attribute::Size);
    return std::find(names.begin(), names.end(), tag.name) != names.end();
}

// The input types HTML knows; any other reads as "text".
bool isKnownInputType(std::string_view type) {
    static constexpr std::array<std::string_view, 22> types = {
        "hidden", "text",  "search",         "tel",    "url",   "email", "password", "date",  "month",
        "week",   "time",  "datetime-local", "number", "range", "color", "checkbox", "radio", "file",
        "submit", "image", "reset",          "button"};
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Tags after which the text so far is a paragraph of its own.
bool breaksText(std::string_view name) {
    static constexpr std::array<std::string_view, 21> blocks = {
        "p",     "div", "br", "h1",   "h2",      "h3",     "h4",     "h5",         "h6",  "li", "tr",
        "table", "ul",  "ol", "body", "section", "header", "footer", "blockquote", "pre", "hr"};
    return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

}  // namespace html
