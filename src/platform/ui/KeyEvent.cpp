#include "platform/ui/KeyEvent.h"

#include <array>
#include <utility>

#include "platform/base/Strings.h"

namespace ui {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 14> kKeyNames{{
    {"Return", Key::Return},
    {"Escape", Key::Escape},
    {"Tab", Key::Tab},
    {"space", Key::Space},
    {"BackSpace", Key::BackSpace},
    {"Delete", Key::Delete},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"Page_Up", Key::PageUp},
    {"Page_Down", Key::PageDown},
}};

}  // namespace

std::optional<KeyEvent> parseKeyName(std::string_view name) {
    KeyEvent event;
    // Modifiers come first, each followed by '+'; what is left names the key.
    for (std::size_t plus = name.find('+'); plus != std::string_view::npos && plus + 1 < name.size();
         plus = name.find('+')) {
        const auto modifier = name.substr(0, plus);
        if (base::equalsIgnoringASCIICase(modifier, "shift")) event.shift = true;
        else if (base::equalsIgnoringASCIICase(modifier, "ctrl") || base::equalsIgnoringASCIICase(modifier, "control"))
            event.ctrl = true;
        else if (base::equalsIgnoringASCIICase(modifier, "alt")) event.alt = true;
        else return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    if (name.size() == 1) {
        char c = name[0];
        c = base::toLowerASCII(c);
        if (!base::isASCIILower(c)) return std::nullopt;
        event.key = Key::Letter;
        event.letter = c;
        return event;
    }
    for (const auto& [spelled, key] : kKeyNames) {
        if (spelled == name) {
            event.key = key;
            return event;
        }
    }
    return std::nullopt;
}

std::string keyName(const KeyEvent& event) {
    std::string name;
    if (event.ctrl) name += "ctrl+";
    if (event.alt) name += "alt+";
    if (event.shift) name += "shift+";
    if (event.key == Key::Letter) return name + event.letter;
    for (const auto& [spelled, key] : kKeyNames)
        if (key == event.key) return name + std::string(spelled);
    return name;
}

}  // namespace ui
