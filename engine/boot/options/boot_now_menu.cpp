#include "engine/boot/options/boot_now_menu.h"

#include <algorithm>

#include "engine/boot/options/boot_now.h"
#include "engine/boot/post/keyboard.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/text/browser/services.h"
#include "engine/text/drawing.h"
#include "engine/text/screen.h"
#include "engine/text/string_helpers.h"
#include "engine/text/text_layout.h"
#include "engine/values/firmware_values.h"
#include "uefi/base/variable.h"

namespace {

constexpr int kBoxLeft = 17;
constexpr int kBoxWidth = 35;
constexpr int kBoxRight = kBoxLeft + kBoxWidth - 1;
constexpr int kTitleTop = 7;
constexpr int kTitleColumn = 30;
constexpr int kListTop = kTitleTop + 2;
constexpr int kFirstEntryRow = kListTop + 1;
constexpr int kEntryColumn = 20;
constexpr int kArrowColumn = kBoxRight - 1;
constexpr int kMostVisibleEntries = 8;
constexpr int kLongestName = 28;
constexpr int kKeptOfLongName = 25;

void ShortenBootNowNames() {
    for (BootNowEntry& entry : gBootNowList) {
        if (entry.name) entry.name = CutWithEllipsis(*entry.name, kLongestName, kKeptOfLongName);
    }
}

void PutCharAt(char16_t character, int column, int row) {
    if (row < gScreenRows) PutScreenChar(character, row * gScreenColumns + column);
}

class TextBootNowMenu {
public:
    void Draw() const {
        DrawText(kTitleColumn, kTitleTop + 1, EngineText(Str::BbsMenuBoxTitle), kHighlightAttribute);
        DrawBoxBorder(kBoxLeft, kTitleTop, kBoxWidth, kListTop - kTitleTop + 1);
        FillTextRect(kBoxLeft + 1, kFirstEntryRow, kBoxWidth - 2, visible_, kBlankAttribute);
        for (int entry = first_; entry < first_ + visible_; ++entry) {
            DrawText(kEntryColumn, kFirstEntryRow + entry - first_, gBootNowList[entry].name.value_or(u""),
                     entry == cursor_ ? kHighlightAttribute : kBlankAttribute);
        }
        DrawBoxBorder(kBoxLeft, kListTop, kBoxWidth, visible_ + 2);
        PutCharAt(BOXDRAW_VERTICAL_RIGHT, kBoxLeft, kListTop);
        PutCharAt(BOXDRAW_VERTICAL_LEFT, kBoxRight, kListTop);
        if (first_ > 0) PutCharAt(GEOMETRICSHAPE_UP_TRIANGLE, kArrowColumn, kFirstEntryRow);
        if (first_ + visible_ < count_) PutCharAt(GEOMETRICSHAPE_DOWN_TRIANGLE, kArrowColumn, kListTop + visible_);

        MarkRowsDirty(kTitleTop, kFirstEntryRow + visible_);
        FlushTextScreen();
        gST->ConOut->SetCursorPosition(gST->ConOut, kEntryColumn, kFirstEntryRow + cursor_ - first_);
    }

    void Move(int step) {
        if (cursor_ + step < 0 || cursor_ + step >= count_) return;
        cursor_ += step;
        first_ = std::clamp(first_, cursor_ - visible_ + 1, cursor_);
    }

    uint16_t Cursor() const { return static_cast<uint16_t>(cursor_); }

private:
    const int count_ = static_cast<int>(gBootNowList.size());
    const int visible_ = std::min(count_, kMostVisibleEntries);
    int first_ = 0;
    int cursor_ = 0;
};

void ChooseDefaultEntry() {
    gBootNowChoice = 0;
    InvokeHook(HookId::ProceedToBoot);
}

std::vector<MenuItem> BuildMenuItems() {
    std::vector<MenuItem> items;
    for (const auto& [name, index] : gBootNowList) {
        const bool shown = name && !IsBootNowEntryDisabled(index);
        items.push_back({.label = shown ? SetStringInAllLanguages(gEngineHiiHandle, *name) : uint16_t{0}});
    }
    items.push_back({.label = static_cast<uint16_t>(Str::EnterSetup)});
    return items;
}

}  // namespace

void RunTextBootNowMenu() {
    if (!gST->ConOut) return;
    SelectTextMode();
    ClearGraphicsScreen();
    ClearTextScreen();
    ForgetConsoleContents();
    ShortenBootNowNames();

    for (TextBootNowMenu menu;;) {
        menu.Draw();
        ResetConsoleInput();
        const EFI_INPUT_KEY key = WaitForConsoleKey();
        if (key.ScanCode == SCAN_UP) menu.Move(-1);
        if (key.ScanCode == SCAN_DOWN) menu.Move(1);
        if (key.ScanCode == SCAN_ESC) return ChooseDefaultEntry();
        if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
            gBootNowChoice = menu.Cursor();
            return;
        }
    }
}

EFI_STATUS RunBootNowPopup() {
    ClearTextScreen();
    SetTextLayoutMetrics();

    std::vector<MenuItem> items = BuildMenuItems();
    uint16_t selected = 0;
    const EFI_STATUS status = gPostServices.ShowSelectionMenu(
        gEngineHiiHandle, static_cast<uint16_t>(Str::SelectBootDevice), static_cast<uint16_t>(Str::BootMenuHelp),
        items.data(), static_cast<uint16_t>(items.size()), &selected);
    if (status == EFI_ABORTED) {
        ChooseDefaultEntry();
    } else if (!EFI_ERROR(status) && selected == gBootNowList.size()) {
        gEnterSetupRequest = true;
    } else {
        gBootNowChoice = EFI_ERROR(status) ? 0 : selected;
    }
    gBootFlowRequest = BootFlowRequest::Normal;
    return KeepFirmwareValueAs({kBootFlowName, kBootFlowGuid}, BootFlowRequest::Normal);
}
