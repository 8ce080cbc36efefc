// Every picture of the front end, decoded on first use and kept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gui/raster/bitmap.h"
#include "uefi/types.h"
#include "uefi/vendor/image_resource.h"

// A picture that cannot be had gives the placeholder, and is tried again at the next request.
//
// A large picture of the picture service can be decoded again from its packed form, which the service keeps. So the
// views ask for it when they are given it, and it is decoded when one of them is first drawn, and given up once no
// surface that shows it is left: a page that is not on the screen holds none of its pictures.
class CImageCache {
public:
    // The path is one that the file layer opens.
    const raster::Bitmap& LoadImageByPath(std::string_view path);
    // Id 0 is the firmware file's own picture. Any other comes from the picture service and is cached by id alone.
    // Only the low 16 bits of the id count.
    const raster::Bitmap& LoadImageByFile(const EFI_GUID& file, uint32_t imageId);
    // For a view's picture: a large one of the service has its pixels only while a surface holds it, or once Restore
    // has been asked for them, until the next idle pass. Its size is known only then.
    const raster::Bitmap& LoadImageWhenShown(const EFI_GUID& file, uint32_t imageId);
    // The picture with its pixels; any other bitmap is given back as it is.
    const raster::Bitmap& Restore(const raster::Bitmap& picture);
    // A surface holds what it shows while it is rendered. Either does nothing for a null or any other bitmap.
    void Hold(const raster::Bitmap* picture);
    void Release(const raster::Bitmap* picture);
    // The event loop calls it when idle, so that a picture that one surface gives up and another takes in the same
    // pass is not decoded twice.
    void DropUnheldPictures();

    // For a picture that a view draws once into its own cache, as a frame of an animation: the one that the cache
    // holds when some other view keeps it, else one decoded for the caller alone, else the placeholder.
    const raster::Bitmap& LoadImageOnce(const EFI_GUID& file, uint32_t imageId, std::optional<raster::Bitmap>& decoded);
    // Copies the pixels and files them under the key, in place of what it named before.
    const raster::Bitmap& LoadImageScaled(std::span<const uint8_t> pixels, int width, int height, const EFI_GUID& key);

    // Read from the drives when it is first needed: looking through them is slow, and a sound image never needs it.
    const raster::Bitmap& GetPlaceholder();

private:
    struct Entry;

    static Entry* Find(Entry* table, std::string_view key);
    static Entry& Insert(Entry*& table, std::string_view key, raster::Bitmap bitmap);
    Entry* FindRedecoded(const raster::Bitmap* picture) const;
    static const raster::Bitmap& Restore(Entry& entry);
    template <typename Loader>
    const raster::Bitmap& Lookup(Entry*& table, std::string_view key, Loader load);

    raster::Bitmap placeholder_;
    Entry* byPath_ = nullptr;
    Entry* byFile_ = nullptr;
    Entry* byId_ = nullptr;
    std::vector<Entry*> redecoded_;  // Few: the panels, bands and backgrounds.
};

CImageCache& GetImageCache();

// The loaders behind the cache.
std::optional<raster::Bitmap> DecodeImageFile(std::string_view path);
std::optional<raster::Bitmap> DecodeFvImage(const EFI_GUID& file);
std::optional<raster::Bitmap> DecodeImageById(const EFI_GUID& file, uint16_t imageId);
