// The boot-time dialogs, answered by keys on the text console.
#include "engine/text/dialogs.h"

#include <gmock/gmock.h>

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/boot_now_menu.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/boot/security/password_box.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/text/action_source.h"
#include "engine/text/controls/popup_edit.h"
#include "engine/text/drawing.h"
#include "engine/text/key_actions.h"
#include "engine/text/message_record.h"
#include "engine/text/screen.h"
#include "engine/text/string_helpers.h"
#include "engine/text/text_layout.h"
#include "tests/support/board_fixture.h"
#include "uefi/base/format.h"

using namespace platform;
using namespace platform::keys;
using namespace std::chrono_literals;

namespace {

constexpr char kBackground[] = "Behind the dialog\n";

class DialogTest : public BoardTest {
protected:
    enum : uint16_t { kTitle = 2, kLegend, kFirst, kSecond, kThird };

    void SetUp() override {
        LoadDriver();
        ClearTextScreen();
        DrawText(0, 0, u"Behind the dialog", kBlankAttribute);
        FlushTextScreen();
        strings =
            AddPackages({StringPackage("en-US", {u"English", u"Title", u"Legend", u"First", u"Second", u"Third"})});
    }

    /// Starts the dialog and lets it draw.
    void Open(std::function<EFI_STATUS()> dialog) {
        status.reset();
        machine.Start([this, dialog] { status = dialog(); });
        machine.RunFor(200ms);
    }

    /// The outermost box on the console.
    static std::string Box() {
        const Cell corner = FindOnConsole(u"┌").value();
        const std::u16string top = ConsoleRow(corner.row);
        int bottom = gScreenRows - 1;
        while (ConsoleRow(bottom).find(u'└') == top.npos) --bottom;
        return ConsoleText(corner, static_cast<int>(top.rfind(u'┐')) + 1 - corner.column, bottom + 1 - corner.row);
    }

    static bool IsHighlighted(std::u16string_view text) { return ConsoleAttributeOf(text) == kHighlightAttribute; }

    void OpenMenu(std::vector<MenuItem>& items) {
        Open([&] {
            return TextSelectionMenu(strings, kTitle, kLegend, items.data(), static_cast<uint16_t>(items.size()),
                                     &selected);
        });
    }

