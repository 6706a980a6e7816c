#include "platform/base/IcuLibrary.h"

#include <unicode/uvernum.h>

#include <limits>

#include "platform/base/Log.h"
#include "platform/base/RuntimeLibrary.h"

namespace base {

namespace {

#define TOLVEK_ICU_TEXT(x) #x
#define TOLVEK_ICU_NAME(x) TOLVEK_ICU_TEXT(x)

// The internationalisation library of the version the program was built
// with; the common library it depends on comes with it, and the functions
// of both are found through it.
constexpr const char* kIcuLibrary = "libicui18n.so." TOLVEK_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

constexpr int32_t kMaxLength = std::numeric_limits<int32_t>::max() / 4;

}  // namespace

const IcuFunctions* icu() {
    static const IcuFunctions* const functions = []() -> const IcuFunctions* {
        static IcuFunctions table;
        RuntimeLibrary library(kIcuLibrary);
#define TOLVEK_ICU_LOOKUP(name) table.name = library.function<decltype(&::name)>(TOLVEK_ICU_NAME(name));
        TOLVEK_ICU_FUNCTIONS(TOLVEK_ICU_LOOKUP)
#undef TOLVEK_ICU_LOOKUP
        if (library.error().empty()) return &table;
        log("dates and international domain names cannot be read or written without ICU: " + library.error());
        return nullptr;
    }();
    return functions;
}

std::u16string icuText(const IcuFunctions& f, const std::string& utf8) {
    // A UTF-8 byte never gives more than one UTF-16 unit.
    if (utf8.size() > static_cast<std::size_t>(kMaxLength)) return {};
    std::u16string out(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    f.u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                           static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status) || length < 0 || static_cast<std::size_t>(length) > out.size()) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string utf8FromIcu(const IcuFunctions& f, const std::u16string& text) {
    // A UTF-16 unit never gives more than three UTF-8 bytes.
    if (text.size() > static_cast<std::size_t>(kMaxLength)) return {};
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    f.u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status) || length < 0 || static_cast<std::size_t>(length) > out.size()) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace base
