#include <gtest/gtest.h>

#include "gui/framework/files/file_stream.h"
#include "gui/framework/image_cache.h"
#include "gui/raster/typeface.h"
#include "tests/gui/sample_images.h"
#include "tests/platform/platform.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/firmware_volume.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/load_file.h"
#include "uefi/protocol/loaded_image.h"

namespace {

constexpr EFI_GUID kFile = "12345678-9ABC-DEF0-1122-334455667788"_guid;
constexpr EFI_GUID kOtherFile = "00000000-0000-0000-0000-000000000001"_guid;

Bytes Text(std::string_view text) { return ToBytes(BytesOfElements(text)); }

std::string ReadAll(const std::unique_ptr<KitFile>& file) {
    if (!file) return "no file";
    Bytes data(file->Size());
    return EFI_ERROR(file->Read(data)) ? "unreadable" : std::string(data.begin(), data.end());
}

class FilesTest : public testing::Test {
protected:
    platform::Machine machine;
    platform::Drive& first = platform::AddUsbDrive();
    platform::Drive& second = platform::AddUsbDrive();
};

TEST_F(FilesTest, EveryPathFormReachesItsStorage) {
    second.files.label = u"USB DISK";
    second.files.AddFile(u"dir\\a.txt", Text("on the drive"));
    platform::AddVolume(
        {{kOtherFile, EFI_FV_FILETYPE_RAW, {{EFI_SECTION_RAW, Text("other")}}},
         {kFile,
          EFI_FV_FILETYPE_FREEFORM,
          {{EFI_SECTION_RAW, Text("section")}, {EFI_SECTION_USER_INTERFACE, ByteWriter{}.Ucs2(u"Logo").Take()}}}});
    platform::AddRawDisk({0, 9}, Text("0123456789"));
    const size_t disk = HandlesWith<EFI_BLOCK_IO_PROTOCOL>().size() - 1;
    EFI_LOAD_FILE_PROTOCOL network{[](auto*, auto*, bool, size_t* size, void* buffer) {
        if (std::exchange(*size, 3) < 3) return EFI_BUFFER_TOO_SMALL;
        memcpy(buffer, "net", 3);
        return EFI_SUCCESS;
    }};
    InstallOnNewHandle(network);
    static constexpr char kMemory[] = "in memory";

    const std::pair<std::string, std::string> cases[] = {
        {"FS1:\\dir\\a.txt", "on the drive"},
        {"USB_D:dir\\a.txt", "on the drive"},
        {"usb_d:dir\\a.txt", "no file"},
        {"fs2:\\dir\\a.txt", "no file"},
        {"fs:\\dir\\a.txt", "no file"},
        {"dir\\a.txt", "no file"},
        {"", "no file"},
        {"fv0:123456789abcdef0:19", "section"},
        {"fv0:/logo", "section"},
        {"fv0:logo:10", "no file"},
        {"fv0:nothing", "no file"},
        {Format("a:0x%lx:9", reinterpret_cast<uintptr_t>(kMemory)), "in memory"},
        {"a:FFFFFFFFFFFFFFFF:2", "no file"},
        {Format("b%d:3:4", disk), "3456"},
        {Format("b%d:3:FFFFFF", disk), "no file"},
        {"l0:", "net"},
        {"fx0:a", "no file"},
    };
    for (const auto& [path, contents] : cases) {
        EXPECT_EQ(ReadAll(KitFileOpenPath(path, EFI_FILE_MODE_READ, EFI_SECTION_RAW)), contents) << path;
    }
    EXPECT_NE(ReadAll(KitFileOpenPath("fv0:logo:0", EFI_FILE_MODE_READ, 0)).find("section"), std::string::npos);
    // Without a name, the path stands for the whole volume.
    EXPECT_EQ(ReadAll(KitFileOpenPath("fv0:", EFI_FILE_MODE_READ, 0)).find("_FVH"),
              offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature));

    gKitCurrentDirectory = "fs1:\\dir";
    for (const char* path : {"a.txt", "\\dir\\a.txt"}) {
        EXPECT_EQ(ReadAll(KitFileOpenPath(path, EFI_FILE_MODE_READ, 0)), "on the drive");
    }
    EXPECT_EQ(first.files.openFiles + second.files.openFiles, 0);
}

TEST_F(FilesTest, FileUrlsTryTheDriversOwnVolumeFirst) {
    first.files.AddFile(u"a", Text("first"));
    second.files.AddFile(u"a", Text("second"));
    EXPECT_EQ(ReadAll(KitFileOpen("FILE://a", 1)), "first");
    EXPECT_EQ(ReadAll(KitFileOpen("file://fs1:\\a", 1)), "second");
    EXPECT_EQ(ReadAll(KitFileOpen("file://fs7:\\a", 1)), "first");
    EXPECT_EQ(ReadAll(KitFileOpen("file:/a", 1)), "no file");

    EFI_LOADED_IMAGE_PROTOCOL image{.DeviceHandle = second.partition};
    gImageHandle = InstallOnNewHandle(image);
    EXPECT_EQ(ReadAll(KitFileOpen("file://a", 1)), "second");
}

