// Draws every widget in each of its looks, and compares the sheet with the one that a person has approved.
#include "gui/raster/image_decoder.h"
#include "gui/widgets/button.h"
#include "gui/widgets/clock_widget.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/curve_thumbnail.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/flow_container.h"
#include "gui/widgets/image_widgets.h"
#include "gui/widgets/layered_button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/pickers.h"
#include "gui/widgets/scroll_list_container.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/slide_out_panel.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/switch.h"
#include "gui/widgets/text_area.h"
#include "gui/widgets/text_item.h"
#include "gui/widgets/tree_node.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "tests/support/paths.h"

using namespace theme;

namespace {

// A control of 180 by 32 leaves 20 pixels between columns and 6 between lines.
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 38;
constexpr StyleRow kCell[] = {Size(180, 32)};
// Gives the looks different colours, so that a mix-up between focus and hover shows in the
// picture. The height is fixed here to keep a line within its cell.
constexpr StyleRow kLitText[] = {
    kBodyText,
    {Attr::FocusedForeground, kAccent},
    {Attr::FocusedBackground, kFocusWash},
    {Attr::HoverBackground, kHoverWash},
    {Attr::HoverFocusedForeground, kWarning},
    {Attr::AutoHeight, false},
};
// Each look that has a picture of its own gets a different arrow, which makes a wrong choice
// visible.
constexpr StyleRow kArrows[] = {
    Size(20, 20),
    {Attr::Image, Picture::ChevronDown},
    {Attr::FocusedImage, Picture::ChevronDownLit},
    {Attr::HoverImage, Picture::ChevronUp},
    {Attr::HoverFocusedImage, Picture::ChevronUpLit},
};
constexpr StyleRow kPicker[] = {
    kControlFrame,
    Size(190, 32),
    {Attr::TextX, 12},
    {Attr::FocusedForeground, kAccent},
    {Attr::LeftMargin, 10},
    {Attr::TopMargin, 6},
    {Attr::UpImage, Picture::ChevronUp},
    {Attr::DownImage, Picture::ChevronDown},
};

// Fills the sheet from top to bottom. AddLooks moves top_ down by one line per call, while
// AddOpenWidgets and AddDisplays only read it, so they must come after all the lines and share the
// space below them.
class ReferenceSheetTest : public WidgetTest {
protected:
    // One line of the sheet: normal, focused, greyed, hover and hover-focused.
    void AddLooks(const std::function<CWidget*()>& make) {
        // The column is the look's numeric value, so the order of the Look enumerators decides the
        // order on the sheet. The columns start at x 12, 212, 412, 612 and 812.
        for (int column = 0; column < int{kLookCount}; ++column) {
            const auto look = static_cast<Look>(column);
            // Every look needs a widget of its own, since all five stay on the page until the
            // picture is taken. The position is set afterwards, so the callers' styles need none.
            CWidget* widget = make();
            widget->GetView()->SetPosition(12 + column * kCellWidth, top_);
            widget->SetVisualState(look == Look::Greyed ? VisualState::Greyed : VisualState::Normal);
            // The handlers are called directly instead of moving the focus or the pointer, which
            // lets many widgets look focused or hovered at the same time.
            if (look == Look::Focused || look == Look::HoverFocused) widget->OnFocusGained();
            if (look == Look::Hover || look == Look::HoverFocused) widget->OnHover({});
        }
        top_ += kCellHeight;
    }

    // Adds thirteen lines, which takes top_ from 10 to 10 + 13 * 38 = 504. A line put in or taken
    // out shifts everything below it, and the approved picture then has to be renewed.
    void AddLookLines() {
        auto* cells =
            Add<CPageContainer>(page, {Size(kCellWidth, kScreenHeight)});  // A tree node takes its parent's width.
        const WidgetValue one = WidgetValue::OfNumber(1);
        AddLooks([&] { return AddLabelled<CTextItem>(page, {kLitText, kCell}, u"Text item"); });
        AddLooks([&] { return AddLabelled<CButton>(page, {kButton, kCell}, u"Button"); });
        AddLooks([&] { return AddLabelled<CButton>(page, {kLanguageButton}, u"With an icon"); });
        AddLooks([&] {
            return AddLabelled<CLayeredButton>(page,
                                               {kLitText,
                                                kCell,
                                                {Attr::AutoHeight, true},
                                                {Attr::TextVAlign, Align::Center},
                                                {Attr::IndicatorImage, Picture::RemoveShortcut},
                                                {Attr::HoverIndicatorImage, Picture::RemoveShortcutLit}},
                                               u"Layered");
        });
        AddLooks([&] { return AddControl<CSwitch>(page, {kSwitch}, ItemClass::CheckBox, one); });
        // The switch above is on, with the value 1. This one has an empty value and another
        // legend, so both sides of the widget are covered.
        AddLooks([&] {
            return AddControl<CSwitch>(page, {kSwitch, {Attr::LegendKind, LegendKind::FanControl}}, ItemClass::CheckBox,
                                       {});
        });
        // The numbers are bytes in two's complement: 0x85 is -123, in a range from -128 to 127.
        // Read as unsigned, the minimum would be above the maximum, so the case depends on the
        // item class being respected.
        AddLooks([&] {
            return AddControl<CEditBox>(page, {kEditBox, kCell}, ItemClass::Signed8, WidgetValue::OfNumber(0x85),
                                        NumberRange{0x80, 0x7F});
        });
        AddLooks([&] { return AddControl<CComboBox>(page, {kComboBox, kCell}, ItemClass::OneOf, one, Options(3)); });
        AddLooks([&] {
            return AddControl<CDatePicker>(page, {kPicker}, ItemClass::Date, WidgetValue::OfTime({2024, 2, 28}));
        });
        AddLooks([&] { return Add<CClock>(page, {kClock}); });
        AddLooks([&] {
            return AddLabelled<CImageLabel>(page,
                                            {Size(64, 32),
                                             {Attr::Image, Picture::LiveValue},
                                             {Attr::HoverImage, Picture::UnderlineHover},
                                             {Attr::TextSize, kTextSmall}},
                                            u"42");
        });
        AddLooks([&] { return Add<CImageButton>(page, {kArrows}); });
        AddLooks([&] {
            return AddLabelled<CTreeNodeContainer>(cells,
                                                   {Size(200, 23),
                                                    {Attr::TextSize, kTextBody},
                                                    {Attr::Expandable, true},
                                                    {Attr::CollapsedImage, Picture::ChevronRight},
                                                    {Attr::ActionImage, Picture::AddShortcut},
                                                    {Attr::HoverActionImage, Picture::AddShortcutLit}},
                                                   u"Tree node");
        });
    }

