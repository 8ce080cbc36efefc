/*
 * Checks what appears on the screen during POST: the logo, badges, the key hint, a platform
 * picture and the progress bar, along with the display mode chosen for them and the BGRT table
 * that passes the logo to the operating system. Cases draw in one plain colour, and BoxOf then
 * finds the rectangle of that colour on the fake screen. Modes, files, monitor data and the Quiet
 * Boot setting have to be in place before ShowPost, which reads them. Expected rectangles follow
 * from the mode's size, so a changed mode list changes the numbers.
 */
#include "engine/boot/post/logo.h"

#include <numeric>

#include "board/form_ids.h"
#include "engine/boot/post/bgrt.h"
#include "engine/boot/post/post_screen.h"
#include "engine/post_services.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/support/picture_files.h"
#include "uefi/image/bmp.h"
#include "uefi/protocol/edid_active.h"
#include "uefi/vendor/boot_services.h"

using namespace platform;
using testing::Contains;
using testing::IsEmpty;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// Left, top, width and height of what has that colour; all zero when nothing has.
using Box = std::array<int, 4>;
// Scans the screen row by row, which is why the bottom edge can simply take the latest matching
// row while the other edges need a minimum or maximum. It gives the bounding box only, so gaps
// inside a picture do not show.
Box BoxOf(uint32_t colour) {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    const Picture& screen = Screen();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.At(x, y) != colour) continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = y;
        }
    }
    // The right edge stays -1 when no pixel matched. Both edges are inclusive, hence the added
    // one: columns 5 to 304 make a width of 300.
    return right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
}

struct Logo : BootTest {
    // The first mode is the one in use until something picks another, so cases that only draw work
    // on 1024 by 768.
    Logo() { SetDisplayModes({{1024, 768}, {1920, 1080}, {800, 600}}); }

    // The first volume that has the file wins.
    static void UseLogo(const Bytes& file) {
        AddVolume({{kQuietBootLogoFile, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, file}}}});
    }

    void AttachMonitor(uint32_t width, uint32_t height) {
        // Bit 1 of this EDID byte marks the first detailed timing as the preferred one. That
        // timing keeps the low eight bits of each size in one byte and the high four bits in the
        // upper half of another: 2560 is 0xA00 and gives 0x00 and 0xA0.
        edid[0x18] = 0x02;
        edid[0x38] = width & 0xFF, edid[0x3A] = width >> 8 << 4;
        edid[0x3B] = height & 0xFF, edid[0x3D] = height >> 8 << 4;
        EFI_HANDLE display = HandlesWith<EFI_GRAPHICS_OUTPUT_PROTOCOL>().back();
        Install(display, monitor);
    }

    static void AddBadge(const Bytes& file) {
        // Static because a lambda used as a plain function pointer cannot capture anything.
        static Bytes badge;
        static EFI_OEM_BADGING_PROTOCOL badging{[](auto*, uint32_t* instance, BadgeFormat*, uint8_t** image,
                                                   size_t* size, ImageAlignment* alignment, size_t* x, size_t* y) {
            // The caller asks with a rising instance number until it gets an error; one badge is
            // handed out and the second request ends the search. The image is a pool copy that
            // passes to the caller.
            if ((*instance)++ > 0) return EFI_NOT_FOUND;
            *image = PoolCopy(badge).Release();
            *size = badge.size();
            *alignment = ImageAlignment::RightBottom;
            *x = *y = 10;
            return EFI_SUCCESS;
        }};
        badge = file;
        InstallOnNewHandle(badging);
    }

    static BgrtTable InstalledBgrt() {
        const Bytes& table = AcpiTables().begin()->second;
        // One table is expected, and its bytes must add up to 0 modulo 256, which is the ACPI
        // checksum rule.
        EXPECT_EQ(AcpiTables().size(), 1u);
        EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
        return ReadAt<BgrtTable>(table).value();
    }

    uint8_t edid[128] = {};
    EFI_EDID_ACTIVE_PROTOCOL monitor{sizeof edid, edid};
};

