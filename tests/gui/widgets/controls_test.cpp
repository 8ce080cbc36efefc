/*
 * Exercises the single controls by keyboard and pointer, comparing the results they report as
 * short texts and checking the sizes they take. A control is usually made with an item class and a
 * value, given the focus, operated, and then judged by the recorded events. The last test repeats
 * one course of input over many kinds of widget while the event handler changes or destroys the
 * widget under it.
 */
#include "gui/widgets/button.h"
#include "gui/widgets/clock_widget.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/image_widgets.h"
#include "gui/widgets/layered_button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/list_item.h"
#include "gui/widgets/looks.h"
#include "gui/widgets/pickers.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/switch.h"
#include "gui/widgets/tree_node.h"
#include "gui/widgets/widget_host.h"
#include "tests/gui/widgets/widget_fixture.h"

using namespace platform::keys;

namespace {

using ControlsTest = WidgetTest;

constexpr raster::Color kTaken = 0x12345678;

// What the looks hold, so that two sets can be compared.
std::vector<uint32_t> Contents(const LookStyles& styles) {
    std::vector<uint32_t> contents;
    for (const Look look : {Look::Normal, Look::Focused, Look::Greyed, Look::Hover, Look::HoverFocused}) {
        const LookStyle& style = styles[look];
        contents.insert(contents.end(), {style.foreground, style.background, style.border, style.fill,
                                         style.image.index, style.icon.index, style.image.byFile ? 1u : 0u});
    }
    return contents;
}

TEST(LooksTest, EachLookTakesItsOwnColoursAndPicturesAndNothingElse) {
    struct Case {
        Attr id;
        Look look;
        // A pointer to member lets one loop check a different field for each attribute.
        raster::Color LookStyle::*colour;
    };
    const Case cases[] = {
        {Attr::Foreground, Look::Normal, &LookStyle::foreground},
        {Attr::FocusedBackground, Look::Focused, &LookStyle::background},
        {Attr::GreyedBorder, Look::Greyed, &LookStyle::border},
        {Attr::HoverFill, Look::Hover, &LookStyle::fill},
        {Attr::HoverFocusedFill, Look::HoverFocused, &LookStyle::fill},  // The highest of the looks' attributes.
    };
    for (const Case& taken : cases) {
        // Each case starts from fresh styles, so a value left by an earlier attribute cannot pass
        // for this one's.
        LookStyles styles;
        EXPECT_EQ(styles.Take({taken.id, kTaken}), nullptr);
        EXPECT_EQ(styles[taken.look].*taken.colour, kTaken) << static_cast<int>(taken.id);
    }

    LookStyles styles;
    // Taking an image hands back the place where it was stored. Colours and icons give null
    // although they are stored as well.
    const ImageRef* picture = styles.Take({Attr::HoverFocusedImage, 7});
    EXPECT_EQ(picture, &styles[Look::HoverFocused].image);
    EXPECT_EQ(styles.Take({Attr::GreyedIcon, 9}), nullptr);
    EXPECT_EQ(styles[Look::Greyed].icon.index, 9);

    const LookStyles untouched;
    LookStyles others;
    // These attributes belong to no look, so taking them must leave every compared number as in an
    // untouched set.
    for (const Attr other : {Attr::Width, Attr::Font, Attr::CornerRadius, Attr::ActiveForeground}) {
        EXPECT_EQ(others.Take({other, kTaken}), nullptr);
    }
    EXPECT_EQ(Contents(others), Contents(untouched));
}

TEST_F(ControlsTest, ButtonsCommitByKeyAndClickUnlessGreyed) {
    // Enter and the first click give one commit each, and the click on the greyed widget adds
    // none. That makes two for every kind of widget.
    for (CWidget* button : std::initializer_list<CWidget*>{AddLabelled<CButton>(page, {Box(0, 0, 100, 30)}),
                                                           AddLabelled<CImageButton>(page, {Box(0, 50, 100, 30)}),
                                                           AddLabelled<CActionListItem>(page, {Box(0, 100, 100, 30)}),
                                                           AddLabelled<CClock>(page, {Box(0, 150, 170, 36)})}) {
        Focus(button);
        Press(kEnter);
        Click(button->GetView());
        button->SetVisualState(VisualState::Greyed);
        Click(button->GetView());
        EXPECT_EQ(TakeResults(), (Texts{"commit", "commit"})) << button->GetView()->GetY();
    }
    // The first click brings the focus and with it the commit. The second finds the focus already
    // there and must not commit again.
    auto* tab = AddLabelled<CButton>(page, {Box(0, 200, 100, 30), {Attr::ActivateOnFocus, true}});
    Click(tab->GetView());
    Click(tab->GetView());
    EXPECT_EQ(TakeResults(), Texts{"commit"});
}

TEST_F(ControlsTest, AButtonFitsItselfToIconAndTextAndCanGrowAgain) {
    auto* button = AddLabelled<CButton>(page, {theme::kLanguageButton, {Attr::IconSize, 16}}, u"De");
    // The button starts with a shorter text, so this shows that the width of the first fit does
    // not limit the next one.
    button->SetValue(WidgetValue::OfText(u"Two words"));
    const CView& label = *button->GetLabel().GetView();
    EXPECT_EQ(label.GetWidth(), button->GetLabel().MeasureText(u"Two words"));
    EXPECT_LT(label.GetHeight(), 26);
    // The label follows the 16 of the icon and a gap of 5. The further 4 in the button's width lie
    // to the right of the text, so a label of 60 makes a button of 85.
    EXPECT_EQ(label.GetScreenX(), 16 + 5);
    EXPECT_EQ(button->GetView()->GetWidth(), 16 + label.GetWidth() + 9);
}

TEST_F(ControlsTest, ALayeredButtonHasAMainAndASideAction) {
    Focus(AddLabelled<CLayeredButton>(page, {Box(0, 0, 200, 26)}));
    Press({kEnter, kF4, kDelete});
    // The two clicks are one pixel apart, to probe the border between the two parts near the right
    // edge. The six inputs together must yield four results.
    Click(177, 10);
    Click(178, 10);
    Report({.x = 50, .y = 10, .third = true});
    EXPECT_EQ(TakeResults(), (Texts{"3", "0", "0", "3"}));
}

TEST_F(ControlsTest, ASwitchOnlyAsksForTheOtherState) {
    auto* toggle = AddControl<CSwitch>(page, {Box(0, 0, 120, 26)}, ItemClass::CheckBox, WidgetValue::OfNumber(0));
    Focus(toggle);
    Press(kEnter);
    // Enter and these three clicks yield two requests for 1 between them. The switch stays off,
    // because a request alone does not change its value; SetValue does.
    for (const int x : {100, 60, 20}) Click(x, 10);
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetValue(WidgetValue::OfNumber(1));
    for (const int x : {20, 100}) Click(x, 10);
    EXPECT_EQ(TakeResults(), (Texts{"1", "1", "0"}));
}

TEST_F(ControlsTest, ATextItemGrowsWithItsTextEvenWithAMargin) {
    auto* item = AddLabelled<CTextItem>(
        page, {theme::kBodyText, {Attr::VMargin, 4}, {Attr::Width, 100}, {Attr::FixedHeight, 40}}, u"Short");
    EXPECT_EQ(item->GetView()->GetHeight(), 40);
    item->SetValue(WidgetValue::OfText(u"A text that needs quite a few lines in so little room"));
    // The fixed height of 40 acts as a floor for a short text and not as a limit for a long one.
    // An empty text takes no height, not even the margin.
    EXPECT_GT(item->GetView()->GetHeight(), 60);
    item->SetValue(WidgetValue::OfText(u""));
    EXPECT_EQ(item->GetView()->GetHeight(), 0);
}

TEST_F(ControlsTest, TheProgressBarMovesInWholePercent) {
    auto* bar = Add<CSlider>(page, {Size(202, 20)});
    // The bar has 200 to fill, two for each percent. With a total of 0, done is itself the
    // percentage, held at 100: 37 gives 74 and 250 gives 200. One third is cut to 33 percent,
    // giving 66. In the last row, done * 100 would not fit into 32 bits, but 75 percent must still
    // come out as 150.
    for (const auto& [done, total, width] : {std::array{0u, 0u, 0u},
                                             {37u, 0u, 74u},
                                             {1u, 3u, 66u},
                                             {250u, 0u, 200u},
                                             {3'000'000'000u, 4'000'000'000u, 150u}}) {
        bar->SetProgress(done, total);
        EXPECT_EQ(bar->GetBarWidth(), int(width));
    }
}

TEST_F(ControlsTest, PickerColumnsWrapByTheCalendar) {
    const struct {
        ItemClass itemClass;
        EFI_TIME time;
        std::vector<platform::Key> keys;
        const char* shown;
    } cases[] = {
        {ItemClass::Date, {2024, 2, 28}, {kUp}, "02/29/2024"},
        {ItemClass::Date, {2100, 2, 28}, {kUp, kLeft, kUp}, "02/01/1990"},
        {ItemClass::Date, {2023, 4, 1}, {kDown}, "04/30/2023"},
        {ItemClass::Date, {2023, 1, 31}, {kRight, kUp}, "02/31/2023"},
        {ItemClass::Time, {2023, 1, 1, 23, 5, 0}, {kUp, kRight, kRight, kDown}, "00:05:59"},
    };
    for (const auto& c : cases) {
        const WidgetValue value = WidgetValue::OfTime(c.time);
        // The two branches make different picker types, so one is cast to the common base to give
        // the expression a single type.
        CPicker* picker =
            c.itemClass == ItemClass::Date
                ? static_cast<CPicker*>(AddControl<CDatePicker>(page, {Size(200, 30)}, c.itemClass, value))
                : AddControl<CTimePicker>(page, {Size(200, 30)}, c.itemClass, value);
        Focus(picker);
        Press(kEnter);
        for (const platform::Key key : c.keys) Press(key);
        // Drops what opening and editing reported, so that just the closing Enter is counted:
        // first the new value, then the notice that the popup has closed.
        events.clear();
        Press(kEnter);
        EXPECT_EQ(TextOf(picker->GetLabel()), c.shown);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].value, picker->GetValue());
        EXPECT_EQ(events[1].value.Number(), kPopupClosed);
        EXPECT_EQ(Focused(), picker);
    }
}

