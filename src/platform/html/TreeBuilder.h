#pragma once
// HTML's tree construction, for the page model: the tokenizer feeds this
// tree builder, which keeps the stack of open elements as HTML's tree
// construction does (without building the tree) and fills the Document as
// elements open and close. Where a browser moves content elsewhere in its
// tree (a table's misplaced content, formatting made again after a block
// that ended it) the model keeps it where it was read; the open elements
// follow the browser's.
//
// Its modes stand for the standard's insertion modes this way (a page is
// read as if it had one body: the modes before and after it only decide
// where elements go in a tree this model does not build):
//   Body   "in body", with what reaches it from "initial", "before html",
//          "before head", "in head", "in head noscript", "after head",
//          "after body" and "after after body"; "in table", "in caption",
//          "in column group", "in table body", "in row", "in cell" and
//          "in template" are read by its rules (see the table parts and
//          <template> in bodyStartTag)
//   Select "in select" and "in select in table"
//   Text   "text" (the RCDATA, RAWTEXT and script data elements)
// and the rules for parsing tokens in foreign content where the current
// node is an SVG or MathML element.
// https://html.spec.whatwg.org/multipage/parsing.html#tree-construction
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/html/Document.h"
#include "platform/html/ElementKinds.h"
#include "platform/html/StackOfOpenElements.h"
#include "platform/html/Tokenizer.h"

namespace html {

struct TreeBuilder : Tokenizer::Sink, StackOfOpenElements::Observer {
    // Elements open at once: past this, a start tag that would open another
    // is ignored (as a misplaced one is); empty and text-only elements,
    // which open nothing further, still count.
    static constexpr std::size_t kMaxOpen = 512;

    enum class Mode : std::uint8_t { Body, Select, Text };

    std::string html;
    // The page's address, and the document base URL its URLs resolve
    // against (the page's address until a <base href>).
    std::string documentURL;
    std::string baseURL;
    bool baseSeen = false;
    Document page;
    std::optional<Tokenizer> tokenizer;
    bool done = false;

    StackOfOpenElements open{*this};
    Mode mode = Mode::Body;
    // The text-only element being read: where its text goes and what comes
    // after it.
    Mode textReturn = Mode::Body;
    enum class TextTarget : std::uint8_t { Inherit, Title, TextArea, Discard } textTarget = TextTarget::Discard;
    bool dropNewline = false;                 // the first line feed of a <textarea>, <pre> or <listing>
    std::string textBuffer;                   // a title's or text area's text
    std::pair<int, int> textControl{-1, -1};  // the text area read
    bool titleSeen = false;
    int formPointer = -1;  // the form element pointer's form (an index into page.forms)
    int looseForm = -1;    // the form that holds the controls outside any form
    int templates = 0;     // <template> elements open: what they hold is inert
    int openSelect = -1;   // the <select> read, as its place among the open elements
    std::map<std::pair<int, std::string>, std::pair<int, int>> checkedRadios;
    std::size_t tokenBegin = 0;
    std::string current;  // the paragraph's text so far
    // Until the <base>: the links' and forms' URLs as the page writes them,
    // to resolve again against the base when it comes.
    struct ControlValue {
        int form;
        int input;
        std::string value;
    };
    std::vector<std::pair<int, std::string>> linksBeforeBase;
    std::vector<std::pair<int, std::string>> formsBeforeBase;
    std::vector<ControlValue> formActionsBeforeBase;
    // The controls with a form attribute (its value), their owners found
    // once the page is read; the forms whose element is the first of its id.
    std::vector<ControlValue> formAttributes;
    std::unordered_map<std::string, int> formsById;
    // For each form, the order in the page of each of its controls.
    std::vector<std::vector<std::uint32_t>> controlOrder;
    std::uint32_t controlCount = 0;

    bool inert() const { return templates > 0; }

    // --- the page model (DocumentInsertion.cpp) ---

    void flush();
    // Adds a control to the form the form element pointer names, or to the
    // form of the controls outside any; answers where it is.
    std::pair<int, int> addControl(Document::Input in, const std::string& caption, const Tag& tag);
    void addParagraph(std::string text, int link, Document::FieldRef field, std::uint8_t heading);
    static std::string formMethod(std::string_view value);
    static std::string formEnctype(std::string_view value);
    void setBase(const Tag& tag);
    void resolveFormOwners();
    Document::Input& control(int form, int input);
    static Document::Input controlFrom(const Tag& tag, const char* element);
    void addInput(const Tag& tag);
    // What an element's end leaves in the model.
    void closed(OpenElement& e) override;
    // HTML's selectedness setting: a select of one choice keeps only its
    // last selected option; shown in one line, it selects its first enabled
    // option when none is.
    void chooseSelected(Document::Input& select);

    // --- text and foreign content (TextAndForeignContent.cpp) ---

    enum class Token : std::uint8_t { Start, End, Character };
    void deliver(std::string_view text);
    void characters(std::string_view text) override;
    static bool isMathText(const OpenElement& e);
    // Whether the token is read by SVG's and MathML's rules: the current
    // node is one of theirs, and not a point where HTML's rules come back.
    bool foreignRules(Token token, std::string_view name = {}) const;
    void nullCharacter() override;
    void comment() override;
    bool inForeignContent() const override;
    void foreignStartTag(const Tag& tag);
    void pushForeign(const Tag& tag, Namespace ns);
    // An element whose content is only text: read by the tokenizer in state,
    // its text going to target.
    void startText(const Tag& tag, TextState state, TextTarget target);
    void endText();

    // --- tags (TreeBuilder.cpp) ---

    OpenElement* push(const Tag& tag, Namespace ns);
    // An empty element: nothing but its id to keep.
    void insertVoid(const Tag& tag);
    void closeP();
    void tag(const Tag& tag) override;
    void startTag(const Tag& tag);
    // Whether a start tag of this kind opens an element that holds others.
    static bool opensElement(ElementKind kind);
    void bodyStartTag(const Tag& tag);
    // A <form> while the form element pointer names one is ignored: a form
    // never holds another, so a form written inside another page's form
    // cannot take that form's fields.
    void startForm(const Tag& tag);
    void startSelect(const Tag& tag);
    void selectStartTag(const Tag& tag);
    void endTag(const Tag& tag);
    void selectEndTag(const Tag& tag);
    void bodyEndTag(const Tag& tag);
    // A </form> clears the form element pointer, so that the controls after
    // it belong to no form; the form element itself closes if it is open.
    void endForm();
    // The end of a formatting element (HTML's adoption agency), for the
    // open elements: it closes with what it holds; or, when special elements
    // (blocks, forms, controls) opened inside it, a browser moves those out
    // of it and ends the rest: what lies above the last of them closes, the
    // elements between that are neither special nor formatting leave the
    // stack, and the formatting element ends. (The formatting a browser puts
    // back inside the moved elements is not made again.)
    void adoptionAgency(const std::string& name);
    void anyOtherEndTag(const std::string& name);
    bool read(std::size_t bytes);
    void finish();
};

}  // namespace html