    void AddOpenWidgets() {
        OptionTexts options = Options(14);
        // The third entry has a formatting code in front of its word, so the sheet also covers
        // text that is not drawn in the list's plain colours.
        options.entries[2] = u"[:C 08 FF000000 FFFFC247]Coloured";
        AddControl<CListBox>(page, {kListBox, Box(12, top_, 180, 0)}, ItemClass::OneOf, {}, options)->OnFocusGained();
        // The key goes straight to the widget and not through the focus chain, so the combo box
        // and the time picker can both stand open in one picture.
        AddControl<CComboBox>(page, {kComboBox, kCell, At(212, top_)}, ItemClass::OneOf, WidgetValue::OfNumber(1),
                              Options(4))
            ->OnKey(KeyActionCode::Select);
        AddControl<CTimePicker>(page, {kPicker, At(412, top_)}, ItemClass::Time,
                                WidgetValue::OfTime({2024, 1, 1, 9, 7, 3}))
            ->OnKey(KeyActionCode::Select);
    }

    void AddDisplays() {
        // The attributes carry the addresses of these objects, and the page is still drawn after
        // this function has returned. They are static so that the addresses stay valid.
        static constexpr CurveKind kHistory{.fullScale = 100};
        static constexpr CurveKind kFanCurve{.isFanCurve = true};
        static constexpr FanProfile kProfile{.standard = {{20, 50, 90, 120, 150}, {70, 60, 30, 5, 5}}};
        auto* history = Add<CCurveThumbnail>(page, {Box(612, top_, 180, 100), {Attr::CurveKind, &kHistory}});
        // The samples climb from 30 to 89 and drop back to 30 at every sixtieth. The last one,
        // number 149, is 30 + 29 = 59, so the curve ends in mid-climb.
        for (uint16_t i = 0; i < 150; ++i) history->AppendSample(static_cast<uint16_t>(30 + i % 60));
        Add<CCurveThumbnail>(page, {Box(812, top_, 180, 100),
                                    {Attr::CurveKind, &kFanCurve},
                                    {Attr::FanProfile, &kProfile},
                                    {Attr::PlotX, 8},
                                    {Attr::PlotY, 8}});
        Add<CSlider>(page, {Box(212, top_ + 160, 380, 20)})->SetProgress(37, 0);
        Add<CSeparator>(page, {Box(212, top_ + 195, 380, 10), {Attr::Foreground, kRule}});

        // The loop adds 20 before it places each line, so the first one lies at top_ + 140 and the
        // last at top_ + 200.
        int y = top_ + 120;
        for (const auto style : {SeparatorStyle::Hairline, SeparatorStyle::GlowRight, SeparatorStyle::GlowLeft,
                                 SeparatorStyle::GlowCentre}) {
            // Created directly and not through Add, so it gets no attribute list, and its colour,
            // place and size are set on its view.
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
    // A channel may be off by 24 in either direction; from 25 on the pixel counts as changed.
    constexpr int kTolerance = 24;
    int changed = 0;
    // The sheet's size drives both loops and its coordinates index both pictures, so the approved
    // one must be at least as large.
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const auto differs = [&](auto channel) {
                // Both channels become int first, so that a sheet brighter than the approved
                // picture gives a negative difference and not a wrapped one.
                return std::abs(int(channel(approved.At(x, y))) - int(channel(sheet.At(x, y)))) > kTolerance;
            };
            // Adds 1 at most, however many of the three channels differ.
            changed += differs(raster::RedOf) || differs(raster::GreenOf) || differs(raster::BlueOf);
        }
    }
    return changed;
}

// Saves the screen before it reads the approved picture, so there is something to look at and copy
// even when that picture is missing or can't be decoded.
void ExpectApproved(const std::string& name) {
    const std::string drawn = BuildPath(name);
    platform::Screen().SavePng(drawn);

    const std::string approvedPath = SourcePath("tests/data/" + name);
    const Bytes file = ReadHostFile(approvedPath);
    raster::MemoryStream stream{file};
    const auto approved = raster::CreateImageDecoder(stream)->Decode(stream);
    // ASSERT_TRUE returns from this function only, which is why the function returns void and why
    // the tests call it last.
    ASSERT_TRUE(approved);
    // Up to 39 changed pixels pass, wherever on the sheet they are.
    EXPECT_LT(CountChangedPixels(*approved, platform::Screen()), 40)
        << "Look at " << drawn << ". If it is right, copy it to " << approvedPath;
}

TEST_F(ReferenceSheetTest, LooksAsApproved) {
    page->GetView()->SetBackgroundColor(kPanel);
    // The order is fixed: the next two calls place their widgets below the lines, at the top_ that
    // this call leaves.
    AddLookLines();
    AddOpenWidgets();
    AddDisplays();
    RunFor(200);
    ExpectApproved("widget_sheet.png");
}

TEST_F(ReferenceSheetTest, PanelsAndChartsLookAsApproved) {
    page->GetView()->SetBackgroundColor(kPanel);
    // Three buttons of 88 with gaps of 6 end at 8 + 276 = 284 and fit into 300. A fourth would end
    // at 378, so the flow has to break.
    auto* flow = Add<CFlowContainer>(page, {Box(20, 20, 300, 130),
                                            {Attr::Background, kRaised},
                                            {Attr::LeftMargin, 8},
                                            {Attr::TopMargin, 8},
                                            {Attr::GapX, 6},
                                            {Attr::GapY, 6}});
    // Four buttons of 32 with three gaps of 4 need 140 pixels and the list has 130, so its content
    // is too tall and the sheet shows how it is cut off.
    auto* list = Add<CScrollListContainer>(page, {Box(340, 20, 180, 130),
                                                  {Attr::Background, kRaised},
                                                  {Attr::Orientation, ScrollAxis::Vertical},
                                                  {Attr::Spacing, 4}});
    auto* panel = Add<CScrollContainer>(
        page, {Box(540, 20, 180, 130), {Attr::Orientation, ScrollAxis::Vertical}, {Attr::Image, Picture::FaqPanel}});
    for (const std::u16string_view text : {u"One", u"Two", u"Three", u"Four"}) {
        AddLabelled<CButton>(flow, {kButton, Size(88, 32)}, text);
        AddLabelled<CButton>(list, {kButton, kCell}, text);
        AddLabelled<CButton>(panel, {kButton, kCell}, text);
    }
    // 179 is the last column of a panel 180 wide, at the upper right corner where it opens.
    panel->OnHover({.x = 179});
    AddControl<CTextArea>(
        page, {kEditBox, Box(740, 20, 264, 130)}, ItemClass::Text,
        WidgetValue::OfText(u"A text area, whose long lines wrap at its edge.\nIts caret is at the start."),
        TextLimits{0, 99});

    // The scale runs over 270 degrees, from the lower left across the top to the lower right. The
    // end is written as 405 and not 45 to keep it above the start.
    auto* dial = Add<CLineChart>(page, {Box(20, 170, 200, 200),
                                        {Attr::Background, kTextSoft},
                                        {Attr::StartAngle, 135},
                                        {Attr::EndAngle, 405},
                                        {Attr::FirstNeedleImage, Picture::ChevronUpLit}});
    dial->SetItemClass(ItemClass::Unsigned16);
    dial->SetValue(WidgetValue::OfNumber(600));
    dial->SetUnitText(u"RPM");

    static constexpr FanProfile kProfile{.stops = 1, .manual = {{99, 149, 248, 297, 346}, {197, 180, 120, 60, 0}}};
    auto* chart = Add<CFanCurveChart>(page, {Box(340, 170, 515, 266),
                                             {Attr::Background, kField},
                                             {Attr::PlotX, 10},
                                             {Attr::PlotY, 10},
                                             {Attr::FanProfile, &kProfile}});
    // The chart gets its point buttons first, then its mode, and only then are the points
    // restored, so that there are buttons to place.
    for (size_t i = 0; i < kFanCurvePoints; ++i) Add<CButton>(chart, {kButton, Size(21, 21)});
    chart->SetFanChartMode(FanMode::Manual);
    chart->RestoreFanChartPoints();
    // Lets the panel finish opening before the drag begins.
    RunFor(800);
    // The drag starts on the third manual point: 340 + 10 + 248 = 598 across and 170 + 10 + 120 =
    // 300 down. The button stays pressed, so the sheet shows the chart in the middle of a drag.
    DragWithoutRelease(598, 300, 560, 250);
    ExpectApproved("panel_sheet.png");
}

}  // namespace
