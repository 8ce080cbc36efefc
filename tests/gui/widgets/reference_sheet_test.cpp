// Draws every widget in each of its looks, and compares the sheet with the one that a person has approved.
#include "gui/raster/image_decoder.h"
#include "gui/widgets/button.h"
#include "gui/widgets/clock_widget.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/curve_thumbnail.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/image_widgets.h"
#include "gui/widgets/layered_button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/pickers.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/switch.h"
#include "gui/widgets/text_item.h"
#include "gui/widgets/tree_node.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "tests/support/paths.h"

using namespace theme;

namespace {

constexpr int kCellWidth = 200;
constexpr int kCellHeight = 38;
constexpr StyleRow kCell[] = {Size(180, 32)};
constexpr StyleRow kLitText[] = {
    kBodyText,
    {Attr::FocusedForeground, kAccent},
    {Attr::FocusedBackground, kFocusWash},
    {Attr::HoverBackground, kHoverWash},
    {Attr::HoverFocusedForeground, kWarning},
    {Attr::AutoHeight, false},
};
constexpr StyleRow kArrows[] = {
    Size(20, 20),
    {Attr::Image, Picture::ChevronDown},
    {Attr::FocusedImage, Picture::ChevronDownLit},
    {Attr::HoverImage, Picture::ChevronUp},
    {Attr::HoverFocusedImage, Picture::ChevronUpLit},
};
constexpr StyleRow kPicker[] = {
    kControlFrame, Size(190, 32), {Attr::TextX, 12}, {Attr::FocusedForeground, kAccent}, {Attr::LeftMargin, 10},
    {Attr::TopMargin, 6}, {Attr::UpImage, Picture::ChevronUp}, {Attr::DownImage, Picture::ChevronDown},
};

class ReferenceSheetTest : public WidgetTest {
protected:
    // One line of the sheet: normal, focused, greyed, hover and hover-focused.
    void AddLooks(const std::function<CWidget*()>& make) {
        for (int column = 0; column < int{kLookCount}; ++column) {
            const auto look = static_cast<Look>(column);
            CWidget* widget = make();
            widget->GetView()->SetPosition(12 + column * kCellWidth, top_);
            widget->SetVisualState(look == Look::Greyed ? VisualState::Greyed : VisualState::Normal);
            if (look == Look::Focused || look == Look::HoverFocused) widget->OnFocusGained();
            if (look == Look::Hover || look == Look::HoverFocused) widget->OnHover({});
        }
        top_ += kCellHeight;
    }

    void AddLookLines() {
        auto* cells = Add<CPageContainer>(page, {Size(kCellWidth, kScreenHeight)});  // A tree node takes its parent's width.
        const WidgetValue one = WidgetValue::OfNumber(1);
        AddLooks([&] { return AddLabelled<CTextItem>(page, {kLitText, kCell}, u"Text item"); });
        AddLooks([&] { return AddLabelled<CButton>(page, {kButton, kCell}, u"Button"); });
        AddLooks([&] { return AddLabelled<CButton>(page, {kLanguageButton}, u"With an icon"); });
        AddLooks([&] {
            return AddLabelled<CLayeredButton>(page, {kLitText, kCell, {Attr::AutoHeight, true}, {Attr::TextVAlign, Align::Center}, {Attr::IndicatorImage, Picture::RemoveShortcut}, {Attr::HoverIndicatorImage, Picture::RemoveShortcutLit}}, u"Layered");
        });
        AddLooks([&] { return AddControl<CSwitch>(page, {kSwitch}, ItemClass::CheckBox, one); });
        AddLooks([&] { return AddControl<CSwitch>(page, {kSwitch, {Attr::LegendKind, LegendKind::FanControl}}, ItemClass::CheckBox, {}); });
        AddLooks([&] { return AddControl<CEditBox>(page, {kEditBox, kCell}, ItemClass::Signed8, WidgetValue::OfNumber(0x85), NumberRange{0x80, 0x7F}); });
        AddLooks([&] { return AddControl<CComboBox>(page, {kComboBox, kCell}, ItemClass::OneOf, one, Options(3)); });
        AddLooks([&] { return AddControl<CDatePicker>(page, {kPicker}, ItemClass::Date, WidgetValue::OfTime({2024, 2, 28})); });
        AddLooks([&] { return Add<CClock>(page, {kClock}); });
        AddLooks([&] { return AddLabelled<CImageLabel>(page, {Size(64, 32), {Attr::Image, Picture::LiveValue}, {Attr::HoverImage, Picture::UnderlineHover}, {Attr::TextSize, kTextSmall}}, u"42"); });
        AddLooks([&] { return Add<CImageButton>(page, {kArrows}); });
        AddLooks([&] {
            return AddLabelled<CTreeNodeContainer>(cells, {Size(200, 23), {Attr::TextSize, kTextBody}, {Attr::Expandable, true}, {Attr::CollapsedImage, Picture::ChevronRight}, {Attr::ActionImage, Picture::AddShortcut}, {Attr::HoverActionImage, Picture::AddShortcutLit}}, u"Tree node");
        });
    }

