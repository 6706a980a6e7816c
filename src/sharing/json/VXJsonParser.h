#pragma once
// The JSON parser: UTF-8 text in, VXJsonValue out. Nesting is tracked on a
// heap stack of its own, so however deep the input nests (with maxDepth 0,
// no limit at all) the machine stack stays flat.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sharing/json/VXJsonBase.h"
#include "sharing/json/VXJsonValue.h"

// What a parser offers its users.
class VXJsonParserProtocol {
public:
    virtual ~VXJsonParserProtocol() = default;
    // The array or object the text holds; nullopt on failure, with the
    // reasons in the error trace.
    virtual std::optional<VXJsonValue> objectWithString(std::optional<std::string_view> text) = 0;
};

class VXJsonParser : public VXJsonBase, public VXJsonParserProtocol {
public:
    // Any one JSON value, a bare number, string, true, false or null too.
    // nullopt for no text (error 12) or malformed text.
    std::optional<VXJsonValue> fragmentWithString(std::optional<std::string_view> text);
    // Only an array or an object; another value is error 4.
    std::optional<VXJsonValue> objectWithString(std::optional<std::string_view> text) override;

private:
    // An open array or object: where its values (and, for an object, its
    // keys) start on the parser's stacks.
    struct Frame {
        bool isObject = false;
        std::size_t firstValue = 0;
        std::size_t firstKey = 0;
    };

    unsigned char current() const { return c_ < end_ ? *c_ : 0; }
    // RFC 8259, 2. JSON Grammar (ws): https://www.rfc-editor.org/rfc/rfc8259#section-2
    void skipWhitespace() {
        // Blank, tab, line feed, vertical tab, form feed, carriage return;
        // every one of them is a blank or below, and the next character
        // mostly is not.
        if (c_<end_&& * c_> ' ') return;
        while (c_ < end_ && (*c_ == ' ' || (*c_ >= '\t' && *c_ <= '\r'))) ++c_;
    }
    std::optional<VXJsonValue> scanValue();
    bool enterContainer();
    // A string's text after its opening quote: in the input itself when it
    // holds no escape, else in scratch_.
    bool scanString(std::string_view& text);
    bool scanRestOfString(std::string& out);
    bool scanUnicodeChar(unsigned& codePoint);
    bool scanHexQuad(unsigned& value);
    bool scanNumber();
    bool scanLiteral(std::string_view rest, const char* error);
    // Each builds the innermost open array or object from the stacks, at
    // its final size.
    void closeArray();
    void closeObject();
    // Unwinds after a value of the open container `count` - 1 failed: each
    // of the first `count` open containers adds its own error, innermost
    // first.
    void failElements(std::size_t count);
    void reset();
    // A key after its opening quote, in the document's region (regionKey);
    // null when it is malformed.
    const VXJsonKey::Header* scanKey();
    // The key's text in the document's region, once for the document;
    // `first` holds its first eight bytes, the first at the lowest (zeros
    // after the end of a shorter key).
    const VXJsonKey::Header* regionKey(std::string_view text, std::uint64_t first);
    // Drops the later of two items with the same key from the open object's
    // stacks (from `first` on), its value taking the earlier one's place,
    // and makes the key table of this large object in the region.
    std::uint32_t* dedupeKeys(std::size_t firstValue, std::size_t firstKey);
    // The same for a small object (no table); whether any item was dropped.
    bool dedupeSmallObject(std::size_t firstValue, std::size_t firstKey);
    // The same key: mostly the same block of the region, else the same text.
    static bool sameKey(const VXJsonKey::Header* a, const VXJsonKey::Header* b);
    // The later of two items with the same key gives its value to the
    // earlier one, in its place, and is marked dropped (its key null); the
    // values lie in the region or need no freeing, so their bytes are simply
    // dropped.
    static void takeOver(VXJsonValue* values, const VXJsonKey::Header** keys, std::size_t earlier, std::size_t later);
    // Closes up the items dropped as duplicates (their keys null) from
    // `firstValue` and `firstKey` on; how many are kept.
    std::size_t compactItems(std::size_t firstValue, std::size_t firstKey);

