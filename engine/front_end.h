// Everything that the engine calls in the graphical front end, which defines these functions.
#pragma once

#include <span>

#include "engine/forms/records.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_service.h"

// One setup visit. Its outcome stays in gChangesSaved and gResetRequired.
EFI_STATUS EnterGraphicalSetup();

// Announces the entry into setup and checks the setup password, once per boot.
void SignalSetupEntered();

// Each of these opens the confirmation box and returns; the action runs when the user confirms.
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();

// Goes back to the parent page; on a top-level page it asks whether to leave setup, and only then returns EFI_SUCCESS.
EFI_STATUS GoBackOrConfirmExit();

// What the links of the exit page do, by the value that their special condition compares with.
struct ExitActionEntry {
    uint8_t code;
    void (*handler)();
};
std::span<const ExitActionEntry> ExitActionTable();

struct GuiHotKey {
    uint16_t scanCode;
    char16_t character;
    uint32_t shiftMask;
    void (*handler)();
    bool flag;
};
std::span<const GuiHotKey> GuiHotKeyTable();

// The page on the screen, and the page below which the pages of drivers' form sets are listed (0 = none yet).
uint16_t FrontEndCurrentPage();
uint16_t DriverPageParent();

// Form sets come and go while setup runs. The engine calls these only while it drains their notices.
void BuildPageItemList(size_t firstPage, size_t endPage);
void SwitchToTab(uint16_t pageNumber);
// Makes Advanced Mode the current page and shows it, on the start page, else on the first tab or page there is.
void ShowStartTab();
// A form set was parsed again: pages of gPageList may hold other control records now.
void RebindFormsetPages();
// The page is about to lose its HII handle: its tab node, when it has one, joins the removed tabs.
void RetireTabNode(const PageRecord& page);

// Modal dialogs.
EFI_STATUS ShowMessageText(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* answer);
// The buffer pre-fills the field and receives the text; it holds maximumLength characters and the terminator.
void ShowEditBoxDialog(EFI_HII_HANDLE handle, uint16_t title, uint16_t prompt, char16_t* buffer, size_t maximumLength);
EFI_STATUS LaunchOcProfileBrowser(ProfileSerializer serializer);

// Empties the front end's copy of a variable as the visit began; the next look at it reads it from storage again.
void ForgetSessionStartValue(uint32_t index);

// 1 while an edit field commits because of Enter, 2 while it commits because of another key, else 0.
uint64_t GetEditCommitFlags();
