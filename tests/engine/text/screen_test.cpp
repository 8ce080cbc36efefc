// The screen image: drawing into it, wrapping text for it, and what a flush sends to the console.
#include "engine/text/screen.h"

#include <gmock/gmock.h>

#include <random>

#include "engine/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/post_message_area.h"
#include "engine/text/string_helpers.h"
#include "engine/text/text_layout.h"
#include "tests/platform/platform.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Every test begins with a cleared image and an empty traffic record, so what it reads back was
// caused by its own drawing.
class TextScreenTest : public testing::Test {
protected:
    TextScreenTest() {
        AddWideGlyphs();
        LocateHiiServices();
        AllocateTextScreens();
        ClearTextScreen();
        // Drops what the setup calls above sent; otherwise the first Flush of a test would return
        // that as well.
        TakeConsoleTraffic();
    }

    // Marking every row leaves the comparison of cells as the only reason to skip anything: a
    // second call with no drawing in between returns an empty string although all rows are dirty.
    static std::string Flush() {
        MarkAllRowsDirty();
        FlushTextScreen();
        return TakeConsoleTraffic();
    }

    // As a member it is constructed before the constructor's body runs, so the setup calls there
    // already have a machine to work on.
    Machine machine;
};

TEST_F(TextScreenTest, AFlushSendsOnlyWhatChanged) {
    DrawText(0, 2, std::u16string(30, u'.'), 0x1F);
    EXPECT_EQ(Flush(), "<color 1F><at 0,2>" + std::string(30, '.'));
    EXPECT_EQ(Flush(), "");

    // The 20 unchanged cells before X are skipped, but the 9 unchanged dots behind it are sent
    // again.
    DrawText(20, 2, u"X", 0x1F);
    EXPECT_EQ(Flush(), "<color 1F><at 20,2>X.........") << "a long unchanged head is skipped, a short tail is not";
    // Here the head is only 3 cells, so it is sent again instead of being skipped, while the 26
    // unchanged cells behind Y stay out.
    DrawText(3, 2, u"Y", 0x1F);
    EXPECT_EQ(Flush(), "<color 1F><at 0,2>...Y");
    // Two neighbouring runs of different color need one cursor move; only the color changes
    // between them.
    DrawText(0, 5, u"ab", 0x4F);
    DrawText(2, 5, u"cd", 0x2F);
    EXPECT_EQ(Flush(), "<color 4F><at 0,5>ab<color 2F>cd");
    PutScreenChar(u'Z', TextScreenBuffer::kCells - 1);
    EXPECT_EQ(Flush(), "") << "the last cell would scroll the console";
}

TEST_F(TextScreenTest, TheConsoleFollowsTheImageThroughAnyEdits) {
    const std::u16string pieces[] = {u"a", u"bcd", u"漢", u"字字", u"   ", u"x漢y", std::u16string(25, u'-')};
    // A default-constructed generator has a fixed seed, so the edit number in a failure leads to
    // the same edit on the next run.
    std::mt19937 random;
    for (int edit = 0; edit < 3000; ++edit) {
        // The start is at most column 59 and the longest piece has 25 cells, so no piece reaches
        // the edge of a screen 100 columns wide.
        DrawText(random() % 60, 1, pieces[random() % std::size(pieces)], random() % 16 ? 0x07 : 0x1F);
        // Half of the edits are left unflushed, so that one flush also has to carry several
        // overlapping edits.
        if (random() % 2) continue;
        Flush();
        const std::u16string incremental = ConsoleRow(1);
        // With the console's contents forgotten, the next flush cannot skip cells as unchanged.
        // The row that it sends is the reference for the one built up in steps.
        ForgetConsoleContents();
        MarkRowsDirty(1, 1);
        FlushTextScreen();
        ASSERT_EQ(ToUtf8(incremental), ToUtf8(ConsoleRow(1))) << "after edit " << edit;
    }
}

