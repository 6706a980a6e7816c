#include "sharing/json/VXJsonParser.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/base/Format.h"

std::optional<VXJsonValue> VXJsonParser::fragmentWithString(std::optional<std::string_view> text) {
    clearErrorTrace();
    if (!text) {
        addErrorWithCode(VXJsonErrorCode::NoInput, "Input was 'nil'");
        return std::nullopt;
    }
    depth_ = 0;
    depthLimit_ = maxDepth();
    c_ = reinterpret_cast<const unsigned char*>(text->data());
    end_ = c_ + text->size();
    VXJsonArena* arena = VXJsonArena::create(keep_.get(), text->size());
    arena_ = arena;
    keyTable_.fill(nullptr);
    std::optional<VXJsonValue> value = scanValue();
    // The document holds a reference to the region when it points into it.
    if (value && value->v_.inRegion()) arena->retain();
    if (value) {
        skipWhitespace();
        if (c_ != end_) {
            addErrorWithCode(VXJsonErrorCode::TrailingGarbage, "Garbage after JSON");
            value.reset();
        }
    }
    c_ = end_ = nullptr;
    reset();
    // From here the document alone keeps the region.
    arena->finish();
    return value;
}

std::optional<VXJsonValue> VXJsonParser::objectWithString(std::optional<std::string_view> text) {
    std::optional<VXJsonValue> value = fragmentWithString(text);
    if (value && !value->isContainer()) {
        addErrorWithCode(VXJsonErrorCode::Fragment, "Valid fragment, but not JSON");
        return std::nullopt;
    }
    return value;
}

void VXJsonParser::reset() {
    frames_.clear();
    values_.clear();
    keys_.clear();
    arena_ = nullptr;
}

VXJsonParser::ValueStack::~ValueStack() { release(); }

void VXJsonParser::ValueStack::release() noexcept {
    if (block_) VXJsonArena::giveBack(block_, keep_);
    else VXJsonArena::releaseMemory(data_, capacity_ * sizeof(VXJsonValue));
    block_ = nullptr;
    data_ = nullptr;
    size_ = capacity_ = 0;
}

void VXJsonParser::ValueStack::grow() {
    // A large stack takes a block kept from earlier documents, the largest
    // there is, and gives its old one back to them.
    const std::size_t capacity = capacity_ ? capacity_ * 2 : 256;
    VXJsonArena::Block* block = nullptr;
    VXJsonValue* data;
    std::size_t newCapacity = capacity;
    if (capacity * sizeof(VXJsonValue) < VXJsonArena::smallestMappedBlock) {
        data = static_cast<VXJsonValue*>(VXJsonArena::acquireMemory(capacity * sizeof(VXJsonValue)));
    } else {
        block = VXJsonArena::takeBlock(sizeof(VXJsonListHeader) + capacity * sizeof(VXJsonValue), keep_);
        data = reinterpret_cast<VXJsonValue*>(reinterpret_cast<char*>(block + 1) + sizeof(VXJsonListHeader));
        newCapacity = (block->size - sizeof(VXJsonListHeader)) / sizeof(VXJsonValue);
    }
    const std::size_t size = size_;
    if (size) std::memcpy(static_cast<void*>(data), static_cast<const void*>(data_), size * sizeof(VXJsonValue));
    release();
    block_ = block;
    data_ = data;
    size_ = size;
    capacity_ = newCapacity;
}

VXJsonArena::Block* VXJsonParser::ValueStack::handOver() {
    VXJsonArena::Block* block = block_;
    block_ = nullptr;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return block;
}

bool VXJsonParser::enterContainer() {
    ++depth_;
    if (depthLimit_ != 0 && depth_ > depthLimit_) {
        addErrorWithCode(VXJsonErrorCode::Depth, "Nested too deep");
        return false;
    }
    return true;
}

void VXJsonParser::failElements(std::size_t count) {
    for (std::size_t i = count; i-- > 0;) {
        if (frames_[i].isObject) {
            // The key being read: the last one of this object, which comes
            // right before the first key of the container inside it.
            const std::size_t k = i + 1 < frames_.size() ? frames_[i + 1].firstKey - 1 : keys_.size() - 1;
            const VXJsonKey::Header* key = keys_[k];
            addErrorWithCode(VXJsonErrorCode::Parse,
                             base::format("Object value expected for key: %@",
                                          std::string(reinterpret_cast<const char*>(key + 1), key->size)));
        } else {
            addErrorWithCode(VXJsonErrorCode::Parse, "Expected value while parsing array");
        }
    }
}

void VXJsonParser::FrameStack::grow() {
    const std::size_t size = this->size();
    const std::size_t capacity = size ? size * 2 : 64;
    auto* data = static_cast<Frame*>(::operator new(capacity * sizeof(Frame)));
    if (size) std::memcpy(static_cast<void*>(data), static_cast<const void*>(data_), size * sizeof(Frame));
    ::operator delete(data_);
    data_ = data;
    top_ = data + size;
    end_ = data + capacity;
}

