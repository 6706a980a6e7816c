#pragma once
// The calendar arithmetic of property-list dates: days of the proleptic
// Gregorian calendar, the ISO 8601 text XML property lists write dates in,
// and the range of dates kept.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace base::plist {

// Seconds between 1970-01-01 and 2001-01-01, the epoch property-list dates
// count from.
constexpr double kPlistEpoch = Date::kReferenceDateSince1970;

// Dates further than this from 2001 (about 31,700 years) read as the
// nearest such date, and NaN as 2001 itself.
constexpr double kFarthestDate = 1e12;

double saneDate(double secondsSince2001);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back.
long long daysFromCivil(long long y, unsigned m, unsigned d);
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d);

constexpr long long kDays1970To2001 = 11323;

// A date as XML property lists write it ("2001-01-01T00:00:00Z"), to the
// whole second (rounded down).
std::string isoDate(double secondsSince2001);

// Takes the blanks around text away and its sign off its front; true when
// the sign was "-".
bool takeSignedText(std::string_view& text);

// The seconds since 2001 of such a date, blanks around it allowed.
std::optional<double> parseIsoDate(std::string_view text);

}  // namespace base::plist
