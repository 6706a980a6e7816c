#include "platform/html/Tokenizer.h"

#include <algorithm>

#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"

namespace html {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The names of the attributes read, in the order of Attribute.
constexpr std::array<std::string_view, static_cast<std::size_t>(Attribute::Count)> kAttributeNames = {
    "id",         "href",        "action",   "method",   "name",  "type", "value", "placeholder",
    "checked",    "disabled",    "multiple", "selected", "label", "size", "form",  "formaction",
    "formmethod", "formenctype", "enctype",  "encoding", "color", "face"};
constexpr std::size_t kLongestAttributeName = 11;  // "placeholder", "formenctype"

}  // namespace

enum class Tokenizer::State : std::uint8_t {
    Data,
    RCData,
    RawText,
    ScriptData,
    PlainText,
    TagOpen,
    EndTagOpen,
    TagName,
    // "<", "</" and "</name" inside an RCDATA, RAWTEXT or script element's
    // text, which return to textReturn_ unless they make its end tag.
    TextLessThan,
    TextEndTagOpen,
    TextEndTagName,
    ScriptDataLessThan,
    ScriptDataEscapeStart,
    ScriptDataEscapeStartDash,
    ScriptDataEscaped,
    ScriptDataEscapedDash,
    ScriptDataEscapedDashDash,
    ScriptDataEscapedLessThan,
    ScriptDataDoubleEscapeStart,
    ScriptDataDoubleEscaped,
    ScriptDataDoubleEscapedDash,
    ScriptDataDoubleEscapedDashDash,
    ScriptDataDoubleEscapedLessThan,
    ScriptDataDoubleEscapeEnd,
    BeforeAttributeName,
    AttributeName,
    AfterAttributeName,
    BeforeAttributeValue,
    AttributeValueDoubleQuoted,
    AttributeValueSingleQuoted,
    AttributeValueUnquoted,
    AfterAttributeValueQuoted,
    SelfClosingStartTag,
    BogusComment,  // also a DOCTYPE: both end at the first ">"
    CommentStart,
    CommentStartDash,
    Comment,
    CommentEndDash,
    CommentEnd,
    CommentEndBang,
    CDataSection,
    CDataSectionBracket,
    CDataSectionEnd,
};

void Tokenizer::switchTo(TextState state) {
    appropriate_ = tag_.name;
    switch (state) {
    case TextState::Data: state_ = State::Data; break;
    case TextState::RCData: state_ = State::RCData; break;
    case TextState::RawText: state_ = State::RawText; break;
    case TextState::ScriptData: state_ = State::ScriptData; break;
    case TextState::PlainText: state_ = State::PlainText; break;
    }
}

// At the ">" that ends a comment, a DOCTYPE or a bogus comment.
// Reads on through the letters of a name after "<" or "</" in escaped
// script text: a name that ends being "script" switches to ifScript, any
// other name or character returns to otherwise.
void Tokenizer::doubleEscapeBoundary(char c, State ifScript, State otherwise) {
    if (base::isASCIIWhitespace(c) || c == '/' || c == '>') {
        state_ =
            base::equalsIgnoringASCIICase(in_.substr(tempStart_, pos_ - tempStart_), "script") ? ifScript : otherwise;
        ++pos_;
    } else if (base::isASCIIAlpha(c)) {
        ++pos_;
    } else {
        state_ = otherwise;
    }
}

void Tokenizer::endComment() {
    ++pos_;
    state_ = State::Data;
    sink_.comment();
}

void Tokenizer::emitTag() {
    ++pos_;  // the ">"
    tag_.after = pos_;
    state_ = State::Data;
    sink_.tag(tag_);
}

void Tokenizer::startTag(bool isEnd) {
    tag_.name.clear();
    tag_.isEnd = isEnd;
    tag_.selfClosing = false;
    tag_.begin = markStart_;
    tag_.present.fill(false);
}

void Tokenizer::startAttribute() {
    attributeName_.clear();
    attributeNameTooLong_ = false;
    attribute_ = -1;
}

void Tokenizer::appendToName(char c) {
    if (attributeName_.size() < kLongestAttributeName) attributeName_ += c;
    else attributeNameTooLong_ = true;
}

