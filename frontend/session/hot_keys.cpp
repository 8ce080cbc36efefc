#include "frontend/session/hot_keys.h"

#include "engine/boot/post/hot_keys.h"
#include "engine/front_end.h"
#include "frontend/advanced/advanced_page.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/dialogs/save_review.h"
#include "frontend/fans/fan_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/tools/screenshot.h"

namespace {

bool IsShown(const PageNode* page) { return page && page == gShownPage; }

bool IsModePageShown() { return IsShown(gAdvancedPage) || IsShown(gBriskPage); }

constexpr GuiHotKey Key(uint16_t scanCode, void (*handler)(), bool flag = false) {
    return {scanCode, 0, 0, handler, flag};
}

constexpr GuiHotKey kHotKeys[] = {
    Key(SCAN_F3, OnFavouritesKey),
    Key(SCAN_F7, OnModeSwitchKey),
    Key(SCAN_F8, OnBootMenuKey),
    Key(SCAN_F12, OnScreenshotKey),
    Key(SCAN_F6, OnFanTuningKey),
    Key(SCAN_F10, OnSaveReviewKey),
    Key(SCAN_F2, OnLoadPreviousKey, true),
    Key(SCAN_F5, OnLoadDefaultsKey, true),
    Key(SCAN_F1, OnHelpKey, true),
    Key(SCAN_ESC, OnEscapeKey),
    Key(SCAN_F11, [] {}),
};

}  // namespace

std::span<const GuiHotKey> GuiHotKeyTable() { return kHotKeys; }

void DispatchGuiHotKey(const KeyRecord& key) {
    for (const GuiHotKey& row : kHotKeys) {
        const bool sameKey = key.scanCode == row.scanCode && key.character == row.character;
        if (sameKey && MatchShiftState(key.shiftState, row.shiftMask)) row.handler();
    }
}

void OnHelpKey() {
    if (IsShown(gAdvancedPage)) OpenConfirmBox(Str::GeneralHelp, Str::KeyLegend, ConfirmAction::Information);
}

void OnLoadPreviousKey() {
    if (IsShown(gAdvancedPage)) ConfirmLoadPrevious();
}

void OnLoadDefaultsKey() {
    if (IsModePageShown()) ConfirmLoadDefaults();
}

// Only the dashboard's dragged order goes into the cached BootOrder here: the front page's boot priority panel keeps
// its own for its save button.
void OnSaveReviewKey() {
    if (!IsModePageShown()) return;
    if (IsShown(gBriskPage)) StoreBootOrder();
    OpenSaveReview();
}

void OnEscapeKey() { IsShown(gAdvancedPage) ? ConfirmLeaveAdvancedMode() : ShowCurrentPage(); }
