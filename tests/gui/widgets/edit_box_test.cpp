/*
 * Drives edit boxes with simulated keys and clicks, then checks the text they show, the values
 * they commit and where the focus goes. Each test puts a focused box on the fixture's page and
 * types into it; TakeResults then hands over the commits gathered since it was last asked. Number
 * fields are tried for range, step and overflow, strings for length, signs and refreshes, and a
 * password for masking. A handler in onEvent can watch or alter an event while the box is still
 * handling it.
 */
#include "gui/widgets/edit_box.h"

#include "gui/widgets/button.h"
#include "gui/widgets/widget_host.h"
#include "tests/gui/widgets/widget_fixture.h"

using namespace platform::keys;
using enum DisplayForm;
using enum ItemClass;

namespace {

// Numbers travel as 64 unsigned bits, so a negative one is sign-extended: Bits(-5) is
// 0xFFFFFFFFFFFFFFFB.
constexpr uint64_t Bits(int64_t number) { return static_cast<uint64_t>(number); }

class EditBoxTest : public WidgetTest {
protected:
    CEditBox* AddBox(ItemClass itemClass, const WidgetValue& value, WidgetData data, bool immediate = false) {
        auto* box = AddControl<CEditBox>(page, {theme::kEditBox, Box(10, 10, 300, 32)}, itemClass, value, data);
        if (immediate) box->ApplyAttributes({{Attr::Immediate, true}});
        Focus(box);
        return box;
    }

    // Typing into a field that is not immediate adds to its old text, so that text is erased
    // first, one character at a time. The loop ends only if Backspace can empty the label.
    void Retype(const CEditBox& box, std::u16string_view text) {
        while (!box.GetLabel().GetText().empty()) Press(kBackspace);
        Type(text);
    }