    void AddOpenWidgets() {
        OptionTexts options = Options(14);
        options.entries[2] = u"[:C 08 FF000000 FFFFC247]Coloured";
        AddControl<CListBox>(page, {kListBox, Box(12, top_, 180, 0)}, ItemClass::OneOf, {}, options)->OnFocusGained();
        AddControl<CComboBox>(page, {kComboBox, kCell, At(212, top_)}, ItemClass::OneOf, WidgetValue::OfNumber(1), Options(4))
            ->OnKey(KeyActionCode::Select);
        AddControl<CTimePicker>(page, {kPicker, At(412, top_)}, ItemClass::Time, WidgetValue::OfTime({2024, 1, 1, 9, 7, 3}))
            ->OnKey(KeyActionCode::Select);
    }

    void AddDisplays() {
        static constexpr CurveKind kHistory{.fullScale = 100};
        static constexpr CurveKind kFanCurve{.isFanCurve = true};
        static constexpr FanProfile kProfile{.standard = {{20, 50, 90, 120, 150}, {70, 60, 30, 5, 5}}};
        auto* history = Add<CCurveThumbnail>(page, {Box(612, top_, 180, 100), {Attr::CurveKind, &kHistory}});
        for (uint16_t i = 0; i < 150; ++i) history->AppendSample(static_cast<uint16_t>(30 + i % 60));
        Add<CCurveThumbnail>(page, {Box(812, top_, 180, 100), {Attr::CurveKind, &kFanCurve}, {Attr::FanProfile, &kProfile}, {Attr::PlotX, 8}, {Attr::PlotY, 8}});
        Add<CSlider>(page, {Box(212, top_ + 160, 380, 20)})->SetProgress(37, 0);
        Add<CSeparator>(page, {Box(212, top_ + 195, 380, 10), {Attr::Foreground, kRule}});

        int y = top_ + 120;
        for (const auto style : {SeparatorStyle::Hairline, SeparatorStyle::GlowRight, SeparatorStyle::GlowLeft, SeparatorStyle::GlowCentre}) {
            auto* drawable = Create<CSeparatorDrawable>(page->GetView());
            drawable->SetStyle(style, false);
            drawable->GetView()->SetForegroundColor(kAccent);
            drawable->GetView()->SetPosition(612, y += 20);
            drawable->GetView()->SetSize(380, 8);
        }
    }

private:
    int top_ = 10;
};

// Another release of the font or of a renderer may shade an edge differently.
int CountChangedPixels(const raster::Bitmap& approved, const platform::Picture& sheet) {
    constexpr int kTolerance = 24;
    int changed = 0;
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const auto differs = [&](auto channel) {
                return std::abs(int(channel(approved.At(x, y))) - int(channel(sheet.At(x, y)))) > kTolerance;
            };
            changed += differs(raster::RedOf) || differs(raster::GreenOf) || differs(raster::BlueOf);
        }
    }
    return changed;
}

TEST_F(ReferenceSheetTest, LooksAsApproved) {
    page->GetView()->SetBackgroundColor(kPanel);
    AddLookLines();
    AddOpenWidgets();
    AddDisplays();
    RunFor(200);
    const std::string drawn = BuildPath("widget_sheet.png");
    platform::Screen().SavePng(drawn);

    const std::string approvedPath = SourcePath("tests/data/widget_sheet.png");
    const Bytes file = ReadHostFile(approvedPath);
    raster::MemoryStream stream{file};
    const auto approved = raster::CreateImageDecoder(stream)->Decode(stream);
    ASSERT_TRUE(approved);
    EXPECT_LT(CountChangedPixels(*approved, platform::Screen()), 40)
        << "Look at " << drawn << ". If it is right, copy it to " << approvedPath;
}

}  // namespace
