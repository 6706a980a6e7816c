#pragma once
// The header fields of a mail message (RFC 5322): unstructured text folded
// at its blanks or written as RFC 2047 encoded words, addresses with their
// display names, parameters of a field, and the date.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace net {

// Header lines are kept within 78 characters where the text allows (and
// never reach the 998 that mail allows at most).
inline constexpr std::size_t kFoldAt = 78;

// Header values never carry line breaks (they would start new headers).
std::string oneLine(const std::string& text);
bool isAscii(const std::string& text);
// Whether text can stand in a header as it is: printable ASCII, blanks and
// tabs, with no blank at either end (a reader drops those) and nothing a
// reader would decode as an encoded word ("=?").
bool isPlainHeaderText(const std::string& text);
// Text as RFC 2047 encoded words, one per line.
std::string encodedWords(const std::string& clean);
// Unstructured header text after a field name of nameLength characters.
std::string headerText(const std::string& text, std::size_t nameLength = 0);
// The longest address a header carries: a longer one fits no mail header
// line, and no mail system takes it.
inline constexpr std::size_t kLongestAddress = 900;
// Whether a message carries the address: it is not blank, and not longer
// than kLongestAddress once made one line of valid UTF-8.
bool isSendableAddress(const std::string& address);
// The addresses of list a message carries (see isSendableAddress), as given.
std::vector<std::string> sendableAddresses(const std::vector<std::string>& list);

// Addresses separated by commas after a field name of nameLength
// characters, folded; an address too long for any mail header line is left
// out.
std::string joinAddresses(const std::vector<std::string>& list, std::size_t nameLength);
// A header of a value and parameters ("type; a=b; c=d"), folded before a
// parameter that would take its line past 78 characters, with its CRLF.
std::string withParameters(const std::string& name, const std::vector<std::string>& items);
// The addresses a person typed into a field: separated by commas,
// semicolons or line breaks, blanks around each dropped.
std::vector<std::string> splitAddresses(const std::string& text);
// The date as a Date field writes it, in the local time zone.
std::string rfc5322Date(double when);

}  // namespace net