    // Presses Enter, and answers the error dialog if one opens.
    static bool EnterIsRefused(CEditBox& box) {
        // The Esc has to be queued before Enter is sent, because an error dialog runs inside OnKey
        // and takes its keys from the queue. Queued later, it would come too late to close the
        // dialog.
        platform::QueueKeys({kEsc});
        box.OnKey(KeyActionCode::Select);
        // An empty queue means that a dialog took the Esc. Otherwise the key is still waiting, and
        // the loop below plays it out so that it cannot reach the next case.
        const bool answered = platform::KeysWaiting() == 0;
        while (platform::KeysWaiting() != 0) Pass();
        return answered;
    }
};

TEST_F(EditBoxTest, TypedNumbersAreExactOrRefused) {
    // An accepted number is rounded down to a whole step counted from the minimum: from -5 in
    // steps of 10 the choices are -5, 5, 15, so 12 becomes 5. Signed bounds may come in the width
    // of the item, so for Signed8 0xFB is -5 and 0x9C is -100. Where committed is empty, the
    // number is refused and the old value 20 is shown again.
    const struct {
        ItemClass itemClass;
        NumberRange range;
        const char16_t* typed;
        std::optional<uint64_t> committed;
        const char* shown;
    } cases[] = {
        {Unsigned8, {10, 200, 10, UnsignedDecimal}, u"15", 10, "10"},
        {Unsigned8, {10, 200, 10, UnsignedDecimal}, u"1a234", 120, "120"},  // No letter, and no fourth digit.
        {Unsigned8, {10, 200, 10, UnsignedDecimal}, u"5", {}, "20"},
        {Unsigned8, {0, 255, 1, UnsignedDecimal}, u"300", {}, "20"},
        {Unsigned8, {0, 0, 1, UnsignedDecimal}, u"0", 0, "0"},
        {Unsigned16, {0, 60000, 1000, UnsignedDecimal}, u"2999", 2000, "2000"},
        {Unsigned32, {0, 0xFFFFFFFF, 1, Hexadecimal}, u"fFgffFFf0", 0xFFFFFFF0, "FFFFFFF0"},
        {Unsigned64, {0, UINT64_MAX, 1, Hexadecimal}, u"FFFFFFFFFFFFFFFD", UINT64_MAX - 2, "FFFFFFFFFFFFFFFD"},
        {Unsigned64, {0, UINT64_MAX, 1, UnsignedDecimal}, u"18446744073709551615", UINT64_MAX, "18446744073709551615"},
        {Unsigned64, {0, UINT64_MAX, 1, UnsignedDecimal}, u"18446744073709551616", {}, "20"},
        {Signed8, {0xFB, 100, 1}, u"7", 7, "7"},
        {Signed8, {0x9C, 25, 1}, u"-100", Bits(-100), "-100"},
        {Signed8, {0x9C, 25, 1}, u"-101", {}, "20"},
        {Signed32, {Bits(-5), 100, 10}, u"12", 5, "5"},
        {Signed64, {Bits(INT64_MIN), INT64_MAX, 1}, u"-9223372036854775808", Bits(INT64_MIN), "-9223372036854775808"},
        {Signed64, {Bits(INT64_MIN), INT64_MAX, 1}, u"9223372036854775808", {}, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToAscii(c.typed));
        CEditBox* box = AddBox(c.itemClass, WidgetValue::OfNumber(20), c.range);
        Retype(*box, c.typed);
        EXPECT_EQ(EnterIsRefused(*box), !c.committed);
        // Results are recorded as signed 64-bit numbers, so UINT64_MAX is expected here as -1
        // although the label shows it unsigned.
        EXPECT_EQ(TakeResults(), c.committed ? Texts{std::to_string(static_cast<int64_t>(*c.committed))} : Texts{});
        EXPECT_EQ(TextOf(box->GetLabel()), c.shown);
        box->GetView()->Destroy();
    }
}

TEST_F(EditBoxTest, AnEmptiedNumberKeepsItsValue) {
    // Unlike a number out of range, an emptied field or a lone minus sign is no error: the old
    // value comes back and nothing is committed, even where 0 would be allowed.
    const struct {
        ItemClass itemClass;
        NumberRange range;
        const char16_t* typed;
    } cases[] = {
        {Unsigned8, {0, 255, 1, UnsignedDecimal}, u""},  // 0 would be in range.
        {Unsigned8, {10, 200, 10, UnsignedDecimal}, u""},
        {Unsigned32, {0x10, 0xFFFF, 1, Hexadecimal}, u""},
        {Signed8, {0x9C, 25, 1}, u""},
        {Signed8, {0x9C, 25, 1}, u"-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToAscii(c.typed));
        CEditBox* box = AddBox(c.itemClass, WidgetValue::OfNumber(20), c.range);
        Retype(*box, c.typed);
        EXPECT_FALSE(EnterIsRefused(*box)) << "no error box";
        EXPECT_EQ(TakeResults(), Texts{});
        // The Unsigned32 case is the hexadecimal one, and 20 is 14 in hexadecimal.
        EXPECT_EQ(TextOf(box->GetLabel()), c.itemClass == Unsigned32 ? "14" : "20");
        box->GetView()->Destroy();
    }
}

TEST_F(EditBoxTest, StepsStopAtTheBoundsWithoutWrapping) {
    // A step that would pass a bound is not taken at all, rather than cut short at the bound. From
    // 0 in steps of 1000 up to 2500, three pluses give 1000, 2000 and again 2000. Near UINT64_MAX
    // the second step of 2 would overflow to 0, so the value stays at FFFFFFFFFFFFFFFE.
    const struct {
        ItemClass itemClass;
        NumberRange range;
        uint64_t start;
        const char16_t* keys;
        const char* shown;
    } cases[] = {
        {Unsigned8, {0, 9, 1, UnsignedDecimal}, 1, u"--", "0"},
        {Unsigned16, {0, 2500, 1000, UnsignedDecimal}, 0, u"+++", "2000"},
        {Unsigned64, {0, UINT64_MAX, 2, Hexadecimal}, UINT64_MAX - 3, u"++", "FFFFFFFFFFFFFFFE"},
        {Signed8, {0x9C, 5, 10}, 0, u"-", "-10"},
        {Signed64, {Bits(INT64_MIN), 0, 5}, Bits(INT64_MIN + 5), u"--", "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        CEditBox* box = AddBox(c.itemClass, WidgetValue::OfNumber(c.start), c.range);
        Type(c.keys);
        EXPECT_EQ(TextOf(box->GetLabel()), c.shown);
        // Steps alone commit nothing in a field that is not immediate.
        EXPECT_EQ(TakeResults(), Texts{});
    }
}

TEST_F(EditBoxTest, AnImmediateFieldReplacesItsTextAndCommitsOnStepsAndOnLeaving) {
    CEditBox* box = AddBox(Unsigned8, WidgetValue::OfNumber(123), NumberRange{0, 200, 1, UnsignedDecimal}, true);
    auto* other = AddLabelled<CButton>(page, {Box(10, 100, 100, 30)});
    // The sign steps 123 to 124 and commits at once. The 4 then replaces 124, the 5 extends it to
    // 45, and Down commits 45 as it moves the focus.
    Type(u"+45");
    Press(kDown);
    EXPECT_EQ(TakeResults(), (Texts{"124", "45"}));
    EXPECT_EQ(Focused(), other);

    Click(box->GetView());
    Type(u"7");
    // This point lies outside both controls, yet the click still commits the 7.
    Click(600, 600);
    EXPECT_EQ(TakeResults(), Texts{"7"});
}

TEST_F(EditBoxTest, AStringKeepsItsLengthBounds) {
    CEditBox* box = AddBox(Text, WidgetValue::OfText(u"old"), TextLimits{2, 5}, true);
    // One character is below the minimum of 2, so Enter brings the old text back and commits
    // nothing.
    Type(u"x\r");
    EXPECT_EQ(TextOf(box->GetLabel()), "old");
    // The sixth character is over the maximum of 5 and is dropped.
    Type(u"a b.cd\r");
    EXPECT_EQ(TakeResults(), Texts{"a b.c"});
}

// Names such as "Desk-7" or "iqn.2004-05.com.example" hold signs, which a number field takes as steps.
TEST_F(EditBoxTest, AStringTakesSignsAsCharacters) {
    for (const bool immediate : {false, true}) {
        CEditBox* box = AddBox(Text, WidgetValue::OfText(immediate ? u"" : u"x"), TextLimits{0, 16}, immediate);
        Type(u"-7+a-\r");
        EXPECT_EQ(TakeResults(), Texts{immediate ? "-7+a-" : "x-7+a-"});
        box->GetView()->Destroy();
    }
}

// A board's key map may give a sign for a key that types nothing; in an immediate text that key still commits, and the
// commit flags tell which sign it was.
TEST_F(EditBoxTest, ASignWithoutACharacterCommitsAnImmediateStringAndTellsWhichSign) {
    CEditBox* box = AddBox(Text, WidgetValue::OfText(u"old"), TextLimits{0, 5}, true);
    Type(u"new");
    // F1 types nothing, so no character goes with the Minus action sent below.
    Press(kF1);
    EditCommitFlags flags = EditCommitFlags::None;
    // The flags hold only during the event, so they are copied here; by the end they are None
    // again.
    onEvent = [&](WidgetEvent& event) {
        if (event.code == WidgetEventCode::Committed) flags = gEditCommitFlags;
    };
    EXPECT_TRUE(box->OnKey(KeyActionCode::Minus));
    EXPECT_EQ(TakeResults(), Texts{"new"});
    EXPECT_EQ(flags, EditCommitFlags::Minus);
    EXPECT_EQ(gEditCommitFlags, EditCommitFlags::None);
}

// Pages refresh their values while the user types, and a commit refreshes the page it was made on.
TEST_F(EditBoxTest, ARefreshKeepsWhatIsTypedUnlessTheValueChanged) {
    CEditBox* box = AddBox(Text, WidgetValue::OfText(u"old"), TextLimits{0, 10}, true);
    Type(u"a");
    // The value is the same as before, so the typed "a" stays and "bc" extends it.
    box->SetValue(WidgetValue::OfText(u"old"));
    Type(u"bc");
    EXPECT_EQ(TextOf(box->GetLabel()), "abc");
    onEvent = [&](WidgetEvent& event) {
        if (event.code == WidgetEventCode::Committed) box->SetValue(event.value);
    };
    // After the commit the next key starts a new text, so "d" replaces "abc". The refresh to the
    // committed value then leaves the "d" alone.
    Type(u"\rd");
    box->SetValue(WidgetValue::OfText(u"abc"));
    Type(u"e");
    EXPECT_EQ(TextOf(box->GetLabel()), "de");

    // A value that did change wins over the uncommitted "de".
    box->SetValue(WidgetValue::OfText(u"other"));
    EXPECT_EQ(TextOf(box->GetLabel()), "other");
    Type(u"f\r");
    EXPECT_EQ(TakeResults(), (Texts{"abc", "f"}));
}

TEST_F(EditBoxTest, APasswordIsMaskedAndItsSinkSeesAndMayDropEachKey) {
    CEditBox* box = AddBox(Password, WidgetValue::OfText(u""), TextLimits{0, 20});
    auto* next = AddLabelled<CButton>(page, {Box(10, 100, 100, 30)});
    std::u16string seen;
    onEvent = [&](WidgetEvent& event) {
        // The key is noted before it may be dropped, so the dropped é is still seen.
        if (event.character != 0) seen += event.character;
        if (event.character == u'é') event.character = kDroppedCharacter;
    };
    // Without the é, four characters are kept, the sign among them; Backspace removes the 9, which
    // leaves three stars. Enter moves on without a recorded result.
    Type(u"aé +9\b\r");
    EXPECT_EQ(seen, u"aé +9\b");
    EXPECT_EQ(TextOf(box->GetLabel()), "***");
    EXPECT_EQ(Focused(), next);
    EXPECT_EQ(TakeResults(), Texts{});
}

}  // namespace
