// A file of the file layer as a stream for the raster kit's decoders.
#pragma once

#include "gui/framework/files/kit_file.h"
#include "gui/raster/stream.h"

class FileStream final : public raster::Stream {
public:
    // Opens for reading what KitFileOpen finds.
    explicit FileStream(std::string_view path);

    bool IsOpen() const { return file_ != nullptr; }

    size_t Length() const override { return file_ ? file_->Size() : 0; }
    size_t Read(std::span<uint8_t> buffer) override;
    size_t Skip(size_t count) override;
    // A file that cannot be rewound is closed.
    bool Rewind() override;

private:
    size_t Available(size_t wanted) const;

    std::unique_ptr<KitFile> file_;
};
