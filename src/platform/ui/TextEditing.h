#pragma once
// The text of a text input counted as the toolkit counts it (UTF-16 code
// units), and text pasted into one: what is kept of the clipboard's text
// and how it goes in through the input's own checks.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// The most text (UTF-16 code units) one paste puts into a text input.
inline constexpr std::size_t MaxPastedLength = 10000;

// The number of UTF-16 code units of UTF-8 text (how the toolkit counts
// characters of user text).
std::size_t utf16Length(const std::string& text);
// The byte offset of the UTF-16 offset in UTF-8 text (clamped to the end).
std::size_t utf8OffsetOfUTF16(const std::string& text, std::size_t offset);

// Text from the clipboard as a text input takes it: whole code points up to
// the paste's limit, carriage returns made line feeds, other control
// characters left out; a one-line input gets blanks for line breaks and tabs.
std::vector<std::string> pastedCodePoints(const std::string& text, bool oneLine);
// Pastes into an input through its own replace (which asks its delegate):
// the whole text at once when the input takes it, else code point by code
// point as if typed, so a field's limits (its length, the characters it
// allows) keep what fits and leave out the rest. Starts by replacing the
// range (UTF-16 units) given.
void pasteThrough(const std::vector<std::string>& pieces, std::size_t location, std::size_t length,
                  const std::function<bool(std::size_t, std::size_t, const std::string&)>& replace);
// The byte length of the last code point of text.
std::size_t lastCodePointLength(const std::string& text);

}  // namespace ui
