// The LogDate text that stamps each logged day, and the dates read back
// from it.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "training/DataAccess.h"
#include "training/DataAccessPrivate.h"

namespace {

const char* const kWeekDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

long long dataaccess::wholeMillis(base::Date moment) { return std::llround(moment.timeIntervalSince1970() * 1000.0); }

std::string DataAccess::logDateText(base::Date date) {
    const long long total = dataaccess::wholeMillis(date);
    long long seconds = total / 1000;
    long long millis = total % 1000;
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %04d %02d %02d %02d:%02d:%02d.%03d", kWeekDays[local.tm_wday % 7],
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

namespace {
// A whole decimal number of at most maxDigits digits, nothing else.
std::optional<int> plainNumber(std::string_view field, std::size_t maxDigits) {
    if (field.empty() || field.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

}  // namespace

namespace dataaccess {

std::optional<long long> wallClockMillis(const std::string& logDate) {
    // "Tue 2026 12 08 18:58:45.123": the week day, then fixed-width fields.
    const std::size_t blank = logDate.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const std::string_view t = std::string_view(logDate).substr(blank + 1);
    if (t.size() != 23 || t[4] != ' ' || t[7] != ' ' || t[10] != ' ' || t[13] != ':' || t[16] != ':' || t[19] != '.')
        return std::nullopt;
    const auto year = plainNumber(t.substr(0, 4), 4);
    const auto month = plainNumber(t.substr(5, 2), 2);
    const auto day = plainNumber(t.substr(8, 2), 2);
    const auto hour = plainNumber(t.substr(11, 2), 2);
    const auto minute = plainNumber(t.substr(14, 2), 2);
    const auto second = plainNumber(t.substr(17, 2), 2);
    const auto millis = plainNumber(t.substr(20, 3), 3);
    if (!year || !month || !day || !hour || !minute || !second || !millis || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    const long long days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    return ((days * 24 + *hour) * 60 + *minute) * 60000LL + *second * 1000LL + *millis;
}
}  // namespace dataaccess

namespace {

// The start of a day in local time, as mktime gives it. mktime is slow (it
// searches, taking the time zone's lock again and again), and a long log
// asks for thousands of days in a row that mostly share one UTC offset: so
// the offset of the last day found is tried first, and kept when the local
// time at the guess is that day's midnight.
std::optional<std::time_t> localMidnight(int year, int month, int day) {
    thread_local long long lastOffset = 0;
    thread_local bool haveOffset = false;
    const long long utcMidnight = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400;
    if (haveOffset) {
        const std::time_t guess = static_cast<std::time_t>(utcMidnight - lastOffset);
        std::tm local{};
        if (localtime_r(&guess, &local) && local.tm_year == year - 1900 && local.tm_mon == month - 1 &&
            local.tm_mday == day && local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0)
            return guess;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // A day past the month's end (31 April) is not a date.
    if (local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
    lastOffset = utcMidnight - static_cast<long long>(t);
    haveOffset = true;
    return t;
}
}  // namespace

std::optional<base::Date> DataAccess::dateOfLogDate(const std::string& logDate) {
    // Fields split at single blanks; the second to fourth are read.
    std::string_view fields[4];
    std::size_t count = 0;
    std::size_t start = 0;
    const std::string_view text(logDate);
    while (count < 4) {
        const std::size_t blank = text.find(' ', start);
        fields[count++] = text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (count < 4) return std::nullopt;
    const auto year = plainNumber(fields[1], 4);
    const auto month = plainNumber(fields[2], 2);
    const auto day = plainNumber(fields[3], 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    const std::optional<std::time_t> t = localMidnight(*year, *month, *day);
    if (!t) return std::nullopt;
    return base::Date(static_cast<double>(*t));
}