TEST_F(ControlsTest, APickerWorksByPointerAndKeepsItsValueUnlessSet) {
    auto* picker = AddControl<CTimePicker>(page, {Size(200, 30)}, ItemClass::Time, WidgetValue::OfTime({}));
    Focus(picker);
    // The cells are 56 x 24: arrows, numbers, arrows, then Set and Cancel.
    for (const auto& [x, y] : {std::pair{130, 84}, {600, 600}, {40, 84}}) {
        Press(kEnter);
        Click(84, 12);
        Click(140, 60);
        Click(x, y);
        EXPECT_FALSE(picker->IsOpen());
    }
    EXPECT_EQ(TextOf(picker->GetLabel()), "00:01:59");
    EXPECT_EQ(TakeResults(), (Texts{"commit", "0"}));
}

// What this catches, the address sanitizer reports.
TEST_F(ControlsTest, AHandlerMayRefillOrDestroyItsWidgetAndRunALoop) {
    const WidgetValue zero = WidgetValue::OfNumber(0);
    constexpr StyleRow kPlace[] = {
        theme::kControlFrame, Box(0, 0, 200, 30), {Attr::ReportHover, true}, {Attr::Immediate, true}};
    // Each maker builds a fresh widget at the same place, as every round may destroy the one it
    // got.
    const std::function<CWidget*()> makers[] = {
        [&] { return AddLabelled<CButton>(page, {kPlace}); },
        [&] { return AddLabelled<CLayeredButton>(page, {kPlace}); },
        [&] { return AddLabelled<CImageButton>(page, {kPlace}); },
        [&] { return AddLabelled<CActionListItem>(page, {kPlace}); },
        [&] { return AddLabelled<CTreeNodeContainer>(page, {kPlace}); },
        [&] { return AddLabelled<CClock>(page, {kPlace}); },
        [&] { return AddControl<CSwitch>(page, {kPlace}, ItemClass::CheckBox, zero); },
        [&] { return AddControl<CListBox>(page, {kPlace}, ItemClass::OneOf, zero, Options(3)); },
        [&] { return AddControl<CComboBox>(page, {kPlace}, ItemClass::OneOf, zero, Options(3)); },
        [&] {
            return AddControl<CEditBox>(page, {kPlace}, ItemClass::Unsigned8, zero, NumberRange{0, 9, 1});
        },
        [&] {
            return AddControl<CEditBox>(page, {kPlace}, ItemClass::Password, WidgetValue::OfText(u""),
                                        TextLimits{0, 9});
        },
        [&] {
            return AddControl<CDatePicker>(page, {kPlace}, ItemClass::Date, WidgetValue::OfTime({2024, 1, 1}));
        },
    };
    for (const auto& make : makers) {
        // Strike at each of the events that the input below can cause.
        for (int strikeAt = 0; strikeAt < 8; ++strikeAt) {
            for (const bool destroy : {false, true}) {
                // The weak reference turns empty once the widget is destroyed, which both the
                // handler and the clean-up rely on.
                const Weak<CWidget> widget = make();
                int count = 0;
                onEvent = [&](WidgetEvent&) {
                    // The count goes up before anything else happens, so events raised inside the
                    // strike, even by its own Pass, carry later numbers and do not strike again.
                    if (count++ != strikeAt || !widget) return;
                    widget->SetData(Options(0));
                    widget->SetValue(WidgetValue::OfText(u"New"));
                    if (destroy) widget->GetView()->Destroy();
                    // Runs a loop inside the handler while the code that raised the event is still
                    // on the stack and has yet to return to its widget, which may be gone.
                    Pass();
                };
                Focus(widget);
                Click(20, 15);
                // This lies below the 30 high widget, where an opened popup would receive it.
                Click(20, 45);
                Press({u'1', u'+', kEnter, kEnter, kF4, kEsc});
                MoveTo(600, 600);
                // The handler refers to this round's local variables, so it must go before they
                // do, and before destroying the widget can raise further events.
                onEvent = nullptr;
                if (widget) widget->GetView()->Destroy();
                EXPECT_TRUE(gPageRefreshAllowed);
            }
        }
    }
}

}  // namespace
