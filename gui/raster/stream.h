// Rewindable byte sources for the image decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace raster {

class Stream {
public:
    virtual ~Stream() = default;

    virtual size_t Length() const = 0;
    // Both stop at the end of the stream and return how far they came.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    virtual size_t Skip(size_t count) = 0;
    virtual bool Rewind() = 0;

    // Tests the first bytes and rewinds.
    bool StartsWith(std::span<const uint8_t> signature);
};

// The bytes are not copied.
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(std::span<const uint8_t> bytes) : bytes_{bytes} {}

    size_t Length() const override { return bytes_.size(); }
    size_t Read(std::span<uint8_t> buffer) override;
    size_t Skip(size_t count) override;
    bool Rewind() override;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace raster
