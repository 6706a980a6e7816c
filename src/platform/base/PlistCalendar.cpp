#include "platform/base/PlistCalendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Strings.h"

namespace base::plist {

double saneDate(double secondsSince2001) {
    if (std::isnan(secondsSince2001)) return 0;
    return std::clamp(secondsSince2001, -kFarthestDate, kFarthestDate);
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

// A date as XML property lists write it ("2001-01-01T00:00:00Z"), to the
// whole second (rounded down).
std::string isoDate(double secondsSince2001) {
    const auto whole = static_cast<long long>(std::floor(saneDate(secondsSince2001)));
    long long days = whole / 86400, rest = whole % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days + kDays1970To2001, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", y, m, d, rest / 3600, rest / 60 % 60,
                  rest % 60);
    return buf;
}

// Takes the blanks around text away and its sign off its front; true when
// the sign was "-".
bool takeSignedText(std::string_view& text) {
    text = trimLeft(text, " \t\r\n");
    text = trimRight(text, " \t\r\n");
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return negative;
}

// The seconds since 2001 of such a date, blanks around it allowed.
std::optional<double> parseIsoDate(std::string_view text) {
    const bool negative = takeSignedText(text);
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 7 || text.size() != dash + 16) return std::nullopt;
    long long year = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!isASCIIDigit(text[i])) return std::nullopt;
        year = year * 10 + (text[i] - '0');
    }
    auto two = [&](std::size_t at, int& v) {
        if (!isASCIIDigit(text[at]) || !isASCIIDigit(text[at + 1])) return false;
        v = (text[at] - '0') * 10 + (text[at + 1] - '0');
        return true;
    };
    int mo = 0, da = 0, h = 0, mi = 0, se = 0;
    const std::string_view rest = text.substr(dash);
    if (rest[0] != '-' || rest[3] != '-' || rest[6] != 'T' || rest[9] != ':' || rest[12] != ':' || rest[15] != 'Z')
        return std::nullopt;
    if (!two(dash + 1, mo) || !two(dash + 4, da) || !two(dash + 7, h) || !two(dash + 10, mi) || !two(dash + 13, se))
        return std::nullopt;
    if (mo < 1 || mo > 12 || da < 1 || da > 31 || h > 23 || mi > 59 || se > 60) return std::nullopt;
    const long long days =
        daysFromCivil(negative ? -year : year, static_cast<unsigned>(mo), static_cast<unsigned>(da)) - kDays1970To2001;
    return static_cast<double>(days * 86400 + h * 3600 + mi * 60 + se);
}

}  // namespace base::plist