void Tokenizer::endAttributeName() {
    attribute_ = -1;
    if (tag_.isEnd || attributeNameTooLong_) return;
    for (std::size_t k = 0; k < kAttributeNames.size(); ++k) {
        if (attributeName_ != kAttributeNames[k]) continue;
        // Of two attributes of one name the first counts.
        if (!tag_.present[k]) {
            tag_.present[k] = true;
            tag_.values[k].clear();
            attribute_ = static_cast<int>(k);
        }
        return;
    }
}

void Tokenizer::appendToValue(std::string_view s) {
    if (attribute_ >= 0) tag_.values[static_cast<std::size_t>(attribute_)] += s;
}

bool Tokenizer::appropriateEndTag() const { return !appropriate_.empty() && tag_.name == appropriate_; }

// Where c next is from pos_ on, looking no further than until (and at
// least at pos_); the input's size when it is not there.
std::size_t Tokenizer::find(char c, std::size_t until) const {
    const std::size_t stop = std::min(in_.size(), std::max(until, pos_ + 1));
    const std::size_t at = in_.substr(0, stop).find(c, pos_);
    return at == std::string_view::npos ? in_.size() : at;
}

// Sends on the text from pos_ up to the next character that means more than
// itself (special()), reading no further than until; the caller handles
// that character.
void Tokenizer::textRun(std::size_t until, State text) {
    const std::size_t n = std::min(in_.size(), std::max(until, pos_ + 1));
    std::size_t i = pos_;
    for (; i < n; ++i) {
        const char c = in_[i];
        if ((c == '<' || c == '&' || c == '\0') && special(i, text)) break;
    }
    if (i > pos_) sink_.characters(in_.substr(pos_, i - pos_));
    pos_ = i;
}

// Whether the character at i, in text read in state text (Data, RCData or
// RawText), means more than itself: a NUL, a "<" that may begin a tag (or
// in an element's text its end tag), an "&" that may begin a reference. A
// "<" or "&" that cannot is text as it stands ("1 < 2", "fish & chips").
bool Tokenizer::special(std::size_t i, State text) const {
    const char c = in_[i];
    if (c == '\0') return true;
    if (c != '<' && c != '&') return false;
    if (i + 1 >= in_.size()) return false;
    const char next = in_[i + 1];
    if (c == '&') return text != State::RawText && (base::isASCIIAlphanumeric(next) || next == '#');
    if (text != State::Data) return next == '/';
    return base::isASCIIAlpha(next) || next == '!' || next == '/' || next == '?';
}

