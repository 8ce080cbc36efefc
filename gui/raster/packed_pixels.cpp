#include "gui/raster/packed_pixels.h"

namespace raster {

namespace {

// Shorter runs cost no less as a repeat than inside the pixels around them.
constexpr size_t kShortestRepeat = 3;

// Hands `emit` each packet of the pixels: (header word, its pixels).
template <typename Emit>
void ForEachPacket(std::span<const Pixel> pixels, uint32_t repeat, Emit emit) {
    size_t literal = 0;  // Where the pixels not yet emitted begin.
    const auto flushLiteral = [&](size_t end) {
        if (end > literal) emit(static_cast<uint32_t>(end - literal), pixels.subspan(literal, end - literal));
    };
    for (size_t at = 0; at < pixels.size();) {
        size_t run = 1;
        while (at + run < pixels.size() && pixels[at + run] == pixels[at]) ++run;
        if (run >= kShortestRepeat) {
            flushLiteral(at);
            emit(static_cast<uint32_t>(run) | repeat, pixels.subspan(at, 1));
            literal = at + run;
        }
        at += run;
    }
    flushLiteral(pixels.size());
}

}  // namespace

std::optional<PackedPixels> PackedPixels::Pack(const Bitmap& bitmap) {
    const std::span<const Pixel> pixels{bitmap.Pixels(), bitmap.ByteCount() / sizeof(Pixel)};
    size_t wordCount = 0;
    ForEachPacket(pixels, kRepeat, [&](uint32_t, std::span<const Pixel> stored) { wordCount += 1 + stored.size(); });
    if (!CanAllocate(wordCount * sizeof(uint32_t))) return std::nullopt;
    std::vector<uint32_t> words;
    words.reserve(wordCount);
    ForEachPacket(pixels, kRepeat, [&](uint32_t header, std::span<const Pixel> stored) {
        words.push_back(header);
        words.insert(words.end(), stored.begin(), stored.end());
    });
    return PackedPixels{std::move(words), bitmap.Width(), bitmap.Height()};
}

}  // namespace raster
