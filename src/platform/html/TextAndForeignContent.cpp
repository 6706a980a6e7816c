// The tree builder's text (where the characters of each element go, and
// the elements whose content is only text) and its reading of SVG and
// MathML content.
#include "platform/base/Strings.h"
#include "platform/html/Microsyntaxes.h"
#include "platform/html/TreeBuilder.h"

namespace html {

// Insert a character, into the model: https://html.spec.whatwg.org/multipage/parsing.html#insert-a-character
void TreeBuilder::deliver(std::string_view text) {
    if (open.empty()) {
        current += text;
        return;
    }
    const OpenElement& e = open.back();
    switch (e.sink) {
    case TextSink::Paragraph: current += text; break;
    case TextSink::Owner: {
        OpenElement& owner = open[static_cast<std::size_t>(e.owner)];
        if (owner.removed) current += text;  // closed out of turn: what follows is outside it
        else owner.text += text;
        break;
    }
    case TextSink::Discard: break;
    }
}

// Character tokens: "in body" (https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody), "text" and in foreign content
void TreeBuilder::characters(std::string_view text) {
    if (dropNewline) {
        // The line break just after <textarea>, <pre> or <listing>.
        dropNewline = false;
        if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    }
    if (mode != Mode::Text) {
        deliver(text);
        return;
    }
    switch (textTarget) {
    case TextTarget::Inherit: deliver(text); break;
    case TextTarget::Title:
    case TextTarget::TextArea: textBuffer += text; break;
    case TextTarget::Discard: break;
    }
}

// MathML text integration point: https://html.spec.whatwg.org/multipage/parsing.html#mathml-text-integration-point
bool TreeBuilder::isMathText(const OpenElement& e) {
    return e.ns == Namespace::MathML &&
           (e.name == "mi" || e.name == "mo" || e.name == "mn" || e.name == "ms" || e.name == "mtext");
}

// Tree construction dispatcher (which rules read the token): https://html.spec.whatwg.org/multipage/parsing.html#tree-construction-dispatcher
// Whether the token is read by SVG's and MathML's rules: the current
// node is one of theirs, and not a point where HTML's rules come back.
bool TreeBuilder::foreignRules(Token token, std::string_view name) const {
    if (open.empty()) return false;
    const OpenElement& e = open.back();
    if (e.ns == Namespace::Html) return false;
    if (token == Token::End) return true;
    if (isMathText(e) && (token == Token::Character || (name != "mglyph" && name != "malignmark"))) return false;
    if (token == Token::Start && e.ns == Namespace::MathML && e.name == "annotation-xml" && name == "svg") return false;
    return !e.htmlIntegration;
}

// A U+0000 NULL character token: "in body" ignores it, foreign content inserts U+FFFD: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inforeign
void TreeBuilder::nullCharacter() {
    dropNewline = false;
    // HTML drops a NUL of the text; SVG and MathML read it as U+FFFD.
    if (mode != Mode::Text && foreignRules(Token::Character)) deliver("\xEF\xBF\xBD");
}

// A comment or DOCTYPE token (the line feed a <pre> or <textarea> drops must come first): https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inbody
void TreeBuilder::comment() { dropNewline = false; }

// Markup declaration open state, whether "[CDATA[" opens a CDATA section: https://html.spec.whatwg.org/multipage/parsing.html#markup-declaration-open-state
bool TreeBuilder::inForeignContent() const { return !open.empty() && open.back().ns != Namespace::Html; }

// The rules for parsing tokens in foreign content, start tags: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-inforeign
void TreeBuilder::foreignStartTag(const Tag& tag) {
    if (leavesForeignContent(tag)) {
        while (!open.empty() && open.back().ns != Namespace::Html && !open.back().htmlIntegration &&
               !isMathText(open.back()))
            open.pop();
        startTag(tag);
        return;
    }
    if (open.size() >= kMaxOpen) return;
    pushForeign(tag, open.back().ns);
}

// Insert a foreign element, with its HTML integration point: https://html.spec.whatwg.org/multipage/parsing.html#html-integration-point
void TreeBuilder::pushForeign(const Tag& tag, Namespace ns) {
    OpenElement* e = push(tag, ns);
    if (ns == Namespace::Svg) {
        e->htmlIntegration = e->name == "foreignobject" || e->name == "desc" || e->name == "title";
    } else if (e->name == "annotation-xml") {
        const std::string encoding = base::toLowerASCII(tag[Attribute::Encoding]);
        e->htmlIntegration = encoding == "text/html" || encoding == "application/xhtml+xml";
    }
    if (tag.selfClosing) open.pop();
}

// Generic RCDATA and raw text element parsing algorithms: https://html.spec.whatwg.org/multipage/parsing.html#generic-raw-text-element-parsing-algorithm
// An element whose content is only text: read by the tokenizer in state,
// its text going to target.
void TreeBuilder::startText(const Tag& tag, TextState state, TextTarget target) {
    push(tag, Namespace::Html);
    textReturn = mode;
    mode = Mode::Text;
    textTarget = inert() && target != TextTarget::Inherit ? TextTarget::Discard : target;
    textBuffer.clear();
    tokenizer->switchTo(state);
}

// The "text" insertion mode, the end tag: https://html.spec.whatwg.org/multipage/parsing.html#parsing-main-incdata
void TreeBuilder::endText() {
    mode = textReturn;
    if (textTarget == TextTarget::Title) {
        page.title = collapse(textBuffer);
    } else if (textTarget == TextTarget::TextArea && textControl.first >= 0) {
        control(textControl.first, textControl.second).value = textBuffer;
    }
    textBuffer.clear();
    textControl = {-1, -1};
    open.pop();
}

}  // namespace html
