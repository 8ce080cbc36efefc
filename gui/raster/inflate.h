// Inflates a zlib stream (RFC 1950, RFC 1951) whose inflated size is known, in one pass into one buffer. The pictures
// of our own volume inflate this way several times faster than row by row: a match is copied a word at a time, and no
// window is kept, since all that came before is still in the buffer.
#pragma once

#include <cstdint>
#include <span>

namespace raster {

// Fills the output with what the stream inflates to. False when the stream is damaged, ends early, or inflates to more
// or fewer bytes than the output holds; the output then holds anything. The checksum at the end is not read.
bool InflateZlib(std::span<const uint8_t> stream, std::span<uint8_t> output);

}  // namespace raster