namespace {

// Moves `n` values byte for byte; the few of a small container without a
// call.
inline void moveValues(VXJsonValue* to, const VXJsonValue* from, std::size_t n) {
    auto* out = reinterpret_cast<unsigned char*>(to);
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    switch (n) {
    case 1: std::memcpy(out, in, sizeof(VXJsonValue)); break;
    case 2: std::memcpy(out, in, 2 * sizeof(VXJsonValue)); break;
    case 3: std::memcpy(out, in, 3 * sizeof(VXJsonValue)); break;
    case 4: std::memcpy(out, in, 4 * sizeof(VXJsonValue)); break;
    default: std::memcpy(out, in, n * sizeof(VXJsonValue)); break;
    }
}

}  // namespace

void VXJsonParser::closeArray() {
    // The frame's fields are read one by one: a read of the frame whole,
    // right after they were written one by one, would stall the store.
    const std::size_t firstValue = frames_.back().firstValue;
    frames_.drop();
    --depth_;
    const std::size_t n = values_.size() - firstValue;
    if (n == 0) {
        // An empty array takes nothing from the region.
        values_.emplace_back(VXJsonArray());
        return;
    }
    if (firstValue == 0 && values_.block() && n * 2 >= values_.capacity()) {
        // An array of every value on the stack, filling most of it: the
        // region takes over the stack's block, the elements staying where
        // they are, behind the header's room before them.
        VXJsonArena::Block* block = values_.handOver();
        auto* header = reinterpret_cast<VXJsonListHeader*>(block + 1);
        header->arena = arena_;
        header->index = nullptr;
        arena_->adopt(block, sizeof(VXJsonListHeader) + n * sizeof(VXJsonValue));
        values_.emplace_back(VXJsonValue::InRegion{}, reinterpret_cast<VXJsonValue*>(header + 1), n);
        return;
    }
    // Laid out in the region at its final size: the header, then the
    // elements, which take over the values' bytes.
    auto* header = static_cast<VXJsonListHeader*>(
        arena_->allocate(sizeof(VXJsonListHeader) + n * sizeof(VXJsonValue), alignof(VXJsonListHeader)));
    header->arena = arena_;
    header->index = nullptr;
    auto* elements = reinterpret_cast<VXJsonValue*>(header + 1);
    moveValues(elements, values_.data() + firstValue, n);
    values_.dropMoved(firstValue);
    values_.emplace_back(VXJsonValue::InRegion{}, elements, n);
}

void VXJsonParser::closeObject() {
    const std::size_t firstValue = frames_.back().firstValue;
    const std::size_t firstKey = frames_.back().firstKey;
    frames_.drop();
    --depth_;
    std::size_t n = values_.size() - firstValue;
    std::uint32_t* index = nullptr;
    if (n > 1) {
        // Two keys, the commonest case, are compared here.
        if (n == 2) {
            if (sameKey(keys_[firstKey], keys_[firstKey + 1])) dedupeSmallObject(firstValue, firstKey);
        } else if (n < VXJsonObject::indexThreshold) {
            dedupeSmallObject(firstValue, firstKey);
        } else {
            index = dedupeKeys(firstValue, firstKey);
        }
        n = values_.size() - firstValue;
    } else if (n == 0) {
        // An empty object takes nothing from the region.
        values_.emplace_back(VXJsonObject());
        return;
    }
    // Laid out in the region at its final size: the header, then the items.
    auto* header = static_cast<VXJsonListHeader*>(
        arena_->allocate(sizeof(VXJsonListHeader) + n * sizeof(VXJsonObject::Item), alignof(VXJsonListHeader)));
    header->arena = arena_;
    header->index = index;
    auto* items = reinterpret_cast<VXJsonObject::Item*>(header + 1);
    // Each key and value is made in its place in the item, the value taking
    // over the stack's bytes.
    const VXJsonKey::Header* const* keys = keys_.data() + firstKey;
    VXJsonValue* values = values_.data() + firstValue;
    for (std::size_t i = 0; i < n; ++i) {
        new (&items[i].first) VXJsonKey(keys[i], VXJsonKey::Shared{});
        new (&items[i].second) VXJsonValue(std::move(values[i]));
    }
    values_.dropMoved(firstValue);
    keys_.resize(firstKey);
    values_.emplace_back(VXJsonValue::InRegion{}, items, n);
}

bool VXJsonParser::sameKey(const VXJsonKey::Header* a, const VXJsonKey::Header* b) {
    return a == b || (a->size == b->size && std::memcmp(a + 1, b + 1, a->size) == 0);
}

