#include "platform/html/StackOfOpenElements.h"

#include <algorithm>

namespace html {

OpenElement* StackOfOpenElements::push(OpenElement e) {
    e.classes = classesOf(e.name, e.ns);
    const auto place = static_cast<std::uint32_t>(elements_.size());
    for (int c = 0; c < kClassCount; ++c)
        if (e.classes & (1u << c)) classPlaces_[static_cast<std::size_t>(c)].push_back(place);
    (e.ns == Namespace::Html ? htmlPlaces_ : foreignPlaces_)[e.name].push_back(place);
    elements_.push_back(std::move(e));
    return &elements_.back();
}

void StackOfOpenElements::remove(std::size_t place) {
    OpenElement& e = elements_[place];
    for (int c = 0; c < kClassCount; ++c) {
        if (!(e.classes & (1u << c))) continue;
        auto& places = classPlaces_[static_cast<std::size_t>(c)];
        places.erase(std::find(places.rbegin(), places.rend(), place).base() - 1);
    }
    auto& names = e.ns == Namespace::Html ? htmlPlaces_ : foreignPlaces_;
    auto& places = names[e.name];
    places.erase(std::find(places.rbegin(), places.rend(), place).base() - 1);
    if (places.empty() && names.size() > 64) names.erase(e.name);
    e.removed = true;
    observer_.closed(e);
    while (!elements_.empty() && elements_.back().removed) elements_.pop_back();
}

void StackOfOpenElements::generateImpliedEndTags(std::string_view except) {
    while (!elements_.empty() && elements_.back().ns == Namespace::Html && closesImplicitly(elements_.back().name) &&
           elements_.back().name != except)
        pop();
}

}  // namespace html
