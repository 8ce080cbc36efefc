/*
 * Starts the simulated machine with a display, fonts and pictures, opens the screen, and turns a
 * test's clicks and keys into events. Keys go straight to the event loop, while pointer reports
 * wait in a queue that the loop empties through Read, since the fixture is its own pointer device.
 * Every input ends in Pass, so a test can look at the screen right after it. The destructor takes
 * things down in the opposite order to the constructor.
 */
#include "tests/gui/gui_fixture.h"

#include <algorithm>
#include <array>

#include "board/platform/picture_service.h"
#include "gui/framework/clock.h"
#include "gui/framework/compositor.h"
#include "gui/framework/display.h"
#include "gui/framework/fonts.h"
#include "tests/support/paths.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/graphics_output.h"
#include "uefi/vendor/image_resource.h"

namespace {

// Wraps a built resource in a freeform firmware file with one raw section, found by its GUID.
platform::VolumeFile GeneratedFile(const EFI_GUID& name, const std::string& file) {
    return {
        name, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, ReadHostFile(BuildPath("generated/resources/" + file))}}};
}

}  // namespace

// Makes no pass of its own, so changes still pending count as a difference. The comparison is
// exact, byte for byte.
bool ShowsAPlainComposite() {
    CCompositor& compositor = GetCompositor();
    const raster::IntRect screen = compositor.GetScreenRect();
    raster::Bitmap plain;
    plain.Allocate(screen.Width(), screen.Height());
    plain.Erase(raster::kBlack);
    raster::Canvas canvas{plain};
    compositor.GetRootView()->Composite(canvas, std::array{screen}, screen, 0, 0);
    return std::ranges::equal(plain.AsBytes(), compositor.GetScreenBitmap().AsBytes());
}

// The order matters: the display modes and the volume must be there before their users are
// located, and the fonts are loaded before the screen opens.
GuiTest::GuiTest() {
    platform::PowerOn();
    platform::SetDisplayModes({{1024, 768}});
    platform::AddVolume({GeneratedFile(kRegularFont, "regular.ttf"), GeneratedFile(kStrongFont, "strong.ttf"),
                         GeneratedFile(kEastAsianFont, "east_asian.ttf"),
                         GeneratedFile(kGuiImageFile, "pictures.bin")});
    board::InstallPictureService();
    Locate<ImageResourceProtocol>()->Open(&kGuiImageFile);

    GetDisplay().Attach(Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
    LoadGuiFonts();
    OpenScreen();
    GetCompositor().GetCursorView()->SetVisible(false);
    GetEventLoop().SetPointerDevice(this);
}

GuiTest::~GuiTest() {
    // Comes first, so that the loop no longer holds a pointer to a fixture that is going away.
    GetEventLoop().SetPointerDevice(nullptr);
    CloseScreen();
    ReleaseGuiFonts();
}

CView* GuiTest::AddBox(CView* parent, raster::IntRect place, raster::Color color) {
    CView* view = Create<CView>(parent);
    // The parent hears of the box while it has no place or size yet. The setters below then reach
    // it as ordinary changes.
    parent->NotifyChildAdded(view);
    view->SetPosition(place.left, place.top);
    view->SetSize(place.Width(), place.Height());
    view->SetBackgroundColor(color);
    return view;
}

void GuiTest::Pass() {
    // Restored rather than cleared at the end, so that a Pass made from within another leaves the
    // outer one a single pass too.
    const bool before = std::exchange(gProgressPass, true);
    GetEventLoop().RunModalLoop();
    gProgressPass = before;
}

void GuiTest::RunFor(uint64_t milliseconds) {
    // Each round moves the clock by 4 ms and then makes a pass, so timers are served nearly on
    // time. The end may be overshot by a few milliseconds: 10 becomes 12.
    for (const uint64_t end = GetMilliseconds() + milliseconds; GetMilliseconds() < end; Pass()) {
        platform::PassTime(std::chrono::milliseconds{4});
    }
    Pass();
}

void GuiTest::Press(std::initializer_list<platform::Key> keys) {
    for (const platform::Key& key : keys) {
        // The firmware's shift state counts only with its valid bit set, so a key with modifiers
        // carries that bit as well.
        const uint32_t shiftState = key.modifiers == 0 ? 0 : key.modifiers | EFI_SHIFT_STATE_VALID;
        GetEventLoop().DispatchKey({.scanCode = key.scanCode, .character = key.character, .shiftState = shiftState});
        Pass();
    }
}

void GuiTest::Type(std::u16string_view text) {
    for (const char16_t character : text) Press(character);
}

void GuiTest::Report(const PointerState& state) {
    // Kept so that the next move, press or release can repeat the part of the state that it does
    // not change.
    pointer_ = state;
    reports_.push_back(state);
    Pass();
    Pass();
}

void GuiTest::Click(int x, int y) {
    MoveTo(x, y);
    ButtonDown();
    ButtonUp();
}

void GuiTest::Click(const CView* view) {
    Click(view->GetScreenX() + view->GetWidth() / 2, view->GetScreenY() + view->GetHeight() / 2);
}

void GuiTest::DragWithoutRelease(int fromX, int fromY, int toX, int toY) {
    constexpr int kSteps = 8;
    MoveTo(fromX, fromY);
    ButtonDown();
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. From 0 to 10
        // the steps are 1, 2, 3, 5, 6, 7, 8, 10.
        MoveTo(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
    }
}

void GuiTest::Drag(int fromX, int fromY, int toX, int toY) {
    DragWithoutRelease(fromX, fromY, toX, toY);
    ButtonUp();
}

raster::IntRect GuiTest::InkOf(const raster::IntRect& area) {
    // Empty until the first lit pixel, and returned so for an area that is all black.
    raster::IntRect ink;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelAt(x, y) != 0) ink = ink.Union(raster::IntRect::At(x, y, 1, 1));
        }
    }
    return ink;
}

std::optional<PointerState> GuiTest::Read() {
    if (reports_.empty()) return std::nullopt;
    const PointerState report = reports_.front();
    reports_.pop_front();
    return report;
}
