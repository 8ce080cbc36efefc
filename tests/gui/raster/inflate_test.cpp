#include "gui/raster/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "uefi/base/bytes.h"

namespace raster {
namespace {

Bytes Deflate(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
    constexpr int kZlibWindowBits = 15;
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, kZlibWindowBits, kMemoryLevel, strategy), Z_OK);
    Bytes packed(deflateBound(&stream, data.size()));
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<Bytes> Inflate(ByteView packed, size_t size) {
    Bytes output(size);
    if (!InflateZlib(packed, output)) return std::nullopt;
    return output;
}

// What pictures hold and what they do not: bytes without pattern, runs, short repeated patterns (a pixel of three
// bytes), rows that repeat the one above, and nothing at all.
std::vector<std::pair<std::string, Bytes>> Samples() {
    std::mt19937 random{7};
    Bytes noise(100'000);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    Bytes runs;
    for (int run = 0; run < 2000; ++run)
        runs.insert(runs.end(), random() % 300 + 1, static_cast<uint8_t>(random() % 4));
    Bytes pixels;
    for (int run = 0; run < 500; ++run) {
        const uint8_t pixel[] = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 7, 9, 11};
        const size_t width = random() % 4 + 2;  // Two to five bytes of the pixel.
        for (size_t repeat = random() % 90 + 1; repeat > 0; --repeat) pixels.insert(pixels.end(), pixel, pixel + width);
    }
    Bytes rows;
    for (int y = 0; y < 300; ++y) {
        if (y % 7 == 0) rows.insert(rows.end(), noise.begin() + y, noise.begin() + y + 821);
        rows.insert(rows.end(), rows.end() - 821, rows.end());
    }
    return {{"noise", noise}, {"runs", runs}, {"pixels", pixels}, {"rows", rows}, {"empty", {}}};
}

TEST(Inflate, GivesBackWhatZlibDeflatedInEveryKindOfBlock) {
    const struct {
        int level;
        int strategy;
    } packings[] = {
        {Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY},  // Stored blocks, several for the larger samples.
        {Z_BEST_SPEED, Z_DEFAULT_STRATEGY},     {Z_BEST_COMPRESSION, Z_DEFAULT_STRATEGY},
        {Z_BEST_COMPRESSION, Z_FIXED},          {Z_BEST_COMPRESSION, Z_RLE},
        {Z_BEST_COMPRESSION, Z_HUFFMAN_ONLY},
    };
    for (const auto& [name, data] : Samples()) {
        for (const auto& [level, strategy] : packings) {
            const Bytes packed = Deflate(data, level, strategy);
            EXPECT_EQ(Inflate(packed, data.size()), data) << name << " at level " << level << ", strategy " << strategy;
        }
    }
}

TEST(Inflate, RefusesStreamsThatAreDamagedOrOfAnotherSize) {
    const Bytes data = Samples()[3].second;
    const Bytes packed = Deflate(data, Z_BEST_COMPRESSION);
    constexpr size_t kChecksumBytes = 4;
    EXPECT_FALSE(Inflate(packed, data.size() - 1));
    EXPECT_FALSE(Inflate(packed, data.size() + 1));
    for (const size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{10}, packed.size() / 2, packed.size() - 5}) {
        EXPECT_FALSE(Inflate(ByteView{packed}.first(cut), data.size())) << cut;
    }
    EXPECT_TRUE(Inflate(ByteView{packed}.first(packed.size() - kChecksumBytes), data.size()));

    Bytes header = packed;
    header[1] ^= 1;  // The header's check no longer divides.
    EXPECT_FALSE(Inflate(header, data.size()));

    // A block of fixed codes that starts with a match of 3 bytes at distance 1, before any byte to copy.
    const Bytes tooFarBack = {0x78, 0x9C, 0x03, 0x02, 0x00, 0x00};
    EXPECT_FALSE(Inflate(tooFarBack, 3));

    // Whatever a damaged stream holds, the inflater stays inside its buffers.
    std::mt19937 random{3};
    for (int trial = 0; trial < 300; ++trial) {
        Bytes damaged = packed;
        for (int flip = 0; flip < 3; ++flip)
            damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1 << random() % 8);
        (void)Inflate(damaged, data.size());
    }
}

}  // namespace
}  // namespace raster
