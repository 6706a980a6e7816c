#include "platform/base/Digest.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/base/Strings.h"

namespace base {

namespace {

std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t littleEndianWord(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint32_t bigEndianWord(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// A block's working words are added into the chaining state, word by word
// (modulo 2^32).
template <std::size_t N>
void addWords(std::array<std::uint32_t, N>& state, const std::array<std::uint32_t, N>& words) {
    for (std::size_t i = 0; i < N; ++i) state[i] += words[i];
}

// MD5's compression of one 64-byte block, RFC 1321 section 3.4: four rounds
// of sixteen steps, each with its function of b, c and d (F, G, H, I), its
// message word, its constant T[i] = floor(2^32 * |sin(i + 1)|) and its shift.
struct Md5Rounds {
    static constexpr bool kBigEndian = false;
    static constexpr std::size_t kWords = 4;
    std::array<std::uint32_t, kWords> state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};  // section 3.3

    void compress(const unsigned char* block) {
        static constexpr std::uint32_t kT[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i) x[i] = littleEndianWord(block + 4 * i);
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        for (int i = 0; i < 64; ++i) {
            const int round = i / 16;
            std::uint32_t f;
            int k;
            switch (round) {
            case 0: f = (b & c) | (~b & d), k = i; break;                 // F, round 1
            case 1: f = (b & d) | (c & ~d), k = (5 * i + 1) % 16; break;  // G, round 2
            case 2: f = b ^ c ^ d, k = (3 * i + 5) % 16; break;           // H, round 3
            default: f = c ^ (b | ~d), k = (7 * i) % 16; break;           // I, round 4
            }
            const std::uint32_t next = b + rotateLeft(a + f + x[k] + kT[i], kShift[round][i % 4]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        addWords(state, {a, b, c, d});
    }
};

// SHA-1's compression of one 64-byte block, FIPS 180-4 section 6.1.2: the
// message schedule of eighty words, then eighty steps with Ch, Parity and
// Maj (section 4.1.1) and the constants of section 4.2.1.
struct Sha1Rounds {
    static constexpr bool kBigEndian = true;
    static constexpr std::size_t kWords = 5;
    std::array<std::uint32_t, kWords> state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                            0xc3d2e1f0};  // section 5.3.1

    void compress(const unsigned char* block) {
        std::uint32_t w[80];
        for (int t = 0; t < 16; ++t) w[t] = bigEndianWord(block + 4 * t);
        for (int t = 16; t < 80; ++t) w[t] = rotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        for (int t = 0; t < 80; ++t) {
            std::uint32_t f, k;
            if (t < 20) f = (b & c) ^ (~b & d), k = 0x5a827999;
            else if (t < 40) f = b ^ c ^ d, k = 0x6ed9eba1;
            else if (t < 60) f = (b & c) ^ (b & d) ^ (c & d), k = 0x8f1bbcdc;
            else f = b ^ c ^ d, k = 0xca62c1d6;
            const std::uint32_t next = rotateLeft(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = rotateLeft(b, 30);
            b = a;
            a = next;
        }
        addWords(state, {a, b, c, d, e});
    }
};

// Both digests read the message in 64-byte blocks and end it alike (RFC
// 1321 sections 3.1 and 3.2, FIPS 180-4 section 5.1.1): a 1 bit, zeros up
// to 56 bytes into the last block, and the message's length in bits as 64
// bits, little-endian for MD5 and big-endian for SHA-1, as is the digest.
template <class Rounds>
class Hasher {
public:
    static constexpr std::size_t kBlock = 64;

    void add(const unsigned char* bytes, std::size_t n) {
        if (n == 0) return;
        length_ += n;
        if (held_ > 0) {
            const std::size_t take = std::min(n, kBlock - held_);
            std::memcpy(block_ + held_, bytes, take);
            held_ += take;
            bytes += take;
            n -= take;
            if (held_ < kBlock) return;
            rounds_.compress(block_);
            held_ = 0;
        }
        for (; n >= kBlock; bytes += kBlock, n -= kBlock) rounds_.compress(bytes);
        if (n > 0) std::memcpy(block_, bytes, n);
        held_ = n;
    }
    void add(const Data& bytes) { add(bytes.data(), bytes.size()); }

    Data finish() {
        const std::uint64_t bits = length_ * 8;
        static constexpr unsigned char kPad[kBlock] = {0x80};
        add(kPad, held_ < 56 ? 56 - held_ : kBlock + 56 - held_);
        unsigned char size[8];
        for (int i = 0; i < 8; ++i) size[Rounds::kBigEndian ? 7 - i : i] = static_cast<unsigned char>(bits >> (8 * i));
        add(size, sizeof size);
        Data out;
        out.reserve(4 * Rounds::kWords);
        for (std::uint32_t word : rounds_.state)
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<std::uint8_t>(word >> (8 * (Rounds::kBigEndian ? 3 - i : i))));
        return out;
    }

private:
    Rounds rounds_;
    unsigned char block_[kBlock] = {};
    std::size_t held_ = 0;
    std::uint64_t length_ = 0;
};

template <class Rounds>
Data digestOf(const Data& bytes) {
    Hasher<Rounds> h;
    h.add(bytes);
    return h.finish();
}

Data bytesOf(std::string_view s) { return Data(s.begin(), s.end()); }

// Fills buf with random bytes from the kernel's cryptographic generator;
// falls back to the standard library's random device should the call be
// refused.
void randomBytes(unsigned char* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(buf + got, n - got, 0);
        if (r > 0) got += static_cast<std::size_t>(r);
        else if (r < 0 && errno != EINTR) break;
    }
    if (got == n) return;
    std::random_device rd;
    for (; got < n; ++got) buf[got] = static_cast<unsigned char>(rd());
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

Data md5(const Data& bytes) { return digestOf<Md5Rounds>(bytes); }
std::string md5Hex(const Data& bytes) { return hexString(md5(bytes)); }
std::string md5Hex(std::string_view text) { return md5Hex(bytesOf(text)); }
Data sha1(const Data& bytes) { return digestOf<Sha1Rounds>(bytes); }

// RFC 2104 section 2: a key longer than the block is hashed first; the key,
// padded with zeros to the block, is XORed with 0x36 for the inner hash of
// the message and with 0x5c for the outer hash of the inner one.
Data hmacSha1(const Data& key, const Data& message) {
    constexpr std::size_t kBlock = Hasher<Sha1Rounds>::kBlock;
    const Data shortKey = key.size() > kBlock ? sha1(key) : key;
    unsigned char inner[kBlock] = {}, outer[kBlock] = {};
    if (!shortKey.empty()) {
        std::memcpy(inner, shortKey.data(), shortKey.size());
        std::memcpy(outer, shortKey.data(), shortKey.size());
    }
    for (std::size_t i = 0; i < kBlock; ++i) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5c;
    }
    Hasher<Sha1Rounds> in;
    in.add(inner, kBlock);
    in.add(message);
    Hasher<Sha1Rounds> out;
    out.add(outer, kBlock);
    out.add(in.finish());
    return out.finish();
}

Data hmacSha1(std::string_view key, std::string_view message) { return hmacSha1(bytesOf(key), bytesOf(message)); }

std::string hexString(const Data& bytes) {
    const char* hex = kLowerHexDigits;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::string base64Encode(const Data& bytes, bool lineBreaks) {
    std::string plain;
    plain.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        plain.push_back(kAlphabet[(v >> 18) & 63]);
        plain.push_back(kAlphabet[(v >> 12) & 63]);
        plain.push_back(kAlphabet[(v >> 6) & 63]);
        plain.push_back(kAlphabet[v & 63]);
    }
    if (i < bytes.size()) {
        std::uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        plain.push_back(kAlphabet[(v >> 18) & 63]);
        plain.push_back(kAlphabet[(v >> 12) & 63]);
        plain.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        plain.push_back('=');
    }
    if (!lineBreaks) return plain;
    std::string out;
    out.reserve(plain.size() + plain.size() / 72 * 2);
    for (std::size_t k = 0; k < plain.size(); k += 72) {
        if (k) out += "\r\n";
        out.append(plain, k, 72);
    }
    return out;
}

std::string base64Encode(std::string_view text, bool lineBreaks) { return base64Encode(bytesOf(text), lineBreaks); }

std::optional<Data> base64Decode(std::string_view text) {
    Data out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding) return std::nullopt;  // data after padding
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else return std::nullopt;
        ++symbols;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A single symbol left over cannot hold a byte; more than two '=' is wrong.
    if (symbols % 4 == 1 || padding > 2 || (padding && (symbols + padding) % 4 != 0)) return std::nullopt;
    return out;
}

std::string uuidString() {
    unsigned char b[16];
    randomBytes(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::uint32_t random32() {
    unsigned char b[4];
    randomBytes(b, sizeof b);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace base
