// Rewindable byte sources for the image decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // All of the stream at once, where it lies in memory already.
    virtual std::optional<std::span<const uint8_t>> Contents() const { return std::nullopt; }
};

// The bytes are not copied.
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(std::span<const uint8_t> bytes) : bytes_{bytes} {}

    size_t Length() const override { return bytes_.size(); }
    size_t Read(std::span<uint8_t> buffer) override;
    size_t Skip(size_t count) override;
    bool Rewind() override;
    std::optional<std::span<const uint8_t>> Contents() const override { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace raster