TEST_F(Logo, PicturesAreAlignedAndClipped) {
    using enum ImageAlignment;
    // Offsets count inwards from the edge aligned to, and an axis that is centred ignores its
    // offset: 1024 - 300 - 5 = 719, (1024 - 300) / 2 = 362. A centred picture within 40 % of the
    // screen has its middle at 38.2 % of the height, 293 - 50 = 243; at 410 pixels it is too wide
    // for that and goes to the true middle, 334. Custom positions are clipped, and a picture wider
    // than the screen is not drawn, yet still reports success.
    const std::tuple<ImageSize, ImagePlacement, Box> cases[] = {
        {{300, 100}, {LeftTop, 5, 7}, {5, 7, 300, 100}},
        {{300, 100}, {CentreTop, 5, 7}, {362, 7, 300, 100}},
        {{300, 100}, {RightTop, 5, 7}, {719, 7, 300, 100}},
        {{300, 100}, {CentreRight, 5, 7}, {719, 334, 300, 100}},
        {{300, 100}, {RightBottom, 5, 7}, {719, 661, 300, 100}},
        {{300, 100}, {CentreBottom, 5, 7}, {362, 661, 300, 100}},
        {{300, 100}, {LeftBottom, 5, 7}, {5, 661, 300, 100}},
        {{300, 100}, {CentreLeft, 5, 7}, {5, 334, 300, 100}},
        {{300, 100}, {Centre}, {362, 243, 300, 100}},
        {{410, 100}, {Centre}, {307, 334, 410, 100}},
        {{300, 100}, {Custom, -50, 700}, {0, 700, 250, 68}},
        {{300, 100}, {Custom, 2000, 0}, {}},
        {{1025, 10}, {LeftTop}, {}},
    };
    LoadDriver();
    for (const auto& [size, placement, box] : cases) {
        // Without clearing, the previous picture would widen the next box.
        gST->ConOut->ClearScreen(gST->ConOut);
        EXPECT_EQ(DrawImage(SolidBmp(size, kRed), placement).status, EFI_SUCCESS);
        EXPECT_EQ(BoxOf(kRed), box);
    }
    EXPECT_EQ(DrawImage(Bytes{'G', 'I', 'F'}, {}).status, EFI_UNSUPPORTED);
}

TEST_F(Logo, ScalingInterpolatesAndKeepsAtLeastOneRow) {
    LoadDriver();
    DecodedImage source, scaled;
    // BMP rows are stored from the bottom up and padded to four bytes, so the upper row is 0, 200
    // and the lower one 200, 200.
    ASSERT_EQ(DecodeBmpImage(BmpFile({2, 2}, 8, Bytes{1, 1, 0, 0, 0, 1, 0, 0}, {0, 200}), source), EFI_SUCCESS);
    ASSERT_EQ(scaled.Reserve({4, 4}), EFI_SUCCESS);
    // The target must have its size already. Doubling puts the mean of two neighbours between
    // them, (0 + 200) / 2 = 100, and repeats the last pixel at the right edge, where there is no
    // further neighbour.
    ScaleImageToScreen(source, scaled);
    EXPECT_THAT(ElementsOf<uint32_t>(BytesOfElements(scaled.pixels.first(8))),
                testing::ElementsAre(0, 100, 200, 200, 100, 150, 200, 200));

    DrawImage(SolidBmp({5000, 1}, kRed), {}, ImageFit::Scale);
    // The width is held to 40 % of 1024, which is 409. The height would shrink to less than a
    // tenth of a pixel and is kept at 1.
    EXPECT_EQ(BoxOf(kRed), (Box{0, 0, 409, 1}));
}

TEST_F(Logo, AtNativeResolutionItIsScaledAndHandedToTheOperatingSystem) {
    UseLogo(SolidBmp({1200, 900}, kRed));
    AttachMonitor(2560, 1440);
    board::form::Passwords::kQuietBoot.Store(2);
    ShowPost();
    EXPECT_EQ(Screen().width, 1920);
    // The height is limited to 40 % of 1080, or 432, which scales 1200 by 900 to 576 by 432. Then
    // x = (1920 - 576) / 2 = 672, and y = 412 - 216 = 196, from the 38.2 % line.
    EXPECT_EQ(BoxOf(kRed), (Box{672, 196, 576, 432}));

    const BgrtTable table = InstalledBgrt();
    EXPECT_EQ((Box{int(table.imageX), int(table.imageY), table.status, table.version}), (Box{672, 196, 0, 1}));
    DecodedImage handedOver;
    ASSERT_EQ(DecodeBmpImage(BmpFileAt(reinterpret_cast<uint8_t*>(table.imageAddress)), handedOver), EFI_SUCCESS);
    // The operating system gets the picture as it was drawn, not the 1200 by 900 file.
    EXPECT_EQ(handedOver.size, (ImageSize{576, 432}));
    EXPECT_EQ(handedOver.pixels.back().Red, 0xFF);

    LeaveQuietBoot();
    InvalidateBgrt();
    // Invalidating leaves the table and its picture address in place; it takes the legacy boot
    // call to remove the table.
    EXPECT_EQ(+InstalledBgrt().imageAddress, +table.imageAddress);
    RemoveBgrtForLegacyBoot();
    EXPECT_THAT(AcpiTables(), IsEmpty());
}

