// A key pressed on the computer's keyboard, with the modifiers held. Keys
// are named as X11's key symbols name them ("Tab", "shift+Tab", "space",
// "ctrl+Left", "BackSpace", "ctrl+a"), so that a script names a key as
// xdotool does and the window hands over the same event.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class Key {
    Return,
    Escape,
    Tab,
    Space,
    BackSpace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Letter,  // a letter key, for the commands held with Ctrl (ctrl+a)
};

struct KeyEvent {
    Key key = Key::Return;
    char letter = 0;  // 'a' to 'z' when key is Key::Letter
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool hasModifiers() const { return shift || ctrl || alt; }
    bool isLetter(char c) const { return key == Key::Letter && letter == c; }
    bool operator==(const KeyEvent&) const = default;
};

// "shift+Tab", "ctrl+Left", "space", "a": modifiers ("shift", "ctrl" or
// "control", "alt") joined by '+', then one key name. Names compare
// without regard to ASCII case for the modifiers and as xdotool spells
// the key (Return, Escape, Tab, space, BackSpace, Delete, Left, Right, Up,
// Down, Home, End, Page_Up, Page_Down, or one letter). None when the text
// names no key.
std::optional<KeyEvent> parseKeyName(std::string_view name);
// The name parseKeyName reads back, for messages.
std::string keyName(const KeyEvent& event);

}  // namespace ui
