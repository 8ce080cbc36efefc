#include "gui/raster/inflate.h"

#include <array>
#include <cstring>
#include <memory>

namespace raster {
namespace {

constexpr int kMaxCodeBits = 15;
// Codes up to this long are found with one look into a table; longer ones, which are rare, a bit at a time.
constexpr int kFastBits = 10;
constexpr int kLiteralLengthCodes = 288;
constexpr int kDistanceCodes = 32;
constexpr int kCodeLengthCodes = 19;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthCode = 257;
constexpr int kUsedLengthCodes = 29;
constexpr int kUsedDistanceCodes = 30;
constexpr int kMostLiteralLengthCodes = 286;

constexpr uint16_t kLengthBase[kUsedLengthCodes] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[kUsedLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[kUsedDistanceCodes] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[kUsedDistanceCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
constexpr uint8_t kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr int kRepeatPrevious = 16;
constexpr int kRepeatZeroShort = 17;
constexpr int kRepeatZeroLong = 18;  // The last code: a long run of zeros.

// The widths of a block's fields, and what each repeat code adds to its count (RFC 1951, 3.2.3 and 3.2.7).
constexpr int kBlockHeaderBits = 3;
constexpr int kLiteralCountBits = 5;
constexpr int kDistanceCountBits = 5;
constexpr int kCodeLengthCountBits = 4;
constexpr int kCodeLengthBits = 3;
struct RepeatCode {
    int countBits;
    uint32_t fewest;
};
constexpr RepeatCode kRepeatPreviousCode = {2, 3};
constexpr RepeatCode kRepeatZeroShortCode = {3, 3};
constexpr RepeatCode kRepeatZeroLongCode = {7, 11};
// A length code with its extra bits and a distance code with its own.
constexpr int kMostBitsOfAMatch = 48;
constexpr int kBitsPerByte = 8;

// The bits of the stream, lowest first, with up to 64 of them at hand.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_{bytes} {}

    // Tops the buffer up to at least 56 bits while the stream lasts. Bits above the count are the stream's next ones
    // already, so loading them again changes nothing.
    void Refill() {
        if (count_ < kBufferBits && position_ + sizeof(uint64_t) <= bytes_.size()) {
            uint64_t next;
            std::memcpy(&next, bytes_.data() + position_, sizeof next);
            bits_ |= next << count_;
            // Whole bytes were added up to the buffer's last full byte, so the count is now 56 to 63.
            position_ += (kBufferBits - 1 - count_) / kBitsPerByte;
            count_ |= kBufferBits - kBitsPerByte;
            return;
        }
        while (count_ <= kBufferBits - kBitsPerByte && position_ < bytes_.size()) {
            bits_ |= uint64_t{bytes_[position_++]} << count_;
            count_ += kBitsPerByte;
        }
    }

    uint32_t Peek() const { return static_cast<uint32_t>(bits_); }
    int Count() const { return count_; }

    // False when the stream has fewer bits left.
    [[nodiscard]] bool Drop(int count) {
        if (count > count_) return false;
        bits_ >>= count;
        count_ -= count;
        return true;
    }

    // Up to 32 bits, read after a refill. False, as for Drop, when the stream ends first.
    [[nodiscard]] bool Take(int count, uint32_t& value) {
        value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << count) - 1));
        return Drop(count);
    }

    // Goes on at the next whole byte; the bytes already in the buffer go back to the stream.
    void AlignToByte() {
        bits_ = 0;
        const int wholeBytes = count_ / kBitsPerByte;
        position_ -= static_cast<size_t>(wholeBytes);
        count_ = 0;
    }

