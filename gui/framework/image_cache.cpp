#include "gui/framework/image_cache.h"

#include <algorithm>
#include <string>

#include "gui/framework/files/file_stream.h"
#include "gui/raster/image_decoder.h"
#include "uefi/base/firmware_file.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"

#define uthash_fatal(reason) Fatal(reason)
#include <uthash.h>

namespace {

constexpr std::string_view kPlaceholderPath = "file://invalid.png";

// The ids of the two animations, which the service hands out frame by frame.
constexpr uint16_t kFirstFrameId = 2385;
constexpr unsigned kIdsPerSeries = 30;
constexpr unsigned kSeries = 2;
constexpr size_t kFramesPerSeries = 28;

// A picture of the service with at least this many bytes of pixels is decoded only while a view shows it.
constexpr size_t kSmallestRedecodedBytes = 64 * 1024;
constexpr size_t kPngSizeOffset = 16;  // The width and the height, in the header chunk that follows the signature.

template <typename T>
std::string_view KeyOf(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::optional<raster::Bitmap> Decode(raster::Stream& stream, raster::ImageOrigin origin) {
    return raster::CreateImageDecoder(stream, origin)->Decode(stream);
}

// Firmware files and the picture service's pictures both come from the firmware's own volume.
std::optional<raster::Bitmap> DecodeOwnBytes(ByteView bytes) {
    raster::MemoryStream stream{bytes};
    return Decode(stream, raster::ImageOrigin::OwnVolume);
}

}  // namespace

std::optional<raster::Bitmap> DecodeImageFile(std::string_view path) {
    FileStream stream{path};
    return stream.IsOpen() ? Decode(stream, raster::ImageOrigin::Outside) : std::nullopt;
}

std::optional<raster::Bitmap> DecodeFvImage(const EFI_GUID& file) {
    const auto data = ReadFvFile(file);
    return data ? DecodeOwnBytes(*data) : std::nullopt;
}

namespace {

// The encoded picture, which stays the service's.
std::optional<ByteView> PackedImageById(const EFI_GUID& file, uint16_t imageId) {
    const auto* service = Locate<ImageResourceProtocol>();
    if (!service) return std::nullopt;
    const void* data = nullptr;
    size_t size = 0;
    const auto frame = static_cast<unsigned>(imageId - kFirstFrameId);
    const EFI_STATUS status =
        frame < kSeries * kIdsPerSeries
            ? service->GetImageByIdAndIndex(&file, imageId, kFramesPerSeries, frame % kIdsPerSeries, &data, &size)
            : service->GetImageById(&file, imageId, &data, &size);
    if (status != EFI_SUCCESS || !data) return std::nullopt;
    return ViewBytes(data, size);
}

// Whether the picture is a PNG whose header gives it that many bytes of pixels at least.
bool IsLargePng(ByteView packed) {
    constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ByteReader in{packed};
    const bool isPng = std::ranges::equal(in.Bytes(sizeof kSignature), kSignature);
    in.Seek(kPngSizeOffset);
    const uint64_t width = in.Be32();
    const uint64_t height = in.Be32();
    return isPng && in.Ok() && width * height * sizeof(raster::Pixel) >= kSmallestRedecodedBytes;
}

}  // namespace

std::optional<raster::Bitmap> DecodeImageById(const EFI_GUID& file, uint16_t imageId) {
    const auto packed = PackedImageById(file, imageId);
    return packed ? DecodeOwnBytes(*packed) : std::nullopt;
}

struct CImageCache::Entry {
    std::string key;
    raster::Bitmap bitmap;
    UT_hash_handle hh = {};
    // For a picture that is decoded only while it is shown.
    EFI_GUID file = {};
    uint16_t imageId = 0;
    size_t holders = 0;
};

CImageCache& GetImageCache() {
    static CImageCache& cache = *new CImageCache;
    return cache;
}

const raster::Bitmap& CImageCache::GetPlaceholder() {
    if (!placeholder_.IsEmpty()) return placeholder_;
    if (auto picture = DecodeImageFile(kPlaceholderPath)) {
        placeholder_ = std::move(*picture);
    } else {
        placeholder_.Allocate(1, 1);
    }
    return placeholder_;
}

CImageCache::Entry* CImageCache::Find(Entry* table, std::string_view key) {
    Entry* entry = nullptr;
    HASH_FIND(hh, table, key.data(), key.size(), entry);
    return entry;
}

CImageCache::Entry& CImageCache::Insert(Entry*& table, std::string_view key, raster::Bitmap bitmap) {
    auto* entry = new Entry{std::string{key}, std::move(bitmap)};
    HASH_ADD_KEYPTR(hh, table, entry->key.data(), entry->key.size(), entry);
    return *entry;
}

template <typename Loader>
const raster::Bitmap& CImageCache::Lookup(Entry*& table, std::string_view key, Loader load) {
    if (Entry* entry = Find(table, key)) return Restore(*entry);
    auto bitmap = load();
    if (!bitmap) return GetPlaceholder();
    // Kept for the rest of the session and only read: the flat stretches of panels and bands need not take a row each.
    bitmap->ShareRepeatedRows();
    return Insert(table, key, std::move(*bitmap)).bitmap;
}

const raster::Bitmap& CImageCache::LoadImageByPath(std::string_view path) {
    return Lookup(byPath_, path, [path] { return DecodeImageFile(path); });
}

const raster::Bitmap& CImageCache::LoadImageByFile(const EFI_GUID& file, uint32_t imageId) {
    const auto id = static_cast<uint16_t>(imageId);
    if (id == 0) return Lookup(byFile_, KeyOf(file), [&] { return DecodeFvImage(file); });
    return Lookup(byId_, KeyOf(id), [&] { return DecodeImageById(file, id); });
}

const raster::Bitmap& CImageCache::LoadImageWhenShown(const EFI_GUID& file, uint32_t imageId) {
    const auto id = static_cast<uint16_t>(imageId);
    if (id == 0) return LoadImageByFile(file, id);
    if (const Entry* entry = Find(byId_, KeyOf(id))) return entry->bitmap;
    const auto packed = PackedImageById(file, id);
    if (!packed || !IsLargePng(*packed)) return LoadImageByFile(file, id);
    Entry& entry = Insert(byId_, KeyOf(id), {});
    entry.file = file;
    entry.imageId = id;
    redecoded_.push_back(&entry);
    return entry.bitmap;
}

CImageCache::Entry* CImageCache::FindRedecoded(const raster::Bitmap* picture) const {
    const auto entry = std::ranges::find(redecoded_, picture, [](const Entry* each) { return &each->bitmap; });
    return entry == redecoded_.end() ? nullptr : *entry;
}

const raster::Bitmap& CImageCache::Restore(Entry& entry) {
    if (entry.imageId == 0 || !entry.bitmap.IsEmpty()) return entry.bitmap;
    // A picture that decoded once decodes again; if it does not, its views show nothing.
    if (auto bitmap = DecodeImageById(entry.file, entry.imageId)) {
        bitmap->ShareRepeatedRows();
        entry.bitmap = std::move(*bitmap);
    }
    return entry.bitmap;
}

const raster::Bitmap& CImageCache::Restore(const raster::Bitmap& picture) {
    Entry* entry = FindRedecoded(&picture);
    return entry ? Restore(*entry) : picture;
}

void CImageCache::Hold(const raster::Bitmap* picture) {
    if (Entry* entry = FindRedecoded(picture)) {
        ++entry->holders;
        Restore(*entry);
    }
}

void CImageCache::Release(const raster::Bitmap* picture) {
    if (Entry* entry = FindRedecoded(picture); entry && entry->holders > 0) --entry->holders;
}

void CImageCache::DropUnheldPictures() {
    for (Entry* entry : redecoded_) {
        if (entry->holders == 0) entry->bitmap.Free();
    }
}

const raster::Bitmap& CImageCache::LoadImageOnce(const EFI_GUID& file, uint32_t imageId,
                                                 std::optional<raster::Bitmap>& decoded) {
    const auto id = static_cast<uint16_t>(imageId);
    if (id == 0) return LoadImageByFile(file, id);
    if (Entry* entry = Find(byId_, KeyOf(id))) return Restore(*entry);
    decoded = DecodeImageById(file, id);
    return decoded ? *decoded : GetPlaceholder();
}

const raster::Bitmap& CImageCache::LoadImageScaled(std::span<const uint8_t> pixels, int width, int height,
                                                   const EFI_GUID& key) {
    raster::Bitmap bitmap;
    if (pixels.empty() || !bitmap.Allocate(width, height)) return GetPlaceholder();
    bitmap.CopyPixelsFrom(pixels);
    bitmap.DetectOpacity();
    // The entry's bitmap takes the new pixels, so that no view is left pointing at a freed one.
    if (Entry* entry = Find(byFile_, KeyOf(key))) return entry->bitmap = std::move(bitmap);
    return Insert(byFile_, KeyOf(key), std::move(bitmap)).bitmap;
}