    EFI_HII_HANDLE strings = nullptr;
    std::optional<EFI_STATUS> status;
    uint8_t answer = kNoAnswer;
    uint16_t selected = 0;
    DialogKey key{};
};

TEST_F(DialogTest, KeysBecomeActions) {
    constexpr uint32_t kShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED;
    const std::pair<KeyRecord, KeyActionCode> cases[] = {
        {{.character = CHAR_TAB, .shiftState = EFI_SHIFT_STATE_VALID}, KeyActionCode::Tab},
        {{.character = CHAR_TAB, .shiftState = kShift}, KeyActionCode::ShiftTab},
        {{.character = u'k'}, KeyActionCode::ScrollHelpUp},
        {{.character = u'k', .shiftState = EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED}, KeyActionCode::Letter},
        {{.character = u'+', .shiftState = kShift}, KeyActionCode::None},
        {{.character = u'5'}, KeyActionCode::Digit},
    };
    for (const auto& [pressed, action] : cases) EXPECT_EQ(MapKeyToActionDefault(pressed), action);

    ActionSource source;
    TypeAhead({u'a', u'b', u'c'});
    ASSERT_TRUE(source.GetAction());
    PassTime(250ms);
    ASSERT_TRUE(source.GetAction());
    EXPECT_EQ(source.action.Key()->character, u'a') << "an action stays until it is cleared";
    EXPECT_TRUE(source.NextAction() && source.action.IsTick());
    EXPECT_FALSE(source.NextAction()) << "type-ahead is dropped";
}

TEST_F(DialogTest, AMessageBoxAnswersWithItsChosenButton) {
    const auto ask = [this] {
        return TextMessageBox(u"Question", u"Do you want to go on?", MessageBoxType::YesNo, &answer);
    };
    Open(ask);
    EXPECT_EQ(Box(),
              "┌─────── Question ──────┐\n"
              "│                       │\n"
              "│ Do you want to go on? │\n"
              "│                       │\n"
              "├───────────────────────┤\n"
              "│     Yes     No        │\n"
              "└───────────────────────┘\n");
    machine.Press({kLeft, kRight, kRight});
    EXPECT_TRUE(IsHighlighted(u"No"));
    machine.Press({kLeft, kEnter});
    EXPECT_EQ(answer, kAnswerYes);
    EXPECT_TRUE(ConsoleShows(u"Question")) << "outside setup a box stays";

    Open(ask);
    machine.Press(kEsc);
    EXPECT_EQ(answer, kAnswerNo);
}

TEST_F(DialogTest, InSetupABoxRestoresTheScreenAndWorksFromANotifyFunction) {
    gPostStatus = PostStatus::InSetup;
    const size_t events = EventsInUse();
    Open([] {
        const RaisedTpl asInANotifyFunction{TPL_CALLBACK};
        return TextMessageBox(nullptr, u"Text", MessageBoxType::Options, nullptr);
    });
    machine.Press({kRight, kEnter});
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(ConsoleText(), kBackground);
    EXPECT_EQ(EventsInUse(), events);
}

TEST_F(DialogTest, AHugeMessageKeepsItsButtonsOnTheScreen) {
    const std::u16string title(300, u'T'), text(20'000, u'x');
    Open([&] { return TextMessageBox(title.c_str(), text.c_str(), MessageBoxType::OkCancel, &answer); });
    EXPECT_EQ(FindOnConsole(u"┌ TTT"), (Cell{27, 0}));
    EXPECT_TRUE(ConsoleShows(u"TTT... ┐"));
    EXPECT_EQ(FindOnConsole(u"Cancel")->row, 28);
}

TEST_F(DialogTest, ABoxWithOptionsEndsWithAnOptionAHotKeyOrAnyKey) {
    constexpr uint16_t kOptions[] = {uint16_t(Str::Yes), uint16_t(Str::No), uint16_t(Str::Cancel), 0, 0};
    constexpr DialogKey kHotKeys[] = {{.scanCode = SCAN_UP}};
    const auto show = [&](MessageBoxType type, size_t options, size_t hotKeys) {
        answer = kNoAnswer;
        Open([=, this] {
            return TextMessageBoxEx(u"Title", u"Text", u"A rather long legend", 4 | kClearScreenFirst, type, kOptions,
                                    options, kHotKeys, hotKeys, &answer, &key);
        });
    };
    show(MessageBoxType::Options, 3, 1);
    EXPECT_FALSE(ConsoleShows(u"Behind"));
    EXPECT_EQ(ConsoleAttributeOf(u"Text"), EFI_WHITE | EFI_BACKGROUND_RED);
    machine.Press({kRight, kRight, kRight, kEnter});
    EXPECT_EQ(answer, 2);

    show(MessageBoxType::NoButtons, 0, 1);
    EXPECT_TRUE(ConsoleShows(u"─ A rather long legend ─"));
    machine.Press({u'x', kEnter});
    EXPECT_EQ(status, std::nullopt) << "neither other keys nor timer ticks are the hot key";
    machine.Press(kUp);
    EXPECT_EQ(std::tuple(status, key.scanCode, answer), std::tuple(EFI_SUCCESS, SCAN_UP, kNoAnswer));

    show(MessageBoxType::NoButtons, 0, 0);
    machine.Press(u'x');
    EXPECT_EQ(status, EFI_SUCCESS);

    show(MessageBoxType::Options, 0, 0);
    EXPECT_EQ(status, EFI_INVALID_PARAMETER);
    show(MessageBoxType::Options, 5, 0);
    EXPECT_EQ(status, EFI_UNSUPPORTED);
    FailPoolAllocations();
    show(MessageBoxType::Ok, 0, 0);
    EXPECT_EQ(status, EFI_OUT_OF_RESOURCES);
}

TEST_F(DialogTest, OverlappingNoticesGoByThemselves) {
    gPostStatus = PostStatus::InSetup;
    const size_t events = EventsInUse();
    EFI_EVENT timer = nullptr;
    TextTimedNotice(u"Notice", u"The first and longer one", 2, &timer);
    TextTimedNotice(u"Notice", u"The second", 3, &timer);
    machine.RunFor(1900ms);
    EXPECT_TRUE(ConsoleShows(u"The second") && !ConsoleShows(u"one"));
    machine.RunFor(2s);
    EXPECT_EQ(ConsoleText(), kBackground);
    EXPECT_EQ(EventsInUse(), events);

    FailPoolAllocations();
    EXPECT_EQ(TextTimedNotice(u"Notice", u"Without memory", 1, &timer), EFI_OUT_OF_RESOURCES);
    StopFailingPoolAllocations();
    EXPECT_EQ(ConsoleText(), kBackground);
    EXPECT_EQ(EventsInUse(), events);
}

TEST_F(DialogTest, AProgressWindowFillsAndHandsOnKeys) {
    void* window = nullptr;
    const auto call = [&](ProgressAction action, const char16_t* text, size_t percent, DialogKey* pressed) {
        return TextProgressWindow(action, u"Work", text, u"Esc: stop", percent, &window, pressed);
    };
    EXPECT_EQ(call(ProgressAction::Update, nullptr, 0, nullptr), EFI_UNSUPPORTED);
    ASSERT_EQ(call(ProgressAction::Open, u"A text of just thirty-six characters", 0, nullptr), EFI_SUCCESS);
    TypeAhead({kEsc});
    call(ProgressAction::Update, u"Copying", 37, &key);
    EXPECT_EQ(key.scanCode, SCAN_ESC);
    EXPECT_EQ(Box(),
              "┌──────────────── Work ────────────────┐\n"
              "│                                      │\n"
              "│               Copying                │\n"
              "│                                      │\n"
              "├─────────────────37%──────────────────┤\n"
              "│█████████████                         │\n"
              "└───────────── Esc: stop ──────────────┘\n");
    TypeAhead({kEsc});
    call(ProgressAction::Update, nullptr, 250, nullptr);
    EXPECT_TRUE(ConsoleShows(u"100%") && ConsoleShows(u"█│"));
    EXPECT_EQ(call(ProgressAction::Close, nullptr, 0, nullptr), EFI_SUCCESS);
    EXPECT_EQ(call(ProgressAction::Close, nullptr, 0, nullptr), EFI_SUCCESS);
}

TEST_F(DialogTest, AMenuSkipsWhatCannotBeChosen) {
    std::vector<MenuItem> items{{.label = 1},
                                {.label = kFirst},
                                {},
                                {.label = kSecond, .kind = MenuItemKind::NotSelectable},
                                {.label = kThird, .hotKey = {.character = u't'}}};
    selected = 99;
    OpenMenu(items);
    EXPECT_EQ(Box(),
              "┌──────────────┐\n"
              "│    Title     │\n"
              "│──────────────│\n"
              "│ First        │\n"
              "├──────────────┤\n"
              "│ Second       │\n"
              "│ Third        │\n"
              "│──────────────│\n"
              "│    Legend    │\n"
              "└──────────────┘\n");
    EXPECT_EQ(items[0].kind, MenuItemKind::HotKeyOnly);
    for (const auto& [pressed, label] :
         {std::pair{kDown, u"Third"}, {kDown, u"First"}, {kUp, u"Third"}, {kUp, u"First"}}) {
        machine.Press(pressed);
        EXPECT_TRUE(IsHighlighted(label));
    }
    machine.Press(u't');
    EXPECT_EQ(std::pair(*status, selected), std::pair(EFI_SUCCESS, uint16_t{4}));
    EXPECT_EQ(ConsoleText(), kBackground);

    items = {{.label = kFirst, .kind = MenuItemKind::NotSelectable}, {}};
    OpenMenu(items);
    EXPECT_EQ(status, EFI_UNSUPPORTED);
    Open([&] { return TextSelectionMenu(strings, 0, 0, items.data(), 0, &selected); });
    EXPECT_EQ(status, EFI_UNSUPPORTED);
}

TEST_F(DialogTest, AMenuCallbackMayOpenADialogAndChangeTheItems) {
    const auto disableItself = [](void* item, void*, uint16_t*, void*) {
        TextMessageBox(u"Nested", u"A box from a callback", MessageBoxType::Ok, nullptr);
        static_cast<MenuItem*>(item)->kind = MenuItemKind::NotSelectable;
    };
    std::vector<MenuItem> items{{.label = kFirst, .callback = disableItself},
                                {.label = kSecond},
                                {.hotKey = {.scanCode = SCAN_F10}, .kind = MenuItemKind::ExitHotKey}};
    items[0].context = &items[0];
    OpenMenu(items);
    machine.Press(kEnter);
    EXPECT_TRUE(ConsoleShows(u"Nested"));
    machine.Press({kEnter, kEsc});
    EXPECT_TRUE(IsHighlighted(u"Second") && !ConsoleShows(u"┌─── Nested"));
    EXPECT_EQ(status, std::nullopt) << "with an exit key, Esc does not end the menu";
    machine.Press(kF10);
    EXPECT_EQ(status, EFI_ABORTED);
}

TEST_F(DialogTest, ALongMenuScrollsAndAWideOneIsCut) {
    std::vector<std::u16string> texts{u"English", std::u16string(200, u'T'), std::u16string(200, u'L')};
    std::vector<MenuItem> items;
    for (int i = 0; i < 30; ++i) {
        texts.push_back(Format(u"Entry %02d", i) + std::u16string(150, u'.'));
        items.push_back({.label = static_cast<uint16_t>(texts.size())});
    }
    strings = AddPackages({StringPackage("en-US", texts)});
    OpenMenu(items);
    EXPECT_EQ(FindOnConsole(u"┌"), (Cell{5, 3}));
    EXPECT_TRUE(ConsoleShows(u"Entry 18") && !ConsoleShows(u"Entry 19"));
    machine.Press(kUp);
    EXPECT_TRUE(IsHighlighted(u"Entry 29") && ConsoleShows(u"Entry 11") && !ConsoleShows(u"Entry 10"));
    EXPECT_EQ(FindOnConsole(u"▼"), (Cell{93, 24}));
    machine.Press(kEsc);
    EXPECT_EQ(std::pair(*status, selected), std::pair(EFI_ABORTED, uint16_t{29}));
}

TEST_F(DialogTest, AnInputFormFiltersMasksAndReturnsItsFields) {
    char16_t digits[] = {u'1', u'2', u'3', u'4'}, secret[6] = {}, even[4] = {};
    InputFormField fields[] = {{kFirst, 3, InputClass::Digits, false, digits},
                               {kSecond, 5, InputClass::Any, true, secret},
                               {kThird, 3, InputClass::Validated, false, even}};
    const auto form = [&] {
        const RaisedTpl raised{TPL_CALLBACK};
        const EFI_STATUS result =
            TextInputForm(strings, kTitle, fields, 3, [](uint16_t, char16_t c, const char16_t*) { return c % 2 == 0; });
        EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
        return result;
    };
    Open(form);
    machine.Press({kBackspace, kEsc});
    EXPECT_EQ(status, EFI_ABORTED);
    EXPECT_EQ(digits[2], u'3');

    Open(form);
    machine.Type(u"9\b\bx!.7\tpäss\r1234");
    EXPECT_EQ(Box(),
              "┌─────────────────────┐\n"
              "│        Title        │\n"
              "│─────────────────────│\n"
              "│    First  [17 ]     │\n"
              "│   Second  [***  ]   │\n"
              "│    Third  [24 ]     │\n"
              "└─────────────────────┘\n");
    EXPECT_TRUE(gST->ConOut->Mode->CursorVisible);
    EXPECT_EQ(gST->ConOut->Mode->CursorColumn, FindOnConsole(u"24 ]")->column + 2);
    machine.Press(kEnter);
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(Format("%s %s %s", digits, secret, even), "17 pss 24");
    EXPECT_EQ(ConsoleText(), kBackground);

    fields[0].maximumLength = 0;
    Open(form);
    EXPECT_EQ(status, EFI_INVALID_PARAMETER);
}

// The frame of the box on the console is whole, and each of the texts stands on one of its rows, inside it.
void ExpectFramed(std::initializer_list<std::u16string> texts) {
    const auto corner = FindOnConsole(u"┌");
    ASSERT_TRUE(corner);
    const int left = corner->column;
    const size_t right = ConsoleColumns(corner->row).find(u'┐', left);
    ASSERT_NE(right, std::u16string::npos);
    int bottom = corner->row + 1;
    for (; ConsoleColumns(bottom).at(left) != u'└'; ++bottom) {
        const std::u16string row = ConsoleColumns(bottom);
        ASSERT_TRUE(row[left] == u'│' || row[left] == u'├') << ToUtf8(row);
        ASSERT_TRUE(row[right] == u'│' || row[right] == u'┤') << ToUtf8(row);
    }
    EXPECT_EQ(ConsoleColumns(bottom).at(right), u'┘');
    for (const std::u16string& text : texts) {
        const auto found = FindOnConsole(text);
        ASSERT_TRUE(found) << ToUtf8(text);
        EXPECT_GT(found->column, left) << ToUtf8(text);
        EXPECT_LE(found->column + TextWidthInCells(text), static_cast<int>(right)) << ToUtf8(text);
        EXPECT_TRUE(found->row >= corner->row && found->row <= bottom) << ToUtf8(text);
    }
}

TEST_F(DialogTest, EveryBoxHoldsItsTextsInEveryLanguage) {
    AddWideGlyphs();
    FreeGlyphWidthCache();
    ASSERT_EQ(BuildBootNowList(), EFI_SUCCESS);
    BuildLanguageTable();
    const auto text = [](Str id) { return EngineText(id); };
    const auto close = [this](Key key) {
        machine.Press(key);
        ASSERT_EQ(machine.RunToEnd(), Machine::State::Returned);
        ClearTextScreen();
        FlushTextScreen();
    };
    constexpr uint8_t kLength = 20;
    std::vector<MenuItem> items{{.label = uint16_t(Str::EnterSetup)}, {.label = uint16_t(Str::Yes)}};
    char16_t typed[kLength + 1] = {};
    InputFormField fields[] = {{uint16_t(Str::EnterPassword), kLength, InputClass::Any, true, typed}};

    ASSERT_EQ(gLanguages.size(), 9u);
    for (const Language& language : gLanguages) {
        SCOPED_TRACE(language.code);
        gCurrentLanguageCode = language.code;

        const PasswordField field =
            DrawPasswordBox(uint16_t(Str::EnterPassword), MessageWidth(Str::InvalidPassword, kLength));
        ShowInvalidPassword(field, kLength, Str::InvalidPassword, WaitForEnter::No);
        ExpectFramed({text(Str::EnterPassword), text(Str::InvalidPassword)});
        ClearTextScreen();

        Open([&] {
            return TextMessageBox(text(Str::LoadPreviousTitle).c_str(), text(Str::LoadPreviousQuestion).c_str(),
                                  MessageBoxType::YesNo, &answer);
        });
        ExpectFramed({text(Str::LoadPreviousTitle), text(Str::LoadPreviousQuestion), text(Str::Yes), text(Str::No)});
        close(kEsc);

        Open(
            [&] { return TextSelectionMenu(nullptr, uint16_t(Str::SelectBootDevice), 0, items.data(), 2, &selected); });
        ExpectFramed({text(Str::SelectBootDevice), text(Str::EnterSetup), text(Str::Yes)});
        close(kEsc);

        Open([&] { return TextInputForm(gEngineHiiHandle, uint16_t(Str::LoadPreviousTitle), fields, 1, nullptr); });
        ExpectFramed({text(Str::LoadPreviousTitle), text(Str::EnterPassword)});
        close(kEsc);

        Open([] {
            RunTextBootNowMenu();
            return EFI_SUCCESS;
        });
        ExpectFramed({text(Str::BbsMenuBoxTitle)});
        close(kEsc);

        {
            PopupEditControl edit{text(Str::LoadPreviousQuestion), TextEntry{u"", kLength, false}};
            edit.Draw();
            FlushTextScreen();
            ExpectFramed({text(Str::LoadPreviousQuestion)});
        }
        ClearTextScreen();
        FlushTextScreen();
    }
}

TEST_F(DialogTest, TheVersionLineIsFilledInOnce) {
    BuildLanguageTable();
    FormatSetupTitleStrings();
    FormatSetupTitleStrings();
    EXPECT_THAT(ToUtf8(EngineText(Str::VersionLine)), testing::StartsWith("Version 2.17.1246. Copyright (C) 2018"));
}

TEST_F(DialogTest, TheTitleAndVersionLinesAreFilledInInEachLanguage) {
    BuildLanguageTable();
    FormatSetupTitleStrings();
    struct Case {
        const char* language;
        const char16_t* title;
        const char16_t* version;
    };
    for (const Case& lines : {
             Case{"es-ES", u"Utilidad Brisk Setup - Derechos de autor (C) 2018",
                  u"Versión 2.17.1246. Derechos de autor (C) 2018 colaboradores de Brisk Setup"},
             Case{"ja-JP", u"Brisk Setup ユーティリティ - 著作権 (C) 2018",
                  u"バージョン 2.17.1246。著作権 (C) 2018 Brisk Setup 貢献者"},
             Case{"ko-KR", u"Brisk Setup 유틸리티 - 저작권 (C) 2018",
                  u"버전 2.17.1246. 저작권 (C) 2018 Brisk Setup 기여자"},
         }) {
        SCOPED_TRACE(lines.language);
        EXPECT_EQ(GetHiiString(gEngineHiiHandle, static_cast<uint16_t>(Str::TitleLine), lines.language), lines.title);
        EXPECT_EQ(GetHiiString(gEngineHiiHandle, static_cast<uint16_t>(Str::VersionLine), lines.language),
                  lines.version);
    }
}

}  // namespace