bool Tokenizer::run(std::size_t until) {
    const std::size_t n = in_.size();
    while (!finished_) {
        if (pos_ >= n) {
            endOfInput();
            finished_ = true;
            break;
        }
        if (pos_ >= until) break;
        const char c = in_[pos_];
        switch (state_) {
        // Data state: https://html.spec.whatwg.org/multipage/parsing.html#data-state
        // RCDATA state: https://html.spec.whatwg.org/multipage/parsing.html#rcdata-state
        // RAWTEXT state: https://html.spec.whatwg.org/multipage/parsing.html#rawtext-state
        case State::Data:
        case State::RCData:
        case State::RawText:
            if (!special(pos_, state_)) {
                textRun(until, state_);
            } else if (c == '<') {
                markStart_ = pos_++;
                textReturn_ = state_;
                state_ = state_ == State::Data ? State::TagOpen : State::TextLessThan;
            } else if (c == '&') {
                characterReference(false);
            } else if (state_ == State::Data) {
                ++pos_;
                sink_.nullCharacter();
            } else {
                ++pos_;
                sink_.characters(kReplacement);
            }
            break;
        // PLAINTEXT state: https://html.spec.whatwg.org/multipage/parsing.html#plaintext-state
        case State::PlainText:
            if (c == '\0') {
                ++pos_;
                sink_.characters(kReplacement);
            } else {
                // No "<" means anything here: it is text as well.
                std::size_t i = pos_;
                const std::size_t stop = std::min(n, std::max(until, pos_ + 1));
                while (i < stop && in_[i] != '\0') ++i;
                sink_.characters(in_.substr(pos_, i - pos_));
                pos_ = i;
            }
            break;
        // Tag open state: https://html.spec.whatwg.org/multipage/parsing.html#tag-open-state
        case State::TagOpen:
            if (c == '!') {
                ++pos_;
                markupDeclarationOpen();
            } else if (c == '/') {
                ++pos_;
                state_ = State::EndTagOpen;
            } else if (base::isASCIIAlpha(c)) {
                startTag(false);
                state_ = State::TagName;
            } else if (c == '?') {
                state_ = State::BogusComment;
            } else {
                // "1 < 2": the "<" is text.
                sink_.characters("<");
                state_ = State::Data;
            }
            break;
        // End tag open state: https://html.spec.whatwg.org/multipage/parsing.html#end-tag-open-state
        case State::EndTagOpen:
            if (base::isASCIIAlpha(c)) {
                startTag(true);
                state_ = State::TagName;
            } else if (c == '>') {
                ++pos_;  // "</>" is nothing
                state_ = State::Data;
            } else {
                state_ = State::BogusComment;
            }
            break;
        // Tag name state: https://html.spec.whatwg.org/multipage/parsing.html#tag-name-state
        case State::TagName:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
                state_ = State::BeforeAttributeName;
            } else if (c == '/') {
                ++pos_;
                state_ = State::SelfClosingStartTag;
            } else if (c == '>') {
                emitTag();
            } else if (c == '\0') {
                ++pos_;
                tag_.name += kReplacement;
            } else {
                ++pos_;
                tag_.name += base::toLowerASCII(c);
            }
            break;
        // RCDATA less-than sign state, RAWTEXT less-than sign state:
        // https://html.spec.whatwg.org/multipage/parsing.html#rcdata-less-than-sign-state
        case State::TextLessThan:
            if (c == '/') {
                ++pos_;
                state_ = State::TextEndTagOpen;
            } else {
                textFallback();
            }
            break;
        // RCDATA, RAWTEXT, script data and script data escaped end tag open states:
        // https://html.spec.whatwg.org/multipage/parsing.html#rcdata-end-tag-open-state
        case State::TextEndTagOpen:
            if (base::isASCIIAlpha(c)) {
                startTag(true);
                state_ = State::TextEndTagName;
            } else {
                textFallback();
            }
            break;
        // RCDATA, RAWTEXT, script data and script data escaped end tag name states:
        // https://html.spec.whatwg.org/multipage/parsing.html#rcdata-end-tag-name-state
        case State::TextEndTagName:
            if (base::isASCIIAlpha(c)) {
                ++pos_;
                tag_.name += base::toLowerASCII(c);
            } else if (base::isASCIIWhitespace(c) && appropriateEndTag()) {
                ++pos_;
                state_ = State::BeforeAttributeName;
            } else if (c == '/' && appropriateEndTag()) {
                ++pos_;
                state_ = State::SelfClosingStartTag;
            } else if (c == '>' && appropriateEndTag()) {
                emitTag();
            } else {
                textFallback();
            }
            break;
        // A script's text is never shown: its states only find where it ends.
        // Script data state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-state
        case State::ScriptData: {
            const std::size_t lt = find('<', until);
            if (lt < n) {
                markStart_ = lt;
                state_ = State::ScriptDataLessThan;
                pos_ = lt + 1;
            } else {
                pos_ = std::min(n, std::max(until, pos_ + 1));
            }
            break;
        }
        // Script data less-than sign state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-less-than-sign-state
        case State::ScriptDataLessThan:
            if (c == '/') {
                ++pos_;
                textReturn_ = State::ScriptData;
                state_ = State::TextEndTagOpen;
            } else if (c == '!') {
                ++pos_;
                state_ = State::ScriptDataEscapeStart;
            } else {
                state_ = State::ScriptData;
            }
            break;
        // Script data escape start state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escape-start-state
        case State::ScriptDataEscapeStart:
            if (c == '-') {
                ++pos_;
                state_ = State::ScriptDataEscapeStartDash;
            } else {
                state_ = State::ScriptData;
            }
            break;
        // Script data escape start dash state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escape-start-dash-state
        case State::ScriptDataEscapeStartDash:
            if (c == '-') {
                ++pos_;
                state_ = State::ScriptDataEscapedDashDash;
            } else {
                state_ = State::ScriptData;
            }
            break;
        // Script data escaped state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escaped-state
        // Script data escaped dash state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escaped-dash-state
        // Script data escaped dash dash state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escaped-dash-dash-state
        case State::ScriptDataEscaped:
        case State::ScriptDataEscapedDash:
        case State::ScriptDataEscapedDashDash:
            if (c == '<') {
                markStart_ = pos_;
                state_ = State::ScriptDataEscapedLessThan;
            } else if (c == '-') {
                state_ = state_ == State::ScriptDataEscaped ? State::ScriptDataEscapedDash
                                                            : State::ScriptDataEscapedDashDash;
            } else if (c == '>' && state_ == State::ScriptDataEscapedDashDash) {
                state_ = State::ScriptData;  // "-->" ends the escaped text
            } else {
                state_ = State::ScriptDataEscaped;
            }
            ++pos_;
            break;
        // Script data escaped less-than sign state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-escaped-less-than-sign-state
        case State::ScriptDataEscapedLessThan:
            if (c == '/') {
                ++pos_;
                textReturn_ = State::ScriptDataEscaped;
                state_ = State::TextEndTagOpen;
            } else if (base::isASCIIAlpha(c)) {
                tempStart_ = pos_;
                state_ = State::ScriptDataDoubleEscapeStart;
            } else {
                state_ = State::ScriptDataEscaped;
            }
            break;
        // Script data double escape start state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escape-start-state
        case State::ScriptDataDoubleEscapeStart:
            doubleEscapeBoundary(c, State::ScriptDataDoubleEscaped, State::ScriptDataEscaped);
            break;
        // Script data double escaped state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escaped-state
        // Script data double escaped dash state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escaped-dash-state
        // Script data double escaped dash dash state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escaped-dash-dash-state
        case State::ScriptDataDoubleEscaped:
        case State::ScriptDataDoubleEscapedDash:
        case State::ScriptDataDoubleEscapedDashDash:
            if (c == '<') {
                state_ = State::ScriptDataDoubleEscapedLessThan;
            } else if (c == '-') {
                state_ = state_ == State::ScriptDataDoubleEscaped ? State::ScriptDataDoubleEscapedDash
                                                                  : State::ScriptDataDoubleEscapedDashDash;
            } else if (c == '>' && state_ == State::ScriptDataDoubleEscapedDashDash) {
                state_ = State::ScriptData;
            } else {
                state_ = State::ScriptDataDoubleEscaped;
            }
            ++pos_;
            break;
        // Script data double escaped less-than sign state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escaped-less-than-sign-state
        case State::ScriptDataDoubleEscapedLessThan:
            if (c == '/') {
                ++pos_;
                tempStart_ = pos_;
                state_ = State::ScriptDataDoubleEscapeEnd;
            } else {
                state_ = State::ScriptDataDoubleEscaped;
            }
            break;
        // Script data double escape end state: https://html.spec.whatwg.org/multipage/parsing.html#script-data-double-escape-end-state
        case State::ScriptDataDoubleEscapeEnd:
            doubleEscapeBoundary(c, State::ScriptDataEscaped, State::ScriptDataDoubleEscaped);
            break;
        // Before attribute name state: https://html.spec.whatwg.org/multipage/parsing.html#before-attribute-name-state
        case State::BeforeAttributeName:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
            } else if (c == '/' || c == '>') {
                state_ = State::AfterAttributeName;
            } else {
                startAttribute();
                if (c == '=') {
                    // A name may begin with "=" ("<p =x>").
                    appendToName(c);
                    ++pos_;
                }
                state_ = State::AttributeName;
            }
            break;
        // Attribute name state: https://html.spec.whatwg.org/multipage/parsing.html#attribute-name-state
        case State::AttributeName:
            if (base::isASCIIWhitespace(c) || c == '/' || c == '>') {
                endAttributeName();
                state_ = State::AfterAttributeName;
            } else if (c == '=') {
                endAttributeName();
                ++pos_;
                state_ = State::BeforeAttributeValue;
            } else {
                // A NUL makes a name no attribute read has ("act\0ion").
                if (c == '\0') attributeNameTooLong_ = true;
                else appendToName(base::toLowerASCII(c));
                ++pos_;
            }
            break;
        // After attribute name state: https://html.spec.whatwg.org/multipage/parsing.html#after-attribute-name-state
        case State::AfterAttributeName:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
            } else if (c == '/') {
                ++pos_;
                state_ = State::SelfClosingStartTag;
            } else if (c == '=') {
                ++pos_;
                state_ = State::BeforeAttributeValue;
            } else if (c == '>') {
                emitTag();
            } else {
                startAttribute();
                state_ = State::AttributeName;
            }
            break;
        // Before attribute value state: https://html.spec.whatwg.org/multipage/parsing.html#before-attribute-value-state
        case State::BeforeAttributeValue:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
            } else if (c == '"') {
                ++pos_;
                state_ = State::AttributeValueDoubleQuoted;
            } else if (c == '\'') {
                ++pos_;
                state_ = State::AttributeValueSingleQuoted;
            } else if (c == '>') {
                emitTag();
            } else {
                state_ = State::AttributeValueUnquoted;
            }
            break;
        // Attribute value (double-quoted) state: https://html.spec.whatwg.org/multipage/parsing.html#attribute-value-(double-quoted)-state
        // Attribute value (single-quoted) state: https://html.spec.whatwg.org/multipage/parsing.html#attribute-value-(single-quoted)-state
        case State::AttributeValueDoubleQuoted:
        case State::AttributeValueSingleQuoted: {
            const char quote = state_ == State::AttributeValueDoubleQuoted ? '"' : '\'';
            if (c == quote) {
                ++pos_;
                state_ = State::AfterAttributeValueQuoted;
            } else {
                attributeValueRun(until, quote);
            }
            break;
        }
        // Attribute value (unquoted) state: https://html.spec.whatwg.org/multipage/parsing.html#attribute-value-(unquoted)-state
        case State::AttributeValueUnquoted:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
                state_ = State::BeforeAttributeName;
            } else if (c == '>') {
                emitTag();
            } else {
                attributeValueRun(until, 0);
            }
            break;
        // After attribute value (quoted) state: https://html.spec.whatwg.org/multipage/parsing.html#after-attribute-value-(quoted)-state
        case State::AfterAttributeValueQuoted:
            if (base::isASCIIWhitespace(c)) {
                ++pos_;
                state_ = State::BeforeAttributeName;
            } else if (c == '/') {
                ++pos_;
                state_ = State::SelfClosingStartTag;
            } else if (c == '>') {
                emitTag();
            } else {
                state_ = State::BeforeAttributeName;
            }
            break;
        // Self-closing start tag state: https://html.spec.whatwg.org/multipage/parsing.html#self-closing-start-tag-state
        case State::SelfClosingStartTag:
            if (c == '>') {
                tag_.selfClosing = true;
                emitTag();
            } else {
                state_ = State::BeforeAttributeName;
            }
            break;
        // Bogus comment state, and the DOCTYPE states read past to the first ">":
        // https://html.spec.whatwg.org/multipage/parsing.html#bogus-comment-state
        case State::BogusComment: {
            const std::size_t close = find('>', until);
            if (close < n) {
                pos_ = close;
                endComment();
            } else {
                pos_ = std::min(n, std::max(until, pos_ + 1));
            }
            break;
        }
        // Comment start state: https://html.spec.whatwg.org/multipage/parsing.html#comment-start-state
        // Comment start dash state: https://html.spec.whatwg.org/multipage/parsing.html#comment-start-dash-state
        case State::CommentStart:
        case State::CommentStartDash:
            if (c == '-') {
                ++pos_;
                state_ = state_ == State::CommentStart ? State::CommentStartDash : State::CommentEnd;
            } else if (c == '>') {
                endComment();  // "<!-->" and "<!--->" end at once
            } else {
                state_ = State::Comment;
            }
            break;
        // Comment state, with the comment less-than sign states it changes nothing by:
        // https://html.spec.whatwg.org/multipage/parsing.html#comment-state
        case State::Comment: {
            // Only a "-" can begin the comment's end ("<!--" inside it
            // changes nothing but the errors a validator would report).
            const std::size_t dash = find('-', until);
            if (dash < n) {
                pos_ = dash + 1;
                state_ = State::CommentEndDash;
            } else {
                pos_ = std::min(n, std::max(until, pos_ + 1));
            }
            break;
        }
        // Comment end dash state: https://html.spec.whatwg.org/multipage/parsing.html#comment-end-dash-state
        case State::CommentEndDash:
            if (c == '-') {
                ++pos_;
                state_ = State::CommentEnd;
            } else {
                state_ = State::Comment;
            }
            break;
        // Comment end state: https://html.spec.whatwg.org/multipage/parsing.html#comment-end-state
        case State::CommentEnd:
            if (c == '>') {
                endComment();
            } else if (c == '!') {
                ++pos_;
                state_ = State::CommentEndBang;
            } else if (c == '-') {
                ++pos_;
            } else {
                state_ = State::Comment;
            }
            break;
        // Comment end bang state: https://html.spec.whatwg.org/multipage/parsing.html#comment-end-bang-state
        case State::CommentEndBang:
            if (c == '-') {
                ++pos_;
                state_ = State::CommentEndDash;
            } else if (c == '>') {
                endComment();  // "--!>" ends a comment too
            } else {
                state_ = State::Comment;
            }
            break;
        // CDATA section state: https://html.spec.whatwg.org/multipage/parsing.html#cdata-section-state
        case State::CDataSection:
            if (c == ']') {
                ++pos_;
                state_ = State::CDataSectionBracket;
            } else if (c == '\0') {
                ++pos_;
                sink_.nullCharacter();
            } else {
                std::size_t i = pos_;
                const std::size_t stop = std::min(n, std::max(until, pos_ + 1));
                while (i < stop && in_[i] != ']' && in_[i] != '\0') ++i;
                sink_.characters(in_.substr(pos_, i - pos_));
                pos_ = i;
            }
            break;
        // CDATA section bracket state: https://html.spec.whatwg.org/multipage/parsing.html#cdata-section-bracket-state
        case State::CDataSectionBracket:
            if (c == ']') {
                ++pos_;
                state_ = State::CDataSectionEnd;
            } else {
                sink_.characters("]");
                state_ = State::CDataSection;
            }
            break;
        // CDATA section end state: https://html.spec.whatwg.org/multipage/parsing.html#cdata-section-end-state
        case State::CDataSectionEnd:
            if (c == ']') {
                ++pos_;
                sink_.characters("]");
            } else if (c == '>') {
                ++pos_;
                state_ = State::Data;
            } else {
                sink_.characters("]]");
                state_ = State::CDataSection;
            }
            break;
        }
    }
    return finished_;
}