void VXJsonParser::takeOver(VXJsonValue* values, const VXJsonKey::Header** keys, std::size_t earlier,
                            std::size_t later) {
    std::memcpy(static_cast<void*>(&values[earlier]), static_cast<const void*>(&values[later]), sizeof(VXJsonValue));
    keys[later] = nullptr;
}

bool VXJsonParser::dedupeSmallObject(std::size_t firstValue, std::size_t firstKey) {
    // Each key is compared with those before it.
    const std::size_t n = values_.size() - firstValue;
    const VXJsonKey::Header** keys = keys_.data() + firstKey;
    VXJsonValue* values = values_.data() + firstValue;
    bool dropped = false;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (keys[j] && sameKey(keys[j], keys[i])) {
                takeOver(values, keys, j, i);
                dropped = true;
                break;
            }
    if (dropped) compactItems(firstValue, firstKey);
    return dropped;
}

std::uint32_t* VXJsonParser::dedupeKeys(std::size_t firstValue, std::size_t firstKey) {
    const std::size_t n = values_.size() - firstValue;
    const VXJsonKey::Header** keys = keys_.data() + firstKey;
    VXJsonValue* values = values_.data() + firstValue;
    bool dropped = false;
    const std::size_t slots = VXJsonObject::tableSlots(n);
    auto* table =
        static_cast<std::uint32_t*>(arena_->allocate((slots + 1) * sizeof(std::uint32_t), alignof(std::uint32_t)));
    table[0] = static_cast<std::uint32_t>(slots - 1);
    auto fill = [&](std::size_t count, bool dedupe) {
        std::memset(table + 1, 0, slots * sizeof(std::uint32_t));
        const std::size_t mask = slots - 1;
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t s = VXJsonObject::hashKey(
                                     std::string_view(reinterpret_cast<const char*>(keys[i] + 1), keys[i]->size)) &
                                 mask;
                 ; s = (s + 1) & mask) {
                std::uint32_t& slot = table[1 + s];
                if (slot == 0) {
                    slot = static_cast<std::uint32_t>(i + 1);
                    break;
                }
                if (dedupe && sameKey(keys[slot - 1], keys[i])) {
                    takeOver(values, keys, slot - 1, i);
                    dropped = true;
                    break;
                }
            }
        }
    };
    fill(n, true);
    if (dropped) {
        // The items move up: the table is made again for their places.
        fill(compactItems(firstValue, firstKey), false);
    }
    return table;
}

std::size_t VXJsonParser::compactItems(std::size_t firstValue, std::size_t firstKey) {
    const std::size_t n = values_.size() - firstValue;
    const VXJsonKey::Header** keys = keys_.data() + firstKey;
    VXJsonValue* values = values_.data() + firstValue;
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!keys[i]) continue;
        if (out != i) {
            keys[out] = keys[i];
            std::memcpy(static_cast<void*>(&values[out]), static_cast<const void*>(&values[i]), sizeof(VXJsonValue));
        }
        ++out;
    }
    values_.dropMoved(firstValue + out);
    keys_.resize(firstKey + out);
    return out;
}

const VXJsonKey::Header* VXJsonParser::regionKey(std::string_view text, std::uint64_t first) {
    // Documents repeat their keys object after object: a key seen before is
    // found by a hash of its text (its first and last eight bytes and its
    // length), else its text goes into the region.
    const std::size_t size = text.size();
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t mixed = first ^ size;
    if (size > 8) {
        std::uint64_t last;
        std::memcpy(&last, chars + size - 8, sizeof last);
        mixed ^= last * 0xC2B2AE3D27D4EB4Full;
    }
    const std::size_t at = (mixed * 0x9E3779B97F4A7C15ull) >> (64 - keyTableBits);
    const VXJsonKey::Header*& slot = keyTable_[at];
    if (slot && slot->size == size && keyWords_[at] == first && (size <= 8 || std::memcmp(slot + 1, chars, size) == 0))
        return slot;
    auto* block = static_cast<VXJsonKey::Header*>(
        arena_->allocate(sizeof(VXJsonKey::Header) + size + 1, alignof(VXJsonKey::Header)));
    block->size = static_cast<std::uint32_t>(size);
    char* copy = reinterpret_cast<char*>(block + 1);
    if (size) std::memcpy(copy, chars, size);
    copy[size] = '\0';
    slot = block;
    keyWords_[at] = first;
    return block;
}