TEST_F(FilesTest, ReadsAreAllOrNothingButStreamsStopAtTheEnd) {
    EXPECT_FALSE(KitFileOpen("droidsans.ttf", 1));
    const auto font = KitFileOpen("DroidSans.ttf", 1);
    const ByteView bytes = raster::BuiltInFont();
    Bytes buffer(4);
    EXPECT_EQ(font->Seek(8, SeekOrigin::Start), EFI_SUCCESS);
    EXPECT_EQ(font->Seek(4, SeekOrigin::Current), EFI_SUCCESS);
    EXPECT_EQ(font->Read(buffer), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(buffer, bytes.subspan(12, 4)));
    EXPECT_EQ(font->Seek(UINT64_MAX, SeekOrigin::Current), EFI_NOT_FOUND);
    EXPECT_EQ(font->Seek(1, SeekOrigin::End), EFI_UNSUPPORTED);
    font->Seek(bytes.size() - 3, SeekOrigin::Start);
    EXPECT_EQ(font->Read(buffer), EFI_END_OF_FILE);
    EXPECT_EQ(font->Position(), bytes.size() - 3);

    FileStream stream{"DroidSans.ttf"};
    EXPECT_EQ(stream.Skip(bytes.size() - 3), bytes.size() - 3);
    EXPECT_EQ(stream.Read(buffer), 3u);
}

using ImageCacheTest = FilesTest;

TEST_F(ImageCacheTest, FailuresGiveThePlaceholderAndAreTriedAgain) {
    first.files.AddFile(u"invalid.png", ByteView{PngSample{.row = Bytes(8)}.Encode()}.first(40));
    CImageCache& cache = GetImageCache();
    EXPECT_EQ(cache.GetPlaceholder().Bounds(), raster::IntRect::OfSize(1, 1));
    EXPECT_EQ(&cache.LoadImageByFile(kFile, 0), &cache.GetPlaceholder());
    EXPECT_EQ(&cache.LoadImageByFile(kFile, 7), &cache.GetPlaceholder());
    EXPECT_EQ(&cache.LoadImageByPath("file://p.bmp"), &cache.GetPlaceholder());

    second.files.AddFile(u"p.bmp", SolidBmp(5, 4, 0));
    const raster::Bitmap& picture = cache.LoadImageByPath("file://p.bmp");
    EXPECT_EQ(picture.Width(), 5);
    second.Pull();
    EXPECT_EQ(&cache.LoadImageByPath("file://p.bmp"), &picture);

    first.files.AddFile(u"invalid.png", PngSample{.row = Bytes(8)}.Encode());
    EXPECT_EQ(CImageCache{}.GetPlaceholder().Width(), 2);
}

TEST_F(ImageCacheTest, PixelsReplaceAFilesPictureWithoutFreeingItUnderItsViews) {
    platform::AddVolume({{kFile, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, SolidBmp(5, 4, 0)}}}});
    CImageCache& cache = GetImageCache();
    const raster::Bitmap& picture = cache.LoadImageByFile(kFile, 0x10000);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(&cache.LoadImageScaled({}, 2, 2, kFile), &cache.GetPlaceholder());
    cache.LoadImageScaled(Bytes(16, 0xFF), 2, 2, kFile);
    EXPECT_EQ(picture.At(1, 1), raster::kWhite);
    EXPECT_EQ(cache.LoadImageScaled(Bytes(15, 0xFF), 2, 2, kFile).At(0, 0), 0u);
}

// A picture service that serves one picture for every id, and writes down each call as "id" or "index/count".
std::string& ServeOnePicture() {
    static std::string calls;
    static const Bytes picture = SolidBmp(1, 1, 0);
    static const auto serve = [](const std::string& call, const void** data, size_t* size) {
        calls += call + " ";
        *data = picture.data();
        *size = picture.size();
        return EFI_SUCCESS;
    };
    static ImageResourceProtocol service{
        .GetImageById = [](auto*, uint16_t id, auto* data, auto* size) { return serve(Format("%d", id), data, size); },
        .GetImageByIdAndIndex = [](auto*, uint16_t, size_t count, uint64_t index, auto* data,
                                   auto* size) { return serve(Format("%d/%d", index, count), data, size); }};
    InstallOnNewHandle(service);
    return calls;
}

TEST_F(ImageCacheTest, AnimationFramesAreAskedForByIndexAndIdsAreCachedWithoutTheirFile) {
    const std::string& calls = ServeOnePicture();
    for (const EFI_GUID& file : {kFile, kOtherFile}) {
        for (const uint32_t id : {2384, 2385, 2414, 2415, 2444, 2445}) GetImageCache().LoadImageByFile(file, id);
    }
    EXPECT_EQ(calls, "2384 0/28 29/28 0/28 29/28 2445 ");
}

TEST_F(ImageCacheTest, APictureDrawnOnceIsDecodedForItsCallerUnlessTheCacheKeepsIt) {
    const std::string& calls = ServeOnePicture();
    CImageCache& cache = GetImageCache();
    std::optional<raster::Bitmap> frame;
    const raster::Bitmap& drawn = cache.LoadImageOnce(kFile, 2386, frame);
    ASSERT_TRUE(frame);
    EXPECT_EQ(&drawn, &*frame);
    cache.LoadImageOnce(kFile, 2386, frame);
    EXPECT_EQ(calls, "1/28 1/28 ");

    const raster::Bitmap& kept = cache.LoadImageByFile(kFile, 2386);
    frame.reset();
    EXPECT_EQ(&cache.LoadImageOnce(kFile, 2386, frame), &kept);
    EXPECT_FALSE(frame);
    EXPECT_EQ(calls, "1/28 1/28 1/28 ");
}

}  // namespace