// Markup declaration open state: https://html.spec.whatwg.org/multipage/parsing.html#markup-declaration-open-state
// At "<!": a comment, a DOCTYPE (read past to its ">"), a CDATA section
// inside SVG or MathML, or else a bogus comment that ends at the first ">".
void Tokenizer::markupDeclarationOpen() {
    const std::string_view rest = in_.substr(pos_);
    if (rest.substr(0, 2) == "--") {
        pos_ += 2;
        state_ = State::CommentStart;
    } else if (rest.size() >= 7 && base::equalsIgnoringASCIICase(rest.substr(0, 7), "doctype")) {
        pos_ += 7;
        state_ = State::BogusComment;
    } else if (rest.substr(0, 7) == "[CDATA[" && sink_.inForeignContent()) {
        pos_ += 7;
        state_ = State::CDataSection;
    } else {
        state_ = State::BogusComment;
    }
}

// The "<", "</" or "</name" read inside an element's text made no end tag
// of it: they are text (a script's text is dropped), and reading goes on
// from the character that ended them.
void Tokenizer::textFallback() {
    if (textReturn_ == State::RCData || textReturn_ == State::RawText)
        sink_.characters(in_.substr(markStart_, pos_ - markStart_));
    state_ = textReturn_;
}

// Reads an attribute value's characters up to its end (the quote, or for an
// unquoted one a blank or ">"), a reference or a NUL.
void Tokenizer::attributeValueRun(std::size_t until, char quote) {
    const char c = in_[pos_];
    if (c == '&') {
        if (attribute_ >= 0) characterReference(true);
        else ++pos_;  // an attribute not read: its references do not matter
        return;
    }
    if (c == '\0') {
        ++pos_;
        appendToValue(kReplacement);
        return;
    }
    const std::size_t n = std::min(in_.size(), std::max(until, pos_ + 1));
    std::size_t i = pos_;
    while (i < n) {
        const char d = in_[i];
        if (d == '&' || d == '\0' || (quote ? d == quote : (base::isASCIIWhitespace(d) || d == '>'))) break;
        ++i;
    }
    appendToValue(in_.substr(pos_, i - pos_));
    pos_ = i;
}

// The end-of-file rows of the states: https://html.spec.whatwg.org/multipage/parsing.html#tokenization
// What the end of the page cuts short: a "<" or "</" that began no tag is
// text; a tag, comment or DOCTYPE left open is dropped.
void Tokenizer::endOfInput() {
    switch (state_) {
    case State::TagOpen: sink_.characters("<"); break;
    case State::EndTagOpen: sink_.characters("</"); break;
    case State::TextLessThan:
    case State::TextEndTagOpen:
    case State::TextEndTagName: textFallback(); break;
    case State::CDataSectionBracket: sink_.characters("]"); break;
    case State::CDataSectionEnd: sink_.characters("]]"); break;
    default: break;
    }
}

}  // namespace html
