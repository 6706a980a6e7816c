#include "platform/base/DateFormatter.h"

#include <cmath>

#include "platform/base/IcuLibrary.h"

namespace base {

namespace {

UDateFormatStyle icuStyle(DateFormatterStyle s) {
    switch (s) {
    case DateFormatterStyle::None: return UDAT_NONE;
    case DateFormatterStyle::Short: return UDAT_SHORT;
    case DateFormatterStyle::Medium: return UDAT_MEDIUM;
    case DateFormatterStyle::Long: return UDAT_LONG;
    case DateFormatterStyle::Full: return UDAT_FULL;
    }
    return UDAT_NONE;
}

// Closes a format of ICU's, which only an opened ICU can have made.
struct FormatCloser {
    void operator()(UDateFormat* format) const { icu()->udat_close(format); }
};
using FormatPointer = std::unique_ptr<UDateFormat, FormatCloser>;

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { icu()->ucal_close(calendar); }
};

// The identifier of the zone a time zone's identifier gives (a custom one
// such as "GMT+5" in its normal form, an unknown one as "Etc/Unknown"), or
// of the system's zone for "".
std::string zoneIdentifier(const IcuFunctions& f, const std::string& zone) {
    if (zone.empty())
        return utf8FromIcu(f, icuWritten([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
                               return f.ucal_getDefaultTimeZone(buffer, capacity, status);
                           }));
    const std::u16string id = icuText(f, zone);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCalendar, CalendarCloser> calendar(
        f.ucal_open(id.data(), static_cast<int32_t>(id.size()), nullptr, UCAL_GREGORIAN, &status));
    if (U_FAILURE(status) || !calendar) return UCAL_UNKNOWN_ZONE_ID;
    return utf8FromIcu(f, icuWritten([&](UChar* buffer, int32_t capacity, UErrorCode* s) {
                           return f.ucal_getTimeZoneID(calendar.get(), buffer, capacity, s);
                       }));
}

}  // namespace

struct DateFormatter::Impl {
    std::string localeId;  // "" = system
    std::string zoneId;    // "" = system local zone
    std::string explicitPattern;
    bool hasExplicitPattern = false;
    DateFormatterStyle dateStyle = DateFormatterStyle::None;
    DateFormatterStyle timeStyle = DateFormatterStyle::None;
    // Built lazily from the settings above; null when no pattern applies.
    mutable FormatPointer format;
    mutable bool dirty = true;

    // The locale's name, an explicit one in its canonical form.
    std::string localeName(const IcuFunctions& f) const {
        if (localeId.empty()) return f.uloc_getDefault();
        char name[ULOC_FULLNAME_CAPACITY + 1] = {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = f.uloc_canonicalize(localeId.c_str(), name, ULOC_FULLNAME_CAPACITY, &status);
        if (U_FAILURE(status) || n < 0 || n > ULOC_FULLNAME_CAPACITY) return {};
        return std::string(name, static_cast<std::size_t>(n));
    }

    std::string stylePattern(const IcuFunctions& f) const {
        if (dateStyle == DateFormatterStyle::None && timeStyle == DateFormatterStyle::None) return {};
        UErrorCode status = U_ZERO_ERROR;
        const std::string locale = localeName(f);
        FormatPointer styled(
            f.udat_open(icuStyle(timeStyle), icuStyle(dateStyle), locale.c_str(), nullptr, -1, nullptr, -1, &status));
        if (U_FAILURE(status) || !styled) return {};
        return utf8FromIcu(f, icuWritten([&](UChar* buffer, int32_t capacity, UErrorCode* s) {
                               return f.udat_toPattern(styled.get(), false, buffer, capacity, s);
                           }));
    }

    std::string pattern() const {
        if (hasExplicitPattern) return explicitPattern;
        const IcuFunctions* f = icu();
        return f ? stylePattern(*f) : std::string();
    }

    UDateFormat* get() const {
        if (!dirty) return format.get();
        dirty = false;
        format.reset();
        const IcuFunctions* f = icu();
        if (!f) return nullptr;
        const std::u16string p = icuText(*f, pattern());
        if (p.empty()) return nullptr;
        const std::string locale = localeName(*f);
        const std::u16string zone = icuText(*f, zoneId);
        UErrorCode status = U_ZERO_ERROR;
        FormatPointer made(f->udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(),
                                        zoneId.empty() ? nullptr : zone.data(), static_cast<int32_t>(zone.size()),
                                        p.data(), static_cast<int32_t>(p.size()), &status));
        if (U_FAILURE(status) || !made) return nullptr;
        // Strict: no invented dates ("31/Feb"), no stray blanks or digits
        // for names, but "MMM" accepts the full month name as well.
        f->udat_setLenient(made.get(), false);
        status = U_ZERO_ERROR;
        f->udat_setBooleanAttribute(made.get(), UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, true, &status);
        format = std::move(made);
        return format.get();
    }
};

DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>()) {}
DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other) : impl_(std::make_unique<Impl>()) {
    std::lock_guard lock(other.mutex_);
    impl_->localeId = other.impl_->localeId;
    impl_->zoneId = other.impl_->zoneId;
    impl_->explicitPattern = other.impl_->explicitPattern;
    impl_->hasExplicitPattern = other.impl_->hasExplicitPattern;
    impl_->dateStyle = other.impl_->dateStyle;
    impl_->timeStyle = other.impl_->timeStyle;
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) {
        DateFormatter copy(other);
        std::lock_guard lock(mutex_);
        impl_ = std::move(copy.impl_);
    }
    return *this;
}

