#include "update/image/volume_search.h"

#include <gtest/gtest.h>

#include "tests/platform/platform.h"
#include "tests/support/paths.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/decompress.h"
#include "update/image/capsule.h"
#include "update/image/signature.h"

namespace {

constexpr EFI_GUID kWanted{1}, kOther{2};
const Bytes kCode{'c', 'o', 'd', 'e'};

Bytes Section(EFI_SECTION_TYPE type, ByteView data) {
    return ByteWriter{}.U32(type << 24 | (4 + data.size())).Append(data).Take();
}

platform::VolumeSection Compressed(uint8_t method, ByteView stream) {
    return {EFI_SECTION_COMPRESSION, ByteWriter{}.U32(0).U8(method).Append(stream).Take()};
}

Bytes VolumeWith(std::vector<platform::VolumeSection> sections) {
    return platform::BuildVolume({{kOther, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_PE32, Bytes(5)}}},
                                  {kWanted, EFI_FV_FILETYPE_DRIVER, std::move(sections)}});
}

Bytes Nested(const Bytes& volume) {
    return platform::BuildVolume(
        {{kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, {{EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume}}}});
}

struct VolumeSearchTest : testing::Test {
    VolumeSearchTest() {
        platform::PowerOn();
        InstallOnNewHandle(decompress);
    }

    static std::optional<Bytes> Find(ByteView image) {
        VolumeSearch search;
        ByteView data;
        if (EFI_ERROR(search.Ffs_FindSection(image, kWanted, EFI_SECTION_PE32, data))) return std::nullopt;
        return ToBytes(data);
    }

    // The journeys use the platform's own.
    EFI_DECOMPRESS_PROTOCOL decompress{};
    const Bytes plain = VolumeWith({{EFI_SECTION_RAW, Bytes(3)}, {EFI_SECTION_PE32, kCode}});
};

TEST_F(VolumeSearchTest, FindsTheSectionHoweverItIsWrapped) {
    // The section of kCode, as `lzma` packs it, with its size filled in.
    const Bytes lzma{0x5D, 0x00, 0x00, 0x80, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
                     0x30, 0xBA, 0x04, 0x72, 0x8B, 0xCB, 0x22, 0x33, 0x24, 0x1F, 0xFF, 0xF4, 0x9C, 0xC0, 0x00};
    const Bytes large = ByteWriter{}.U32(0x10FFFFFF).U32(12).Append(kCode).Take();
    const Bytes images[] = {
        plain,
        ByteWriter{}.Fill(8192).Append(plain).Take(),
        ByteWriter{}.Append(Nested({})).Append(plain).Take(),
        Nested(Nested(plain)),
        VolumeWith({Compressed(EFI_NOT_COMPRESSED, Section(EFI_SECTION_PE32, kCode))}),
        VolumeWith({Compressed(EFI_NOT_COMPRESSED, large)}),
        VolumeWith({{EFI_SECTION_GUID_DEFINED, Bytes(20)}, Compressed(2, Bytes(13)), Compressed(2, lzma)}),
    };
    for (const Bytes& image : images) EXPECT_EQ(Find(image), kCode) << &image - images;
}

TEST_F(VolumeSearchTest, EndsOnImagesThatLie) {
    Bytes deep = plain;
    for (int level = 0; level < 100; ++level) deep = Nested(deep);
    Bytes lengthless = plain;
    WriteAt<uint64_t>(lengthless, offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), 0);
    const Bytes images[] = {
        ByteWriter{}.Fill(512).Append(plain).Take(),
        ToBytes(ByteView{plain}.first(plain.size() - 1)),
        deep,
        lengthless,
        VolumeWith({Compressed(EFI_NOT_COMPRESSED, Bytes(16))}),
        VolumeWith({Compressed(EFI_NOT_COMPRESSED, ByteWriter{}.U32(0x10001000).Take())}),
        VolumeWith({Compressed(2, Bytes(20, 0xFF))}),
    };
    for (const Bytes& image : images) EXPECT_EQ(Find(image), std::nullopt) << &image - images;
}

TEST(Signature, CoversEveryByteOfACapsule) {
    Bytes capsule = ReadHostFile(BuildPath("next_release.cap"));
    EXPECT_TRUE(IsImageTrusted(capsule, ImageOrigin::Download));
    for (const size_t offset : {size_t{20}, size_t{28}, size_t{30}, size_t{40}, size_t{4000}, capsule.size() - 1}) {
        capsule[offset] ^= 1;
        EXPECT_FALSE(IsImageTrusted(capsule, ImageOrigin::Local)) << offset;
        capsule[offset] ^= 1;
    }
    EXPECT_FALSE(IsImageTrusted(ReadHostFile(BuildPath("next_release.fv")), ImageOrigin::Local));

    EXPECT_TRUE(IsImageTrusted(kCode, ImageOrigin::Local, UpdateKey{}));
    EXPECT_FALSE(IsImageTrusted(capsule, ImageOrigin::Download, UpdateKey{}));
}

TEST(Capsule, ReachesAFlashDriverOnlyWhenItsHeaderStatesItsLength) {
    const Bytes capsule = ReadHostFile(BuildPath("next_release.cap"));
    const auto withHeader = [&](size_t length, uint16_t imageOffset) {
        Bytes image = ToBytes(ByteView{capsule}.first(length));
        WriteAt<uint32_t>(image, offsetof(UpdateCapsuleHeader, CapsuleImageSize), length);
        WriteAt<uint16_t>(image, offsetof(UpdateCapsuleHeader, ImageOffset), imageOffset);
        return image;
    };
    Bytes longer = capsule;
    WriteAt<uint32_t>(longer, offsetof(UpdateCapsuleHeader, CapsuleImageSize), capsule.size() + 1);
    const std::pair<Bytes, bool> cases[] = {
        {capsule, true},
        {ReadHostFile(BuildPath("next_release.fv")), true},
        {longer, false},
        {ToBytes(ByteView{capsule}.first(capsule.size() - 1)), false},
        {ByteWriter{}.Append(capsule).U8(0).Take(), false},
        {withHeader(4000, 4000), true},
        {withHeader(4000, 4001), false},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(IsSafeForFlashDriver(cases[index].first), cases[index].second) << index;
    }
}

}  // namespace