TEST_F(TextScreenTest, TextDrawnAgainAfterTheConsoleWasClearedShowsAgain) {
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // have no common element type.
    for (const auto clear : {+[] { ClearTextScreen(); }, +[] { SelectTextMode(); }}) {
        DrawText(0, 0, u"again", 0x0F);
        Flush();
        clear();
        // The same text in the same place: if the record of what was sent outlived the clearing,
        // this flush would find no change and the console would stay blank.
        DrawText(0, 0, u"again", 0x0F);
        Flush();
        EXPECT_EQ(ConsoleText(), "again\n");
    }
}

TEST_F(TextScreenTest, WithoutMemoryTheFlushGoesCellByCell) {
    DrawText(1, 30, u"last row", 0x0F);
    FailPoolAllocations();
    Flush();
    EXPECT_EQ(ConsoleRow(30), u" last row");
    EXPECT_EQ(SaveTextScreen(), nullptr);
}

TEST_F(TextScreenTest, EmptyCellsAreSentAsBlanks) {
    const struct {
        int row;
        bool withMemory;
    } kCases[] = {{4, true}, {5, false}};
    for (const auto [row, withMemory] : kCases) {
        DrawText(0, row, u"a.b", kHighlightAttribute);
        // Replaces the dot between a and b with a zero character, at the cell index counted row by
        // row.
        PutScreenChar(u'\0', row * gScreenColumns + 1);
        if (!withMemory) FailPoolAllocations();
        Flush();
        StopFailingPoolAllocations();
        EXPECT_EQ(ToUtf8(ConsoleRow(row)), "a b") << (withMemory ? "in runs" : "cell by cell");
    }
}

TEST_F(TextScreenTest, ANarrowConsoleKeepsThePostMessages) {
    ResetPostMessageArea();
    for (const auto line : {u"one", u"two", u"three"}) PrintPostMessageLine(line, true);
    RepackTextScreen(kNarrowScreenColumns);
    RemoveWideConsoleMode();
    EXPECT_EQ(SelectTextMode(), EFI_SUCCESS);
    EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(80, 24));
    // Of the 24 rows only 22 and 23 are left for messages, so two of the three lines fit. The text
    // read below starts at row 21, hence the empty first line.
    SetPostMessageArea(22);
    EXPECT_EQ(ConsoleText({0, 21}, 80, 3), "\ntwo\nthree\n") << "the oldest line has no room";
    PrintPostMessageLine(u"four", true);
    EXPECT_EQ(ConsoleText({0, 21}, 80, 3), "\nthree\nfour\n");
}

TEST_F(TextScreenTest, UnwrappedPostTextGoesOnBehindTheLast) {
    ResetPostMessageArea();
    SetPostMessageArea(0);
    // The first three pieces join on one row. Then a new line starts, "ab" is written, the
    // carriage return goes back to column 0 and c replaces a, which leaves the cursor at column 1.
    for (const auto text : {u"Memory ", u"test ", u"passed", u"\r\nab\rc"}) PrintPostMessageLine(text, false);
    EXPECT_EQ(ConsoleText(), "Memory test passed\ncb\n");
    EXPECT_EQ(gPostArea.cursorColumn, 1);
}

TEST_F(TextScreenTest, ColorEscapesChangeOnlyTheFieldsThatTheyName) {
    // The fields are brightness, foreground and background. In the third case 0x70 becomes 0x7E:
    // bright yellow on the old background. In the fourth 0x1F becomes 0x27: brightness goes off,
    // the background turns green and the foreground stays white. The case that keeps the attribute
    // must come first, while the cells still have the blank one.
    const struct {
        const char16_t* escape;
        uint8_t call, expected;
    } cases[] = {
        {u"\x1B[1;31;40m", kKeepAttribute, 0x0C},
        {u"\x1B[;44;m", 0x1F, 0x18},
        {u"\x1B[1;33;m", 0x70, 0x7E},
        {u"\x1B[0;;42m", 0x1F, 0x27},
    };
    for (const auto& [escape, call, expected] : cases) {
        DrawText(0, 0, u"a" + std::u16string{escape} + u"b", call);
        Flush();
        EXPECT_EQ(ConsoleRow(0), u"ab");
        EXPECT_EQ(ConsoleAttribute({0, 0}), call ? call : kBlankAttribute);
        EXPECT_EQ(ConsoleAttribute({1, 0}), expected);
    }
    // An escape character spelled out as the text \x1b counts too, and an escape without an end
    // takes the rest of the text with it.
    EXPECT_EQ(StripColorEscapes(u"\x1B[1;;m\x1B[0;;ma\\x1b[;31;mb\x1B[unfinished"), u"ab");
}

