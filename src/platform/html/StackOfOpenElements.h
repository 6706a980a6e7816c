#pragma once
// HTML's stack of open elements, as the page reader keeps it: each element
// open with what the reader keeps of it, and for each class of element tree
// construction asks about (scope boundaries, special elements, headings,
// each HTML and foreign name) the places of the open ones of that class, so
// that "the nearest of" and "in scope" cost no walk down the stack.
// https://html.spec.whatwg.org/multipage/parsing.html#the-stack-of-open-elements
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/html/ElementKinds.h"

namespace html {

// Where the text inside an element goes.
enum class TextSink : std::uint8_t { Paragraph, Owner, Discard };

struct OpenElement {
    std::string name;
    Namespace ns = Namespace::Html;
    std::uint16_t classes = 0;
    TextSink sink = TextSink::Paragraph;
    int owner = -1;  // the link, button or option (its place) keeping the text of TextSink::Owner
    // Controls inside are disabled by a fieldset; for a fieldset, what
    // encloses it (its first legend is disabled only by that).
    bool contentDisabled = false;
    bool enclosingDisabled = false;
    bool hadLegend = false;        // a fieldset with a legend child
    bool disabled = false;         // an optgroup's disabled attribute
    bool htmlIntegration = false;  // SVG or MathML whose content is HTML
    bool removed = false;          // taken off the stack out of turn (its place stays)
    std::string text;              // a link's, button's or option's text
    int link = -1;
    int form = -1, input = -1;                // a button's or select's control
    int paragraph = -1;                       // a button's paragraph, if it shows
    int option = -1;                          // an option's place among its select's
    bool hasValue = false, hasLabel = false;  // an option's attributes
    std::pair<std::size_t, std::size_t>* idPlace = nullptr;
    std::size_t contentStart = 0;
};

class StackOfOpenElements {
public:
    // Told of every element as it leaves the stack.
    class Observer {
    public:
        virtual void closed(OpenElement& e) = 0;

    protected:
        ~Observer() = default;
    };

    explicit StackOfOpenElements(Observer& observer) : observer_(observer) {}

    bool empty() const { return elements_.empty(); }
    std::size_t size() const { return elements_.size(); }
    OpenElement& back() { return elements_.back(); }
    const OpenElement& back() const { return elements_.back(); }
    OpenElement& operator[](std::size_t place) { return elements_[place]; }
    const OpenElement& operator[](std::size_t place) const { return elements_[place]; }

    // Puts the element on the stack as the current node (its classes taken
    // from its name and namespace).
    OpenElement* push(OpenElement e);
    // The place of the topmost open element of the class, or of the HTML or
    // foreign element of the name; -1 when none is open.
    int top(ElementClass c) const { return classPlaces_[c].empty() ? -1 : static_cast<int>(classPlaces_[c].back()); }
    int topNamed(const std::string& name) const { return topOf(htmlPlaces_, name); }
    int topForeignNamed(const std::string& name) const { return topOf(foreignPlaces_, name); }
    // Whether the element at place is in scope: no boundary of the scope
    // lies above it (it may be one itself).
    bool inScope(int place, ElementClass extra = kScope) const {
        return place >= 0 && place >= std::max(top(kScope), top(extra));
    }
    // Whether the current node is the HTML element of the name.
    bool currentIs(std::string_view name) const {
        return !elements_.empty() && elements_.back().ns == Namespace::Html && elements_.back().name == name;
    }
    // Takes the element at place off the stack; when it is not the current
    // node, its place stays, marked removed.
    void remove(std::size_t place);
    void pop() { remove(elements_.size() - 1); }
    // Pops the open elements down to and including the one at place.
    void popTo(int place) {
        while (place >= 0 && elements_.size() > static_cast<std::size_t>(place)) pop();
    }
    // Generate implied end tags (all but the element named except).
    // https://html.spec.whatwg.org/multipage/parsing.html#generate-implied-end-tags
    void generateImpliedEndTags(std::string_view except = {});

private:
    using Places = std::unordered_map<std::string, std::vector<std::uint32_t>>;
    static int topOf(const Places& places, const std::string& name) {
        const auto found = places.find(name);
        return found == places.end() || found->second.empty() ? -1 : static_cast<int>(found->second.back());
    }

    Observer& observer_;
    std::vector<OpenElement> elements_;
    std::array<std::vector<std::uint32_t>, kClassCount> classPlaces_;
    Places htmlPlaces_, foreignPlaces_;
};

}  // namespace html
