// The text-mode browser over the board's forms, with the run loop that the driver does not have.
#pragma once

#include "engine/text/browser/application.h"
#include "tests/support/board_fixture.h"
#include "uefi/vendor/setup_variable.h"

class BrowserTest : public BoardTest {
protected:
    static constexpr uint16_t kMainForm = 0x2714;
    static constexpr uint16_t kAdvancedForm = 0x271A;
    static constexpr uint16_t kExitForm = 0x2722;

    void SetUp() override { LoadDriver(); }

    /// Builds the engine data and runs the browser until it wants to exit.
    void Browse(uint16_t formId, const EFI_GUID& formSet = kSetupFormSetGuid);
    /// Presses Down until the control with the prompt has the focus.
    void Focus(std::u16string_view prompt);
    void Point(platform::Cell cell, TextPointerEvent event);

    static std::u16string CurrentTitle();
    static std::u16string FocusedPrompt();
    /// What stands beside the prompt.
    static std::string ValueOf(std::u16string_view prompt);
    static std::string ListText(int rows) { return platform::ConsoleText({0, 3}, 66, rows); }

private:
    void RunLoop();

    std::optional<PointerRecord> pointer_;
};
