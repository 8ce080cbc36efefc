// Shows what the raster kit and the graphical runtime can draw, without any setup page. The text to wrap comes from
// the variable SheetText, a paragraph between each two form feeds.
#include "board/flash/flash_disk.h"
#include "board/main.h"
#include "board/platform/debug_log.h"
#include "frontend/session/pointer.h"
#include "gui/framework/display.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/fonts.h"
#include "gui/framework/image_cache.h"
#include "gui/framework/root_component.h"
#include "gui/framework/text_label.h"
#include "resources/picture_ids.h"
#include "resources/theme.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/dxe_services.h"
#include "uefi/protocol/graphics_output.h"

namespace {

using raster::IntRect;

// SheetText is looked up under this GUID, so whatever sets the variable has to use the same one.
constexpr EFI_GUID kSheetVendor = "6B1F0C52-7A3E-4D19-8C55-2E9D41B07A66"_guid;

// Made at run time, so it shows that the image's constructors have run.
const std::string kGreeting = Format("sheet: constructors %a", "ran");

class Shapes final : public CComponent {
public:
    using CComponent::CComponent;

    // The order matters, since later shapes cover earlier ones and the canvas keeps each transform
    // until it is restored.
    void OnPaint(raster::Canvas& canvas) override {
        using namespace raster;
        // The same rectangle is drawn twice: first only a blur outside its edge, then the fill in
        // the middle of that shadow.
        canvas.DrawRoundRect({20, 20, 180, 140}, 16, {.antiAlias = true, .blur = {12, BlurStyle::Outer}});
        canvas.DrawRoundRect({20, 20, 180, 140}, 16, {.color = theme::kAccentDeep, .antiAlias = true});
        // The box is 120 by 120 and the corner radius 60, half of that, so the outline becomes a
        // ring.
        canvas.DrawRoundRect(
            {210, 20, 330, 140}, 60,
            {.color = theme::kDanger, .antiAlias = true, .style = PaintStyle::Stroke, .strokeWidth = 5});
        const Point zigzag[] = {{360, 140}, {400, 30}, {440, 110}, {520, 20}, {520, 140}};
        canvas.DrawPolyline(zigzag, {.antiAlias = true, .strokeWidth = 2});

        // Save and Restore keep the shift and the clip away from the icon below. The shift comes
        // before the clip, so it moves the polygon too: its points from x 360 to 520 land at 550
        // to 710, beside the polyline, and the gradient's centre moves from 460 to 650.
        canvas.Save();
        canvas.Translate(190, 0);
        canvas.ClipPolygon(zigzag);
        canvas.DrawPaint({.gradient = RadialGradient{{460, 100}, 120, theme::kWarning, theme::kDanger}});
        canvas.Restore();

        // No Restore follows, so the icon and the text both turn around this one point, as would
        // anything drawn after them.
        canvas.Rotate(30, {850, 80});
        const Bitmap& icon = GetImageCache().LoadImageByFile(kGuiImageFile, static_cast<uint16_t>(Picture::FaqIcon));
        canvas.DrawBitmapRect(icon, icon.Bounds(), {790, 10, 910, 130});
        canvas.DrawText(u"Turned text", {800, 140}, {.textSize = 18});
    }
};

// Hands the view back so that a call can be chained to it.
CView* Place(CView* view, const IntRect& place) {
    view->SetPosition(place.left, place.top);
    view->SetSize(place.Width(), place.Height());
    return view;
}

CTextLabel* AddText(CView* page, const IntRect& place, int size, std::u16string_view text) {
    auto* label = Create<CTextLabel>(page);
    Place(label->GetView(), place)->SetForegroundColor(theme::kText);
    label->SetFontSize(size);
    label->SetVAlign(Align::Start);
    label->SetLabelText(text);
    return label;
}

void AddParagraphs(CView* page) {
    const std::u16string all = Ucs2Field(ReadVariable({u"SheetText", kSheetVendor}).value_or(Bytes{}));
    int cell = 0;
    // The condition looks at the end found by the previous pass, so the text after the last form
    // feed still gets its label, and an empty text gets one empty label. For "a\fb" the first pass
    // ends at 1, the second starts at 2 and finds npos, and substr cuts the length to what is
    // left.
    for (size_t start = 0, end = 0; end != all.npos; start = end + 1, ++cell) {
        end = all.find(u'\f', start);
        // Three columns, filled row by row: cell 4 is in column 1 of row 1, at x 32 + 330 = 362
        // and y 290 + 150 = 440.
        const IntRect place = IntRect::At(32 + cell % 3 * 330, 290 + cell / 3 * 150, 300, 140);
        AddText(page, place, theme::kTextBody, all.substr(start, end - start));
    }
}

void BuildSheet(CView* page) {
    page->SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(Picture::Background));
    page->SetShowImage(true);
    Place(Create<Shapes>(page)->GetView(), IntRect::At(32, 24, 960, 170))->SetBackgroundColor(theme::kTextSoft);

    CTextLabel* heading =
        AddText(page, IntRect::At(32, 205, 500, 50), theme::kTextDisplay, u"Shadowed \x1B[;36;mheading");
    heading->SetFont(kStrongFont);
    heading->SetShadow(5, theme::kDanger);
    heading->GetView()->SetDrawShadow(true);
    // Sizes 12, 14 and 16 give tops of 210, 230 and 250, so the lines, each 20 high, touch without
    // overlapping.
    for (int size = 12; size <= 16; size += 2) {
        AddText(page, IntRect::At(560, 90 + 10 * size, 440, 20), size,
                u"The quick brown fox, 0123456789; Съешь ещё булок");
    }
    AddParagraphs(page);
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    board::PrepareBoard();
    board::Log(kGreeting);
    // The volume is handed over by pointer, so it is static and its bytes outlive this function.
    static Bytes volume;
    board::ReadFlashVolume(volume);
    EFI_HANDLE handle = nullptr;
    auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
    dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle);

    auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    // A screen that already has the width keeps its mode; otherwise the modes are tried from 0 up,
    // and SetMode updates the width that the condition reads. The height is not compared.
    for (uint32_t mode = 0; graphics->Mode->Info->HorizontalResolution != theme::kScreenWidth; ++mode) {
        graphics->SetMode(graphics, mode);
    }
    GetDisplay().Attach(graphics);
    OpenPointer(theme::kScreenWidth, theme::kScreenHeight);
    // Fills in kGuiImageFile, which BuildSheet and the painting of Shapes pass on, so it has to
    // come before both.
    Locate<ImageResourceProtocol>()->Open(&kGuiImageFile);
    LoadGuiFonts();
    BuildSheet(GetRootComponent().GetView());

    for (const char* name : {"whole.png", "cut.png", "huge.png"}) {
        board::Log(
            Format("sheet: %a is %d wide", name, GetImageCache().LoadImageByPath(Format("file://%a", name)).Width()));
    }
    GetEventLoop().RunModalLoop();
    return EFI_SUCCESS;
}
