// The display behind Graphics Output: 640 x 480, 800 x 600 (at power-on) and 1024 x 768. The text console draws no
// glyphs into it, but clearing the console clears it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    /// As 0xRRGGBB.
    uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)) & 0xFFFFFF; }
    Picture Part(int x, int y, int partWidth, int partHeight) const;
    void SavePng(const std::string& path) const;

    friend bool operator==(const Picture& a, const Picture& b);
};

struct Resolution {
    int width;
    int height;
};

const Picture& Screen();
/// How many pixels Blt has written to the screen so far.
uint64_t PixelsDrawn();

/// Replaces the modes and switches to the first.
void SetDisplayModes(std::vector<Resolution> modes);
void RemoveDisplay();

}  // namespace platform