TEST_F(Logo, OtherwiseTheModeSuitsTheLogoAndBadgesAndTheHintJoinIt) {
    UseLogo(SolidBmp({1800, 1000}, kRed));
    AddBadge(SolidBmp({20, 20}, kGreen));
    ShowPost();
    // The only mode that holds 1800 by 1000 is chosen and the logo is drawn unscaled, with margins
    // of 60 and 40. The badge ends 10 pixels from the corner: 1920 - 20 - 10 = 1890.
    EXPECT_EQ(BoxOf(kRed), (Box{60, 40, 1800, 1000}));
    EXPECT_EQ(BoxOf(kGreen), (Box{1890, 1050, 20, 20}));
    EXPECT_THAT(RenderedTexts(), Contains(u"Please press DEL or F2 to enter UEFI BIOS setting"));
    EXPECT_THAT(AcpiTables(), IsEmpty());

    SetGopModeNearest(700, 500);
    EXPECT_EQ(Screen().width, 800);
    RestoreLogoResolution();
    EXPECT_EQ(Screen().width, 1920);
}

TEST_F(Logo, ABadgeThatCannotBeDrawnLeavesNoTableAndNoHint) {
    // Just the BMP signature, with no header behind it.
    AddBadge({'B', 'M'});
    board::form::Passwords::kQuietBoot.Store(2);
    ShowPost();
    EXPECT_THAT(AcpiTables(), IsEmpty());
    EXPECT_THAT(RenderedTexts(), IsEmpty());
}

TEST_F(Logo, AUhdScreenGetsTheHintAsAPicture) {
    SetDisplayModes({{3840, 2160}});
    ShowPost();
    EXPECT_THAT(RenderedTexts(), IsEmpty());
    const auto hint = GetDrawnImageBounds().value();
    // The picture touches the bottom edge, and equal margins left and right make twice x plus the
    // width equal to the screen's width.
    EXPECT_EQ(hint.y + hint.size.height, 2160u);
    EXPECT_EQ(2 * hint.x + hint.size.width, 3840u);
}

TEST_F(Logo, TheMonitorDecidesTheModeOnlyAtNativeResolution) {
    SetDisplayModes({{800, 600}, {1920, 1080}, {1024, 768}, {1280, 720}});
    LoadDriver();
    // The first case must come first: it expects the mode to be left alone, and later cases change
    // it. Without an exact match the result is not simply the largest mode that fits, as 2560 by
    // 1440 gives 1280 although 1920 by 1080 is listed.
    const std::tuple<uint8_t, ImageSize, int> cases[] = {
        {1, {1920, 1080}, 800}, {2, {1920, 1080}, 1920}, {2, {2560, 1440}, 1280}, {2, {1280, 1024}, 1024}};
    for (const auto& [quietBoot, timing, width] : cases) {
        board::form::Passwords::kQuietBoot.Store(quietBoot);
        AttachMonitor(timing.width, timing.height);
        SelectGopModeFromEdid();
        EXPECT_EQ(Screen().width, width);
    }
}

TEST_F(Logo, ThePlatformsImageAndTheProgressBar) {
    static const Bytes file = SolidBmp({8, 4}, kGreen);
    static OemImageProtocol source{[](auto*) { return EFI_WARN_DELETE_FAILURE; },
                                   [](auto*, size_t* x, size_t* y, const uint8_t** image) {
                                       *x = 3, *y = 5, *image = file.data();
                                       return EFI_SUCCESS;
                                   }};
    InstallOnNewHandle(source);
    ShowPost();
    // The status comes from the protocol's first function; a warning there does not keep the
    // picture from being drawn.
    EXPECT_EQ(ShowOemImage(), EFI_WARN_DELETE_FAILURE);
    EXPECT_EQ(BoxOf(kGreen), (Box{3, 5, 8, 4}));

    ProgressBarState bar{
        .x = 100, .y = 500, .width = 40, .height = 10, .fill = {0, 0, 0xFF, 0}, .stepWidth = 20, .shown = true};
    // The bar keeps its progress between calls and has a border of 2 pixels. The first step ends
    // at 120, filling 102 to 119, which is 18; the second reaches the inner limit of 36, and a
    // third adds nothing.
    for (const int width : {18, 36, 36}) {
        DrawProgressBar(bar);
        EXPECT_EQ(BoxOf(kRed), (Box{102, 502, width, 6}));
    }
}

}  // namespace
