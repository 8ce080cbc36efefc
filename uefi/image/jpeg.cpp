#include "uefi/image/jpeg.h"

#include <algorithm>

#include "uefi/image/jpeg_frame.h"

namespace {

using Block = std::array<int32_t, kJpegBlockSize>;

constexpr int kFactorBits = 14;  // Of the fixed-point factors below.
constexpr int kGuardBits = 4;    // Carried through the transform, so that its truncations do not show.
constexpr int32_t kLumaLevelShift = 128;

// The natural position of each zigzag position.
constexpr uint8_t kZigzag[kJpegBlockSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// 1 / (2 cos((2n + 1) pi / 2N)) for the stages N = 2, 4 and 8; those of stage N start at index N / 2 - 1.
constexpr int32_t kHalfSecants[] = {11585, 8867, 21407, 8352, 9852, 14745, 41990};

int32_t Multiply(int32_t value, int32_t factor) { return static_cast<int32_t>(int64_t{value} * factor >> kFactorBits); }

int32_t ToSixteenBits(int32_t value) { return std::clamp<int32_t>(value, INT16_MIN, INT16_MAX); }

// B. G. Lee's decomposition of an N-point inverse DCT into two of half the size.
template <size_t N>
std::array<int32_t, N> InverseDct(const std::array<int32_t, N>& in) {
    if constexpr (N == 1) {
        return in;
    } else {
        std::array<int32_t, N / 2> even, odd;
        for (size_t k = 0; k < N / 2; ++k) {
            even[k] = in[2 * k];
            odd[k] = in[2 * k + 1] + (k > 0 ? in[2 * k - 1] : 0);
        }
        even = InverseDct(even);
        odd = InverseDct(odd);

        std::array<int32_t, N> out;
        for (size_t n = 0; n < N / 2; ++n) {
            const int32_t term = Multiply(odd[n], kHalfSecants[N / 2 - 1 + n]);
            out[n] = even[n] + term;
            out[N - 1 - n] = even[n] - term;
        }
        return out;
    }
}

// One row or column of a block, in place.
void InverseDct8(int32_t* first, size_t stride) {
    constexpr int32_t kInverseRootTwo = kHalfSecants[0];
    std::array<int32_t, kJpegBlockSide> line;
    for (size_t i = 0; i < line.size(); ++i) line[i] = first[i * stride];
    line[0] = Multiply(line[0], kInverseRootTwo);
    line = InverseDct(line);
    for (size_t i = 0; i < line.size(); ++i) first[i * stride] = line[i] >> 1;
}

void InverseDctBlock(Block& block) {
    for (int32_t& value : block) value = ToSixteenBits(value) * (1 << kGuardBits);
    for (size_t row = 0; row < kJpegBlockSide; ++row) InverseDct8(&block[row * kJpegBlockSide], 1);
    for (size_t column = 0; column < kJpegBlockSide; ++column) InverseDct8(&block[column], kJpegBlockSide);
    for (int32_t& value : block) value = ToSixteenBits((value + (1 << (kGuardBits - 1))) >> kGuardBits);
}

BltPixel JpegYccToRgb(int32_t y, int32_t cb, int32_t cr) {
    constexpr int32_t kCrToRed = 23400, kCrToGreen = 11700, kCbToGreen = 5638, kCbToBlue = 28190;
    const auto channel = [y](int32_t chroma) {
        return static_cast<uint8_t>(std::clamp((y * (1 << kFactorBits) + chroma) >> kFactorBits, 0, UINT8_MAX));
    };
    return {.Blue = channel((cb * kCbToGreen >> 3) + cb * kCbToBlue),
            .Green = channel(-cb * kCbToGreen - cr * kCrToGreen),
            .Red = channel(cr * kCrToRed),
            .Reserved = 0};
}

// The bits of the entropy-coded data, most significant first. Past its end they are zero.
class JpegBitReader {
public:
    explicit JpegBitReader(ByteView data) : data_(data) {}

    bool Exhausted() const { return exhausted_; }

    uint32_t ReadBit() {
        if (bitsLeft_ == 0) {
            byte_ = NextDataByte();
            bitsLeft_ = 8;
        }
        return byte_ >> --bitsLeft_ & 1;
    }

    // A coefficient of that many bits; a leading zero makes it negative.
    int32_t ReadValue(uint32_t size) {
        int32_t value = 0;
        for (uint32_t i = 0; i < size; ++i) value = value << 1 | static_cast<int32_t>(ReadBit());
        return size > 0 && value < 1 << (size - 1) ? value - ((1 << size) - 1) : value;
    }

    bool SkipRestartMarker() {
        if (data_.size() < 2 || data_[0] != kJpegMarkerPrefix || !IsRestartMarker(JpegMarker{data_[1]})) return false;
        data_ = data_.subspan(2);
        bitsLeft_ = 0;
        return true;
    }

private:
    uint8_t NextDataByte() {
        while (!data_.empty()) {
            const uint8_t byte = data_[0];
            data_ = data_.subspan(1);
            if (byte != kJpegMarkerPrefix) return byte;
            if (data_.empty()) break;

            const auto marker = JpegMarker{data_[0]};
            data_ = marker == JpegMarker::EndOfImage ? ByteView{} : data_.subspan(1);
            if (marker == JpegMarker::Stuffing) return byte;
        }
        exhausted_ = true;
        return 0;
    }

    ByteView data_;
    uint8_t byte_ = 0;
    uint32_t bitsLeft_ = 0;
    bool exhausted_ = false;
};

// Where the decoded pixels go. Whatever lies outside `size` is dropped.
struct JpegOutput {
    uint8_t* rows;
    ImageSize size;
    size_t bytesPerPixel;
    size_t redOffset;
    size_t blueOffset;

    void Put(size_t x, size_t y, BltPixel colour) const {
        if (x >= size.width || y >= size.height) return;
        uint8_t* pixel = rows + (y * size.width + x) * bytesPerPixel;
        pixel[redOffset] = colour.Red;
        pixel[1] = colour.Green;
        pixel[blueOffset] = colour.Blue;
    }
};

class JpegScanDecoder {
public:
    JpegScanDecoder(const JpegFrame& frame, const JpegOutput& output) : frame_(frame), output_(output) {}

    // False when the data ends before the picture does.
    bool DecodeJpegScan() {
        const size_t interval = frame_.restartInterval.value_or(0);
        const size_t columns = frame_.McuColumns();
        for (size_t mcu = 0; mcu < columns * frame_.McuRows() && !bits_.Exhausted(); ++mcu) {
            DecodeJpegMcu(mcu % columns * frame_.McuSide(), mcu / columns * frame_.McuSide());
            if (interval != 0 && (mcu + 1) % interval == 0 && bits_.SkipRestartMarker()) predictors_ = {};
        }
        return !bits_.Exhausted();
    }

private:
    static constexpr uint8_t kEndOfBlock = 0;
    static constexpr uint8_t kValueSizeMask = 0x0F;
    static constexpr int kZeroRunShift = 4;

    struct Predictors {
        int32_t y = 0;
        int32_t cb = 0;
        int32_t cr = 0;
    };

    // A code that is in no table ends the block.
    uint8_t DecodeHuffmanSymbol(const HuffmanCodeList& codes) {
        uint32_t code = 0, firstCode = 0, firstSymbol = 0;
        for (const uint8_t count : codes.countByLength) {
            code = code << 1 | bits_.ReadBit();
            if (code - firstCode < count) return codes.symbols[firstSymbol + code - firstCode];
            firstSymbol += count;
            firstCode = (firstCode + count) << 1;
        }
        return kEndOfBlock;
    }

    Block DecodeJpegBlock(const JpegTables& tables, int32_t& predictor) {
        Block block{};
        predictor = ToSixteenBits(predictor + bits_.ReadValue(DecodeHuffmanSymbol(tables.dc) & kValueSizeMask));
        block[0] = predictor * tables.quantisation[0];

        for (size_t position = 1; position < kJpegBlockSize; ++position) {
            const uint8_t symbol = DecodeHuffmanSymbol(tables.ac);
            const int32_t value = bits_.ReadValue(symbol & kValueSizeMask);
            position += symbol >> kZeroRunShift;
            if (symbol == kEndOfBlock || position >= kJpegBlockSize) break;
            block[kZigzag[position]] = value * tables.quantisation[position];
        }
        InverseDctBlock(block);
        return block;
    }

    void DecodeJpegMcu(size_t left, size_t top) {
        const size_t side = frame_.lumaBlocksPerSide;
        std::array<Block, 4> luma;
        for (size_t i = 0; i < side * side; ++i) luma[i] = DecodeJpegBlock(frame_.luma, predictors_.y);
        const Block cb = DecodeJpegBlock(frame_.chroma, predictors_.cb);
        const Block cr = DecodeJpegBlock(frame_.chroma, predictors_.cr);

        for (size_t y = 0; y < frame_.McuSide(); ++y) {
            for (size_t x = 0; x < frame_.McuSide(); ++x) {
                const Block& block = luma[y / kJpegBlockSide * side + x / kJpegBlockSide];
                const int32_t brightness = block[y % kJpegBlockSide * kJpegBlockSide + x % kJpegBlockSide];
                const size_t chroma = y / side * kJpegBlockSide + x / side;
                output_.Put(left + x, top + y, JpegYccToRgb(brightness + kLumaLevelShift, cb[chroma], cr[chroma]));
            }
        }
    }

    const JpegFrame& frame_;
    JpegOutput output_;
    JpegBitReader bits_{frame_.scan};
    Predictors predictors_;
};

std::optional<JpegFrame> ParseKitFrame(ByteView file) {
    const auto frame = ParseJpegMarkers(file);
    return frame && frame->isJfif && !frame->restartInterval ? frame : std::nullopt;
}

}  // namespace

EFI_STATUS DecodeJpegImage(ByteView file, DecodedImage& image) {
    const auto frame = ParseJpegMarkers(file);
    if (!frame) return EFI_UNSUPPORTED;

    const EFI_STATUS status = image.Reserve({PadJpegSide(frame->size.width), PadJpegSide(frame->size.height)});
    if (EFI_ERROR(status)) return status;
    image.size = frame->size;

    const JpegOutput output{.rows = reinterpret_cast<uint8_t*>(image.pixels.data()),
                            .size = image.size,
                            .bytesPerPixel = sizeof(BltPixel),
                            .redOffset = offsetof(BltPixel, Red),
                            .blueOffset = offsetof(BltPixel, Blue)};
    return JpegScanDecoder{*frame, output}.DecodeJpegScan() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

std::optional<ImageSize> ScanJpegMarkersKit(ByteView file) {
    const auto frame = ParseKitFrame(file);
    return frame ? std::optional{frame->size} : std::nullopt;
}

bool DecodeJpegToRgb24(ByteView file, std::span<uint8_t> rgb, uint32_t width, uint32_t height) {
    const JpegOutput output{
        .rows = rgb.data(), .size = {width, height}, .bytesPerPixel = 3, .redOffset = 0, .blueOffset = 2};
    const auto frame = ParseKitFrame(file);
    return frame && rgb.size() / output.bytesPerPixel >= output.size.PixelCount() &&
           JpegScanDecoder{*frame, output}.DecodeJpegScan();
}
