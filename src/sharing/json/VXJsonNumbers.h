#pragma once
// Number text to and from exact decimals, with a quick path for the common
// numbers of up to 19 digits. The results are the very decimals and texts
// that base::Decimal::fromString and toString give, only made without
// wide-integer arithmetic.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Decimal.h"

// A JSON number text (already checked by the parser) as a decimal; NaN when
// it lies outside the decimal's range.
base::Decimal VXJsonDecimalFromText(std::string_view text);
// A number text taken apart by the parser as it checked it: the sign, the
// digits as a binary mantissa (meaningful while `significant`, the count of
// digits from the first non-zero one, is at most 19; beyond, it is the
// digits' value modulo 2^64, zero included), and the power of ten (the
// exponent less the digits after the point).
struct VXJsonNumberParts {
    bool negative = false;
    std::uint64_t mantissa = 0;
    long significant = 0;
    long exponent = 0;
    std::string_view text;  // the whole text, for the exact slow path
};
// The same decimal as VXJsonDecimalFromText(parts.text), written into a
// zero decimal in place.
void VXJsonDecimalFromParts(const VXJsonNumberParts& parts, base::Decimal& out);
// The decimal's first word (its exponent and the fields packed with it), as
// the platform lays them out; for constant fields the compiler folds it to
// a constant.
inline std::uint32_t VXJsonDecimalFieldsWord(const base::Decimal& d) {
    return std::bit_cast<std::array<std::uint32_t, 5>>(d)[0];
}
static_assert(offsetof(base::Decimal, mantissa) == sizeof(std::uint32_t), "the fields fill one word");
// Writes the compact decimal mantissa × 10^exponent (the mantissa not
// zero, the exponent in range) into a zero decimal in place.
inline void VXJsonSetCompactDecimal(std::uint64_t mantissa, long exponent, bool negative, base::Decimal& d) {
    // The words in use follow from the mantissa's width; the words of a
    // zero decimal are zero already.
    const unsigned length = (static_cast<unsigned>(std::bit_width(mantissa)) + 15) / 16;
    // The word of fields is put together in a register: written field by
    // field to memory and read back whole, it would stall the store.
    const std::uint32_t fields = static_cast<std::uint8_t>(exponent) * VXJsonDecimalFieldsWord({.exponent = 1}) +
                                 length * VXJsonDecimalFieldsWord({.length = 1}) +
                                 (negative ? VXJsonDecimalFieldsWord({.isNegative = 1}) : 0) +
                                 VXJsonDecimalFieldsWord({.isCompact = 1});
    std::memcpy(static_cast<void*>(&d), &fields, sizeof fields);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(d.mantissa, &mantissa, sizeof mantissa);
    } else {
        for (unsigned w = 0; w < length; ++w) {
            d.mantissa[w] = static_cast<std::uint16_t>(mantissa & 0xFFFF);
            mantissa >>= 16;
        }
    }
}
// The same as VXJsonDecimalFromParts for a whole number below 10^19, of the
// digits' value `mantissa`: the quick path of most numbers, inline.
inline void VXJsonDecimalFromWhole(std::uint64_t mantissa, bool negative, base::Decimal& d) {
    if (mantissa == 0) return;  // zero
    // No trailing zero digits: at most 18 of them, which the exponent holds.
    long exponent = 0;
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    VXJsonSetCompactDecimal(mantissa, exponent, negative, d);
}
// Appends the decimal's plain text (digits, ".", no exponent).
void VXJsonAppendDecimal(std::string& out, const base::Decimal& d);