// The grammar of RFC 8259 (https://www.rfc-editor.org/rfc/rfc8259), read
// without recursion: Value stands for "value" (section 3), HaveValue for
// what follows a value inside a container, ArrayNext for the inside of an
// "array" (section 5) and ObjectNext for a "member" of an "object"
// (section 4).
std::optional<VXJsonValue> VXJsonParser::scanValue() {
    enum class State { Value, HaveValue, ArrayNext, ObjectNext };
    State state = State::Value;
    frames_.clear();
    values_.clear();
    keys_.clear();

    // The innermost open container itself failed: it adds nothing, the
    // containers around it report their element as failed.
    auto failFrame = [&]() -> std::optional<VXJsonValue> {
        failElements(frames_.size() - 1);
        return std::nullopt;
    };
    auto fail = [&]() -> std::optional<VXJsonValue> {
        failElements(frames_.size());
        return std::nullopt;
    };

    for (;;) {
        switch (state) {
        // RFC 8259, 3. Values: https://www.rfc-editor.org/rfc/rfc8259#section-3
        case State::Value: {
            skipWhitespace();
            const unsigned char ch = current();
            if (c_ < end_) ++c_;
            switch (ch) {
            case 0: addErrorWithCode(VXJsonErrorCode::EndOfInput, "Unexpected end of string"); return fail();
            case '"': {
                // The characters go into the document's region.
                std::string_view text;
                if (!scanString(text)) return fail();
                char* chars = nullptr;
                if (!text.empty()) {
                    chars = static_cast<char*>(arena_->allocate(text.size(), 1));
                    std::memcpy(chars, text.data(), text.size());
                }
                values_.emplace_back(VXJsonValue::InRegion{}, chars, text.size(), text.empty() ? nullptr : arena_);
                state = State::HaveValue;
                break;
            }
            case '+': addErrorWithCode(VXJsonErrorCode::BadNumber, "Leading + disallowed in number"); return fail();
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                --c_;
                if (!scanNumber()) return fail();
                state = State::HaveValue;
                break;
            case '[':
                if (!enterContainer()) return fail();
                frames_.push(false, values_.size(), keys_.size());
                state = State::ArrayNext;
                break;
            case '{':
                if (!enterContainer()) return fail();
                frames_.push(true, values_.size(), keys_.size());
                state = State::ObjectNext;
                break;
            case 't':
                if (!scanLiteral("rue", "Expected 'true'")) return fail();
                values_.emplace_back(true);
                state = State::HaveValue;
                break;
            case 'f':
                if (!scanLiteral("alse", "Expected 'false'")) return fail();
                values_.emplace_back(false);
                state = State::HaveValue;
                break;
            case 'n':
                if (!scanLiteral("ull", "Expected 'null'")) return fail();
                values_.emplace_back();
                state = State::HaveValue;
                break;
            default: addErrorWithCode(VXJsonErrorCode::Parse, "Unrecognised leading character"); return fail();
            }
            break;
        }
        // RFC 8259, 4. Objects and 5. Arrays (value-separator, end-array, end-object):
        // https://www.rfc-editor.org/rfc/rfc8259#section-4
        case State::HaveValue: {
            if (frames_.empty()) return std::move(values_.back());
            const bool isObject = frames_.back().isObject;
            skipWhitespace();
            if (current() == ',') {
                ++c_;
                skipWhitespace();
                if (isObject && current() == '}') {
                    addErrorWithCode(VXJsonErrorCode::TrailingComma, "Trailing comma disallowed in object");
                    return failFrame();
                }
                if (!isObject && current() == ']') {
                    addErrorWithCode(VXJsonErrorCode::TrailingComma, "Trailing comma disallowed in array");
                    return failFrame();
                }
            }
            state = isObject ? State::ObjectNext : State::ArrayNext;
            break;
        }
        // RFC 8259, 5. Arrays: https://www.rfc-editor.org/rfc/rfc8259#section-5
        case State::ArrayNext:
            if (current() == 0) {
                addErrorWithCode(VXJsonErrorCode::EndOfInput, "End of input while parsing array");
                return failFrame();
            }
            skipWhitespace();
            if (current() == ']') {
                ++c_;
                closeArray();
                state = State::HaveValue;
            } else {
                state = State::Value;
            }
            break;
        // RFC 8259, 4. Objects (member = string name-separator value): https://www.rfc-editor.org/rfc/rfc8259#section-4
        case State::ObjectNext: {
            if (current() == 0) {
                addErrorWithCode(VXJsonErrorCode::EndOfInput, "End of input while parsing object");
                return failFrame();
            }
            skipWhitespace();
            if (current() == '}') {
                ++c_;
                closeObject();
                state = State::HaveValue;
                break;
            }
            const VXJsonKey::Header* key = nullptr;
            if (current() == '"') {
                ++c_;
                key = scanKey();
                if (key) keys_.push_back(key);
            }
            if (!key) {
                addErrorWithCode(VXJsonErrorCode::Parse, "Object key string expected");
                return failFrame();
            }
            skipWhitespace();
            if (current() != ':') {
                addErrorWithCode(VXJsonErrorCode::Parse, "Expected ':' separating key and value");
                return failFrame();
            }
            ++c_;
            state = State::Value;
            break;
        }
        }
    }
}