void DateFormatter::setDateFormat(const std::string& pattern) {
    std::lock_guard lock(mutex_);
    impl_->explicitPattern = pattern;
    impl_->hasExplicitPattern = true;
    impl_->dirty = true;
}

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(mutex_);
    return impl_->pattern();
}

DateFormatterStyle DateFormatter::dateStyle() const {
    std::lock_guard lock(mutex_);
    return impl_->dateStyle;
}

void DateFormatter::setDateStyle(DateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    impl_->dateStyle = style;
    impl_->hasExplicitPattern = false;
    impl_->dirty = true;
}

DateFormatterStyle DateFormatter::timeStyle() const {
    std::lock_guard lock(mutex_);
    return impl_->timeStyle;
}

void DateFormatter::setTimeStyle(DateFormatterStyle style) {
    std::lock_guard lock(mutex_);
    impl_->timeStyle = style;
    impl_->hasExplicitPattern = false;
    impl_->dirty = true;
}

void DateFormatter::setLocale(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    impl_->localeId = identifier;
    impl_->dirty = true;
}

std::string DateFormatter::locale() const {
    std::lock_guard lock(mutex_);
    const IcuFunctions* f = icu();
    return f ? impl_->localeName(*f) : impl_->localeId;
}

bool DateFormatter::setTimeZone(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    if (!identifier.empty()) {
        const IcuFunctions* f = icu();
        if (!f || zoneIdentifier(*f, identifier) == UCAL_UNKNOWN_ZONE_ID) return false;
    }
    impl_->zoneId = identifier;
    impl_->dirty = true;
    return true;
}

std::string DateFormatter::timeZone() const {
    std::lock_guard lock(mutex_);
    const IcuFunctions* f = icu();
    return f ? zoneIdentifier(*f, impl_->zoneId) : impl_->zoneId;
}

std::string DateFormatter::stringFromDate(Date date) const {
    std::lock_guard lock(mutex_);
    UDateFormat* format = impl_->get();
    const double t = date.timeIntervalSince1970();
    if (!format || !std::isfinite(t)) return {};
    const IcuFunctions& f = *icu();
    return utf8FromIcu(f, icuWritten([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
                           return f.udat_format(format, static_cast<UDate>(t * 1000.0), buffer, capacity, nullptr,
                                                status);
                       }));
}

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const {
    std::lock_guard lock(mutex_);
    UDateFormat* format = impl_->get();
    if (!format) return std::nullopt;
    const IcuFunctions& f = *icu();
    const std::u16string s = icuText(f, text);
    int32_t end = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UDate d = f.udat_parse(format, s.data(), static_cast<int32_t>(s.size()), &end, &status);
    if (U_FAILURE(status) || end == 0 || static_cast<std::size_t>(end) != s.size()) return std::nullopt;
    return Date(d / 1000.0);
}

std::vector<std::string> DateFormatter::monthSymbols() const {
    std::lock_guard lock(mutex_);
    const IcuFunctions* f = icu();
    if (!f) return {};
    // The names come with a format of the locale.
    const std::string locale = impl_->localeName(*f);
    static constexpr UChar kMonth[] = u"MMMM";
    UErrorCode status = U_ZERO_ERROR;
    FormatPointer format(f->udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), nullptr, -1, kMonth, -1, &status));
    if (U_FAILURE(status) || !format) return {};
    const int32_t n = f->udat_countSymbols(format.get(), UDAT_MONTHS);
    std::vector<std::string> out;
    out.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (int32_t i = 0; i < n; ++i)
        out.push_back(utf8FromIcu(*f, icuWritten([&](UChar* buffer, int32_t capacity, UErrorCode* s) {
            return f->udat_getSymbols(format.get(), UDAT_MONTHS, i, buffer, capacity, s);
        })));
    return out;
}

}  // namespace base

namespace base {

namespace {
DateFormatterStyle styleFromInteger(long long value) {
    switch (value) {
    case 1: return DateFormatterStyle::Short;
    case 2: return DateFormatterStyle::Medium;
    case 3: return DateFormatterStyle::Long;
    case 4: return DateFormatterStyle::Full;
    default: return DateFormatterStyle::None;
    }
}
}  // namespace

void DateFormatter::encodeWithCoder(KeyedArchiver& coder) const {
    std::lock_guard lock(mutex_);
    if (impl_->hasExplicitPattern) coder.encodeString(impl_->explicitPattern, "NSDateFormatter.dateFormat");
    coder.encodeInteger(static_cast<long long>(impl_->dateStyle), "NSDateFormatter.dateStyle");
    coder.encodeInteger(static_cast<long long>(impl_->timeStyle), "NSDateFormatter.timeStyle");
    coder.encodeString(impl_->localeId, "NSDateFormatter.locale");
    coder.encodeString(impl_->zoneId, "NSDateFormatter.timeZone");
}

std::shared_ptr<Coding> DateFormatter::initWithCoder(KeyedUnarchiver& coder) {
    setDateStyle(styleFromInteger(coder.decodeInteger("NSDateFormatter.dateStyle")));
    setTimeStyle(styleFromInteger(coder.decodeInteger("NSDateFormatter.timeStyle")));
    setLocale(coder.decodeString("NSDateFormatter.locale"));
    setTimeZone(coder.decodeString("NSDateFormatter.timeZone"));
    if (coder.containsValueForKey("NSDateFormatter.dateFormat"))
        setDateFormat(coder.decodeString("NSDateFormatter.dateFormat"));
    return nullptr;
}

}  // namespace base