    // The blocks this parser keeps for its next documents (VXJsonArena.h),
    // given up when the parser goes.
    class Keep {
    public:
        Keep() : keep_(VXJsonArena::newKeep()) {}
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;
        ~Keep() { VXJsonArena::closeKeep(keep_); }
        VXJsonArena::Keep* get() const { return keep_; }

    private:
        VXJsonArena::Keep* keep_;
    };

    // The open containers, innermost last: raw room that the parser keeps
    // between documents and that grows (rarely) by doubling, so that opening
    // a container is three stores.
    class FrameStack {
    public:
        FrameStack() = default;
        FrameStack(const FrameStack&) = delete;
        FrameStack& operator=(const FrameStack&) = delete;
        ~FrameStack() { ::operator delete(data_); }

        bool empty() const { return top_ == data_; }
        std::size_t size() const { return static_cast<std::size_t>(top_ - data_); }
        const Frame& back() const { return top_[-1]; }
        const Frame& operator[](std::size_t i) const { return data_[i]; }
        void push(bool isObject, std::size_t firstValue, std::size_t firstKey) {
            if (top_ == end_) grow();
            top_->isObject = isObject;
            top_->firstValue = firstValue;
            top_->firstKey = firstKey;
            ++top_;
        }
        void drop() { --top_; }
        void clear() { top_ = data_; }

    private:
        void grow();
        Frame* data_ = nullptr;
        Frame* top_ = nullptr;
        Frame* end_ = nullptr;
    };

    // The values of the open containers, innermost last. Values move in
    // and out of it byte for byte (see VXJsonValue::Storage), so a closing
    // container takes its elements with one copy of memory. A large stack
    // lies in a block like a region's, after room for a list's header, so
    // that an array of all its values may stay where it was read.
    class ValueStack {
    public:
        explicit ValueStack(VXJsonArena::Keep* keep) : keep_(keep) {}
        ValueStack(const ValueStack&) = delete;
        ValueStack& operator=(const ValueStack&) = delete;
        ~ValueStack();

        std::size_t size() const { return size_; }
        std::size_t capacity() const { return capacity_; }
        bool empty() const { return size_ == 0; }
        VXJsonValue& back() { return data_[size_ - 1]; }
        VXJsonValue& operator[](std::size_t i) { return data_[i]; }
        VXJsonValue* data() { return data_; }
        template <class... Args>
        VXJsonValue& emplace_back(Args&&... args) {
            if (size_ == capacity_) grow();
            return *new (data_ + size_++) VXJsonValue(std::forward<Args>(args)...);
        }
        // Forgets the values from `first` on without freeing anything: their
        // contents were taken over byte for byte, or lie in the region
        // (which is all that the parser's values ever point to).
        void dropMoved(std::size_t first) { size_ = first; }
        void clear() { size_ = 0; }
        // The block the values lie in, when the stack is large; its values
        // start after room for a list's header.
        VXJsonArena::Block* block() const { return block_; }
        // Lets the block go with the values in it: the stack is empty and
        // has no memory after.
        VXJsonArena::Block* handOver();

    private:
        void grow();
        void release() noexcept;
        VXJsonArena::Keep* keep_;
        VXJsonArena::Block* block_ = nullptr;
        VXJsonValue* data_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

    const unsigned char* c_ = nullptr;
    const unsigned char* end_ = nullptr;
    // maxDepth() of the parse under way, asked once for it.
    unsigned depthLimit_ = 0;
    // Made first and let go last: the value stack gives its block back to
    // it.
    Keep keep_;
    // The values and keys of the open containers, innermost last; kept
    // between calls, at the size the largest document needed, so that
    // parsing one document after another reuses their room.
    FrameStack frames_;
    ValueStack values_{keep_.get()};
    std::vector<const VXJsonKey::Header*> keys_;
    // The text of a string with escapes, while it is read.
    std::string scratch_;
    // The region of the document being built.
    VXJsonArena* arena_ = nullptr;
    // The keys of the document put in its region so far, by a hash of their
    // text (a later key with the same hash takes the slot), and the first
    // eight bytes of each (zeros after a shorter key's end), which tell a
    // short key without a look at its text.
    static constexpr std::size_t keyTableBits = 10;
    std::array<const VXJsonKey::Header*, std::size_t{1} << keyTableBits> keyTable_{};
    std::array<std::uint64_t, std::size_t{1} << keyTableBits> keyWords_{};
};
