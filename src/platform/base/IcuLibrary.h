#pragma once
// ICU is opened when a date is first formatted or read, or an international
// domain name first converted, not when the program starts: a start that
// does neither never maps its libraries and their data.
//
// The platform calls ICU's C functions through the table below, each typed
// as ICU's headers declare it. The headers name every function with the
// library's version appended (udat_open is udat_open_72), so the table's
// members and the names looked up carry it too.
#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uidna.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <string>

namespace base {

// clang-format off
#define TOLVEK_ICU_FUNCTIONS(X)                                                                        \
    X(u_strFromUTF8WithSub) X(u_strToUTF8WithSub) X(uloc_getDefault) X(uloc_canonicalize)              \
    X(ucal_getDefaultTimeZone) X(ucal_open) X(ucal_close) X(ucal_getTimeZoneID) X(udat_open)           \
    X(udat_close) X(udat_toPattern) X(udat_setLenient) X(udat_setBooleanAttribute) X(udat_format)      \
    X(udat_parse) X(udat_countSymbols) X(udat_getSymbols) X(uidna_openUTS46) X(uidna_nameToASCII_UTF8)
// clang-format on

struct IcuFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration, not an expression
#define TOLVEK_ICU_POINTER(name) decltype(&::name) name = nullptr;
    TOLVEK_ICU_FUNCTIONS(TOLVEK_ICU_POINTER)
#undef TOLVEK_ICU_POINTER
};

// ICU's functions, the library opened on the first call by whichever thread
// comes first. Null when it cannot be opened or lacks one of them: the
// first such call logs why, and the caller answers as for text it cannot
// read.
const IcuFunctions* icu();

// UTF-8 to ICU's UTF-16 and back; a malformed sequence becomes U+FFFD.
// Without ICU, or for text beyond ICU's lengths, both answer "".
std::u16string icuText(const IcuFunctions& f, const std::string& utf8);
std::string utf8FromIcu(const IcuFunctions& f, const std::u16string& text);

// The text a function of ICU writes into a buffer it is given: a first try
// in a small buffer, a second in one as long as it asked for. "" when it
// fails.
template <class Write>  // int32_t(UChar* buffer, int32_t capacity, UErrorCode* status)
std::u16string icuWritten(Write write) {
    std::u16string out(64, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = write(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && n > 0) {
        out.assign(static_cast<std::size_t>(n), u'\0');
        status = U_ZERO_ERROR;
        n = write(out.data(), n, &status);
    }
    if (U_FAILURE(status) || n < 0 || static_cast<std::size_t>(n) > out.size()) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace base