TEST_F(TextScreenTest, Wrapping) {
    EXPECT_THAT(WrapText(u"four five", 6), ElementsAre(u"four", u"five"));
    EXPECT_THAT(WrapText(u"ninechars", 4), ElementsAre(u"nine", u"char", u"s"));
    // The sequence \r\n\r makes two line ends, not three, and a line end at the very end adds no
    // empty line.
    EXPECT_THAT(WrapText(u"a\r\n\rb\n", 4), ElementsAre(u"a", u"", u"b"));
    // A wide character does not fit into one column, yet it gets a line of its own instead of
    // being lost.
    EXPECT_THAT(WrapText(u"漢字", 1), ElementsAre(u"漢", u"字"));
    // The escape is repeated on the second line, so that each line keeps its color when drawn by
    // itself.
    EXPECT_THAT(WrapText(u"\x1B[1;;mred\nstill", 20), ElementsAre(u"\x1B[1;;mred", u"\x1B[1;;mstill"));

    // Only two rows are allowed: the empty line takes none of them, and "three" is left out.
    DrawMultilineText(0, 0, 10, 2, u"one\n\ntwo\nthree", 0x07);
    DrawTextAligned(0, 4, 2, TextAlignment::Center, u"too long", 0x07);
    DrawTextAligned(0, 6, 3, TextAlignment::Right, u"end", 0x07);
    Flush();
    EXPECT_EQ(ConsoleText(), "one\ntwo\ntoo\n   end\n");
}

TEST_F(TextScreenTest, DrawingStaysOnTheScreen) {
    FillTextRect(-5, -5, 500, 500, 0x1F);
    FillTextRect(200, 3, 10, 2, 0x4F);
    EXPECT_EQ(gActiveScreen->attributes[29 * 100 + 98], 0x1F);
    // The fill stops one cell short of the right and bottom edges: on 100 by 31 cells it reaches
    // column 98 and row 29.
    EXPECT_EQ(gActiveScreen->attributes[29 * 100 + 99], kBlankAttribute);
    EXPECT_EQ(gActiveScreen->attributes[30 * 100], kBlankAttribute);
    DrawText(95, 30, std::u16string(500, u'x'), 0x0F);
    DrawTextWindow(-3, -3, 300, 300, 0x2F, true, true);
    SetTextScreenSize(240, 56);
    EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(100, 31));
}

TEST_F(TextScreenTest, StringHelpers) {
    EXPECT_EQ(TextToNumber(u"12x3", NumberBase::Decimal), 12u);
    EXPECT_EQ(TextToNumber(u"fF", NumberBase::Hexadecimal), 255u);
    EXPECT_EQ(static_cast<int64_t>(TextToNumber(u"-7", NumberBase::SignedDecimal)), -7);

    // The languages hold one and two strings, yet the new string must be found under a single
    // token in both.
    const EFI_HII_HANDLE handle =
        AddPackages({StringPackage("en-US", {u"English"}), StringPackage("de-DE", {u"Deutsch", u"mehr"})});
    gLanguages = {{.code = "en-US"}, {.code = "de-DE"}};
    const EFI_STRING_ID token = SetStringInAllLanguages(handle, u"new");
    EXPECT_EQ(GetHiiString(handle, token, "en-US"), u"new");
    EXPECT_EQ(GetHiiString(handle, token, "de-DE"), u"new");

    // What was read of a string that the driver set is kept, and must follow each later change of it.
    SetHiiString(handle, token, "de-DE", u"neu");
    EXPECT_EQ(GetHiiString(handle, token, "de-DE"), u"neu");
    EXPECT_EQ(GetHiiString(handle, token, "en-US"), u"new");
    EXPECT_EQ(SetStringAllLanguages(handle, token, u"newer"), token);
    EXPECT_EQ(GetHiiString(handle, token, "de-DE"), u"newer");
}

}  // namespace
