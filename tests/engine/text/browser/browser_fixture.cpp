/*
 * Runs the text browser on the test machine and lets a test operate it from outside. Browse builds
 * the engine data, opens the application on the wanted page and starts RunLoop there. The loop
 * offers an action to the application first and to the current page second, and redraws when
 * something may have changed. Tests send keys or a pointer record, let the machine run, and read
 * the result from the console or the focused control.
 */
#include "tests/engine/text/browser/browser_fixture.h"

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/boot/platform/setup_hooks.h"
#include "engine/boot/platform/setup_service.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/text/browser/services.h"
#include "engine/text/string_helpers.h"
#include "engine/values/changes.h"

using namespace platform;

void BrowserTest::Browse(uint16_t formId, const EFI_GUID& formSet) {
    EnumerateBootOptions();
    BuildLanguageTable();
    FormatSetupTitleStrings();
    ASSERT_EQ(PrepareSetupData(), EFI_SUCCESS);
    ApplyPageVisibilityTables();
    InstallSetupServiceProtocol();
    SetTextLayoutMetrics();
    gPostStatus = PostStatus::InSetup;

    gApplication = new ApplicationObject;
    ASSERT_EQ(gApplication->Initialize(), EFI_SUCCESS);
    const PageRecord* page = FindPageByFormSet(formSet, formId);
    ASSERT_NE(page, nullptr);
    // The page has to be chosen before the loop starts, because its first pass already draws the
    // current page.
    gApplication->currentPage = page->number;
    machine.Start([this] { RunLoop(); });
    machine.RunFor(Machine::kSettleTime);
}

void BrowserTest::RunLoop() {
    ActionSource& source = gApplication->actionSource;
    // Starting with changed set makes the first pass draw.
    for (bool changed = true; !gApplication->exit;) {
        if (gApplication->redraw) ClearTextScreen();
        if (changed || gApplication->redraw) gApplication->CurrentPage()->Draw();
        gApplication->redraw = false;
        FlushTextScreen();

        source.ClearAction();
        // The exchange empties pointer_, so one Point call is delivered once.
        if (pointer_) source.action = *std::exchange(pointer_, std::nullopt);
        changed = source.GetAction();
        // Without an action, changed is false and the next pass skips drawing. An action that the
        // application took leaves it true, and the page does not see it.
        if (!changed || gApplication->HandleAction(source.action) == EFI_SUCCESS) continue;
        // A tick that the page did not use causes no redraw; other actions do even when they are
        // refused.
        changed = gApplication->CurrentPage()->HandleAction(source.action) == EFI_SUCCESS || !source.action.IsTick();
    }
}

void BrowserTest::Focus(std::u16string_view prompt) {
    // The limit of 50 presses ends the search when no control has the prompt, and the assertion
    // then prints the screen.
    for (int presses = 0; presses < 50 && FocusedPrompt() != prompt; ++presses) machine.Press(keys::kDown);
    ASSERT_EQ(ToUtf8(FocusedPrompt()), ToUtf8(prompt)) << ConsoleText();
}

void BrowserTest::Point(Cell cell, TextPointerEvent event) {
    pointer_ = {static_cast<uint32_t>(cell.row), static_cast<uint32_t>(cell.column), event};
    machine.RunFor(Machine::kSettleTime);
}

std::u16string BrowserTest::CurrentTitle() {
    const PageRecord& page = gApplication->CurrentPage()->Record();
    return HiiText(page.hiiHandle, page.title);
}

std::u16string BrowserTest::FocusedPrompt() {
    const ControlObject* control = gApplication->CurrentPage()->ControlList().FocusedControl();
    return control ? HiiText(control->Record().hiiHandle, control->Record().prompt) : u"";
}

std::string BrowserTest::ValueOf(std::u16string_view prompt) {
    constexpr int kValueColumn = 40, kValueWidth = 25;
    // The spaces on both sides keep a prompt from matching inside a longer one.
    const auto cell = FindOnConsole(u"  " + std::u16string{prompt} + u"  ");
    if (!cell) return "no such row in\n" + ConsoleText();
    const std::string text = ConsoleText({kValueColumn, cell->row}, kValueWidth, 1);
    return text.substr(0, text.find('\n'));
}
