#pragma once
// The element tables the tree builder reads tags by: what a start tag in
// HTML content does, which classes of the stack of open elements an element
// belongs to (scope boundaries, special elements, headings), and the smaller
// lists tree construction names (implied end tags, the tags that leave
// foreign content, the input types).
#include <cstdint>
#include <string_view>

#include "platform/html/Tokenizer.h"

namespace html {

// The namespaces an element can be in: HTML, SVG or MathML.
enum class Namespace : std::uint8_t { Html, Svg, MathML };

// What a start tag in HTML content does (the tag names tree construction
// treats alike share one).
enum class ElementKind : std::uint8_t {
    Other,
    Ignored,  // html, head, body, frameset, frame: nothing the model shows
    Void,     // no content and no end tag
    Block,    // ends an open <p>
    Heading,  // h1 to h6
    Pre,      // pre, listing
    Fieldset,
    Legend,
    Form,
    ListItem,    // li
    Definition,  // dd, dt
    Plaintext,
    Button,
    Anchor,      // a
    Formatting,  // b, i, ...: ended as the adoption agency does
    Nobr,
    ScopeMarker,  // applet, marquee, object
    Table,
    TablePart,  // caption, colgroup, tbody, td, tfoot, th, thead, tr
    Col,
    Hr,
    Image,  // image: read as img
    Input,
    Keygen,
    Textarea,
    Title,
    RawText,  // style, noframes, noscript, iframe, noembed: text not shown
    Xmp,
    Script,
    Template,
    Select,
    Option,    // option, optgroup
    RubyBase,  // rb, rtc
    RubyText,  // rp, rt
    Svg,
    Math,
};

// The classes of elements tree construction asks the open elements about,
// each kept as the places on the stack of the open ones of that class.
enum ElementClass : std::uint8_t {
    kScope,          // bounds "in scope"
    kListScope,      // ol, ul: bound "in list item scope" too
    kButtonScope,    // button: bounds "in button scope" too
    kSpecial,        // HTML's special elements
    kSpecialNotADP,  // the special ones but address, div and p
    kHeading,        // h1 to h6
    kNotOption,      // all but option and optgroup: bound "in select scope"
    kHtml,           // HTML elements (not SVG or MathML)
    kClassCount
};

// What a start tag of this name does in HTML content.
ElementKind kindOf(std::string_view name);

// The classes (bits of ElementClass) an element of the name and namespace
// belongs to.
std::uint16_t classesOf(std::string_view name, Namespace ns);

// Elements that "generate implied end tags" closes.
bool closesImplicitly(std::string_view name);

// Start tags that take the parser out of SVG or MathML content.
bool leavesForeignContent(const Tag& tag);

// The input types HTML knows; any other reads as "text".
bool isKnownInputType(std::string_view type);

// Tags after which the text so far is a paragraph of its own.
bool breaksText(std::string_view name);

}  // namespace html