    std::span<const uint8_t> TakeBytes(size_t count) {
        if (count > bytes_.size() - position_) return {};
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

private:
    static constexpr int kBufferBits = 64;

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    uint64_t bits_ = 0;
    int count_ = 0;
};

// A canonical Huffman code. A symbol is found by the next kFastBits bits in `fast`, whose entries hold the symbol
// shifted by 4 and the code's length; 0 where the code is longer, or where no code starts with those bits.
class Huffman {
public:
    // False for lengths that give more codes than the bits allow, or too few where that is not allowed.
    bool Build(const uint8_t* lengths, int count, bool mayBeIncomplete) {
        counts_.fill(0);
        for (int symbol = 0; symbol < count; ++symbol) ++counts_[lengths[symbol]];
        counts_[0] = 0;
        int left = 1;
        int longest = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length) {
            left = (left << 1) - counts_[length];
            if (left < 0) return false;
            if (counts_[length] != 0) longest = length;
        }
        // As zlib has it: a code that leaves bit patterns unused may only be a single code of one bit, and never the
        // code of the code lengths.
        if (left > 0 && longest > 0 && (!mayBeIncomplete || longest != 1)) return false;

        std::array<uint16_t, kMaxCodeBits + 2> offsets{};
        for (int length = 1; length <= kMaxCodeBits; ++length) offsets[length + 1] = offsets[length] + counts_[length];
        std::array<uint16_t, kMaxCodeBits + 1> next{};
        uint32_t code = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length) {
            code = (code + counts_[length - 1]) << 1;
            next[length] = static_cast<uint16_t>(code);
        }
        fast_.fill(0);
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0) continue;
            symbols_[offsets[length]++] = static_cast<uint16_t>(symbol);
            const uint32_t reversed = Reverse(next[length]++, length);
            if (length > kFastBits) continue;
            const auto entry = static_cast<uint16_t>(symbol << 4 | length);
            for (uint32_t index = reversed; index < fast_.size(); index += 1u << length) fast_[index] = entry;
        }
        return true;
    }

    // The next symbol, after a refill; -1 when the bits are no code or the stream ends inside one.
    int Decode(BitReader& in) const {
        if (const uint16_t entry = fast_[in.Peek() & ((1u << kFastBits) - 1)]; entry != 0) {
            return in.Drop(entry & 0xF) ? entry >> 4 : -1;
        }
        // Canonical decoding, a bit at a time: codes of each length follow those of the length before, doubled.
        const uint32_t bits = in.Peek();
        int code = 0;
        int first = 0;
        int index = 0;
        for (int length = 1; length <= kMaxCodeBits; ++length) {
            code |= static_cast<int>(bits >> (length - 1) & 1);
            const int count = counts_[length];
            if (code - first < count) return in.Drop(length) ? symbols_[index + code - first] : -1;
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    // The stream holds a code's bits from its highest down, and the table is looked into from the lowest.
    static uint32_t Reverse(uint32_t code, int length) {
        static constexpr std::array<uint8_t, 256> kReversedBytes = [] {
            std::array<uint8_t, 256> table{};
            for (uint32_t byte = 0; byte < table.size(); ++byte) {
                for (int bit = 0; bit < 8; ++bit) table[byte] |= static_cast<uint8_t>((byte >> bit & 1) << (7 - bit));
            }
            return table;
        }();
        const uint32_t reversed16 = uint32_t{kReversedBytes[code & 0xFF]} << 8 | kReversedBytes[code >> 8 & 0xFF];
        return reversed16 >> (16 - length);
    }

    std::array<uint16_t, 1 << kFastBits> fast_;
    std::array<uint16_t, kMaxCodeBits + 1> counts_;
    std::array<uint16_t, kLiteralLengthCodes> symbols_;
};

struct FixedCodes {
    Huffman literals;
    Huffman distances;

    FixedCodes() {
        constexpr int kFirst9 = 144;
        constexpr int kFirst7 = 256;
        constexpr int kFirst8Again = 280;
        constexpr uint8_t kDistanceLength = 5;
        uint8_t lengths[kLiteralLengthCodes];
        for (int symbol = 0; symbol < kLiteralLengthCodes; ++symbol) {
            lengths[symbol] = symbol < kFirst9 ? 8 : symbol < kFirst7 ? 9 : symbol < kFirst8Again ? 7 : 8;
        }
        literals.Build(lengths, kLiteralLengthCodes, false);
        std::memset(lengths, kDistanceLength, kDistanceCodes);
        distances.Build(lengths, kDistanceCodes, false);
    }
};

class Inflater {
public:
    Inflater(std::span<const uint8_t> stream, std::span<uint8_t> output)
        : in_{stream}, begin_{output.data()}, out_{output.data()}, end_{output.data() + output.size()} {}

    bool Run() {
        for (bool last = false; !last;) {
            uint32_t header = 0;
            in_.Refill();
            if (!in_.Take(kBlockHeaderBits, header)) return false;
            last = (header & 1) != 0;
            const uint32_t kind = header >> 1;
            constexpr uint32_t kStored = 0;
            constexpr uint32_t kFixed = 1;
            constexpr uint32_t kDynamic = 2;
            bool read = false;
            if (kind == kStored) {
                read = CopyStored();
            } else if (kind == kFixed) {
                static const FixedCodes& fixed = *new FixedCodes;
                read = InflateCodes(fixed.literals, fixed.distances);
            } else if (kind == kDynamic) {
                read = ReadDynamicCodes() && InflateCodes(literals_, distances_);
            }
            if (!read) return false;
        }
        return out_ == end_;
    }

private:
    bool CopyStored() {
        in_.AlignToByte();
        const std::span<const uint8_t> lengths = in_.TakeBytes(2 * sizeof(uint16_t));
        if (lengths.empty()) return false;
        const auto length = static_cast<uint16_t>(lengths[0] | lengths[1] << 8);
        const auto complement = static_cast<uint16_t>(lengths[2] | lengths[3] << 8);
        if (length != static_cast<uint16_t>(~complement) || length > end_ - out_) return false;
        const std::span<const uint8_t> bytes = in_.TakeBytes(length);
        if (bytes.size() != length) return false;
        if (length > 0) std::memcpy(out_, bytes.data(), length);
        out_ += length;
        return true;
    }

    bool ReadDynamicCodes() {
        constexpr int kFirstDistanceCount = 1;
        constexpr int kFirstCodeLengthCount = 4;
        uint32_t literalCount = 0;
        uint32_t distanceCount = 0;
        uint32_t codeLengthCount = 0;
        in_.Refill();
        if (!in_.Take(kLiteralCountBits, literalCount) || !in_.Take(kDistanceCountBits, distanceCount) ||
            !in_.Take(kCodeLengthCountBits, codeLengthCount)) {
            return false;
        }
        literalCount += kFirstLengthCode;
        distanceCount += kFirstDistanceCount;
        codeLengthCount += kFirstCodeLengthCount;
        if (literalCount > kMostLiteralLengthCodes || distanceCount > kUsedDistanceCodes) return false;

        uint8_t lengths[kLiteralLengthCodes + kDistanceCodes] = {};
        for (uint32_t i = 0; i < codeLengthCount; ++i) {
            uint32_t length = 0;
            in_.Refill();
            if (!in_.Take(kCodeLengthBits, length)) return false;
            lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(length);
        }
        if (!codeLengths_.Build(lengths, kCodeLengthCodes, false)) return false;

        const uint32_t total = literalCount + distanceCount;
        for (uint32_t i = 0; i < total;) {
            in_.Refill();
            const int symbol = codeLengths_.Decode(in_);
            if (symbol < 0) return false;
            if (symbol < kRepeatPrevious) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            if (symbol == kRepeatPrevious) {
                if (i == 0) return false;
                repeated = lengths[i - 1];
            }
            const RepeatCode& code = symbol == kRepeatPrevious    ? kRepeatPreviousCode
                                     : symbol == kRepeatZeroShort ? kRepeatZeroShortCode
                                                                  : kRepeatZeroLongCode;
            static_assert(kRepeatZeroLong == kCodeLengthCodes - 1);
            uint32_t times = 0;
            if (!in_.Take(code.countBits, times)) return false;
            times += code.fewest;
            if (times > total - i) return false;
            while (times-- > 0) lengths[i++] = repeated;
        }
        if (lengths[kEndOfBlock] == 0) return false;
        return literals_.Build(lengths, static_cast<int>(literalCount), true) &&
               distances_.Build(lengths + literalCount, static_cast<int>(distanceCount), true);
    }

    bool InflateCodes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            in_.Refill();
            const int symbol = literals.Decode(in_);
            if (symbol < 0) return false;
            if (symbol < kEndOfBlock) {
                if (out_ == end_) return false;
                *out_++ = static_cast<uint8_t>(symbol);
                continue;
            }
            if (symbol == kEndOfBlock) return true;
            const int lengthCode = symbol - kFirstLengthCode;
            if (lengthCode >= kUsedLengthCodes) return false;
            uint32_t length = 0;
            if (!in_.Take(kLengthExtra[lengthCode], length)) return false;
            length += kLengthBase[lengthCode];
            if (in_.Count() < kMostBitsOfAMatch) in_.Refill();
            const int distanceCode = distances.Decode(in_);
            if (distanceCode < 0 || distanceCode >= kUsedDistanceCodes) return false;
            uint32_t distance = 0;
            if (!in_.Take(kDistanceExtra[distanceCode], distance)) return false;
            distance += kDistanceBase[distanceCode];
            if (distance > static_cast<size_t>(out_ - begin_) || length > static_cast<size_t>(end_ - out_)) {
                return false;
            }
            Copy(distance, length);
        }
    }

    // Most matches of our pictures repeat one index or one pixel, or copy the row above.
    void Copy(size_t distance, size_t length) {
        uint8_t* const to = out_;
        out_ += length;
        if (distance == 1) {
            std::memset(to, to[-1], length);
            return;
        }
        const uint8_t* from = to - distance;
        if (distance >= length) {
            std::memcpy(to, from, length);
            return;
        }
        size_t done = 0;
        if (distance < sizeof(uint64_t)) {
            // A short pattern: once it lies a few times over, whole words of it repeat.
            const size_t period = distance * ((sizeof(uint64_t) + distance - 1) / distance);
            for (; done < period && done < length; ++done) to[done] = from[done];
            from = to - period;  // Whole periods back, so that each word lies wholly before its copy.
        }
        for (; done + sizeof(uint64_t) <= length; done += sizeof(uint64_t)) {
            std::memcpy(to + done, from + done, sizeof(uint64_t));
        }
        for (; done < length; ++done) to[done] = from[done];
    }

    BitReader in_;
    uint8_t* const begin_;
    uint8_t* out_;
    uint8_t* const end_;
    // Some kilobytes: an inflater lives on the heap, away from the firmware's small stack.
    Huffman codeLengths_;
    Huffman literals_;
    Huffman distances_;
};

// The two bytes before the deflated data: deflate with a window of at most 32 KiB, no preset dictionary, and a check.
bool IsZlibHeader(std::span<const uint8_t> stream) {
    constexpr uint8_t kDeflate = 8;
    constexpr uint8_t kLargestWindow = 7;
    constexpr uint8_t kPresetDictionary = 0x20;
    constexpr unsigned kCheckDivisor = 31;
    if (stream.size() < 2) return false;
    const uint8_t method = stream[0];
    const uint8_t flags = stream[1];
    return (method & 0xF) == kDeflate && method >> 4 <= kLargestWindow && (flags & kPresetDictionary) == 0 &&
           (method << 8 | flags) % kCheckDivisor == 0;
}

}  // namespace

bool InflateZlib(std::span<const uint8_t> stream, std::span<uint8_t> output) {
    constexpr size_t kHeaderBytes = 2;
    if (!IsZlibHeader(stream)) return false;
    return std::make_unique<Inflater>(stream.subspan(kHeaderBytes), output)->Run();
}

}  // namespace raster
