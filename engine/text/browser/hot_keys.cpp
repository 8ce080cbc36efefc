#include "engine/text/browser/hot_keys.h"

#include "engine/front_end.h"
#include "engine/hooks.h"
#include "engine/text/browser/application.h"
#include "engine/text/key_actions.h"
#include "engine/text/message_record.h"
#include "engine/values/changes.h"

namespace {

constexpr auto kLeftAlignedOkBox = static_cast<MessageBoxType>(0x11);

// The lines of the key legend that do something.
enum class LegendLine : uint32_t { GeneralHelp = 4, PreviousValues, OptimizedDefaults, SaveAndExit, Escape };

struct HotClickArea {
    // All four are inclusive.
    uint32_t left, top, right, bottom;
    void (*handler)(ApplicationObject& application, const PointerRecord& pointer, const HotClickArea& area);
};

void OnFrameHotClick(ApplicationObject& application, const PointerRecord& pointer, const HotClickArea&) {
    if (pointer.event == TextPointerEvent::RightClick) application.exit = DiscardAndExit();
}

void OnLegendHotClick(ApplicationObject& application, const PointerRecord& pointer, const HotClickArea& area) {
    const KeyActionCode code = MapPointerToAction(pointer);
    const LegendLine line{pointer.row - area.top};
    if (code != KeyActionCode::PointerClick && code != KeyActionCode::Select) return;
    if (application.currentPage == 0 && line < LegendLine::SaveAndExit) return;

    constexpr MessageRecord kLoadDefaults{Str::LoadDefaultsTitle, Str::LoadDefaultsQuestion};
    constexpr MessageRecord kSaveAndExit{Str::SaveAndExitTitle, Str::SaveAndExitQuestion};
    switch (line) {
        case LegendLine::GeneralHelp:
            ShowMessageRecord({Str::TextHelpTitle, Str::TextHelpKeys}, kLeftAlignedOkBox);
            break;
        case LegendLine::PreviousValues: DiscardChanges(true); break;
        case LegendLine::OptimizedDefaults: CallLoadDefaultsHook(gStdDefaultsCache, &kLoadDefaults); break;
        case LegendLine::SaveAndExit:
            application.exit = SaveChanges(&kSaveAndExit);
            if (application.exit) gChangesSaved = true;
            break;
        case LegendLine::Escape: application.CurrentPage()->GoToParentPage(); break;
    }
}

// The control list, the help box, which only swallows the click, and the key legend.
constexpr HotClickArea kWideHotClicks[] = {
    {1, 3, 65, 29, OnFrameHotClick},
    {67, 3, 99, 14, nullptr},
    {67, 16, 99, 29, OnLegendHotClick},
};
constexpr HotClickArea kNarrowHotClicks[] = {
    {1, 3, 52, 21, OnFrameHotClick},
    {54, 3, 78, 11, nullptr},
    {54, 13, 78, 21, OnLegendHotClick},
};

std::span<const HotClickArea> HotClickTable() {
    if (gScreenColumns == kWideScreenColumns && gScreenRows == kWideScreenRows) return kWideHotClicks;
    if (gScreenColumns == kNarrowScreenColumns && gScreenRows == kNarrowScreenRows) return kNarrowHotClicks;
    return {};
}

const GuiHotKey* FindHotKey(const KeyRecord& key) {
    for (const GuiHotKey& row : GuiHotKeyTable()) {
        if (MatchesKey(key, {row.scanCode, row.character, row.shiftMask})) return &row;
    }
    return nullptr;
}

}  // namespace

bool IsGuiHotKey(const KeyRecord& key) { return FindHotKey(key) != nullptr; }

bool HandleHotKey(const Action& action) {
    const GuiHotKey* row = action.Key() ? FindHotKey(*action.Key()) : nullptr;
    if (row && row->handler) row->handler();
    return row != nullptr;
}

bool HandleHotClick(ApplicationObject& application, const Action& action) {
    const PointerRecord* pointer = action.Pointer();
    const PageObject* page = application.CurrentPage();
    if (!pointer || !page || page->IsModal()) return false;
    for (const HotClickArea& area : HotClickTable()) {
        if (pointer->column < area.left || pointer->column > area.right) continue;
        if (pointer->row < area.top || pointer->row > area.bottom) continue;
        if (area.handler) area.handler(application, *pointer, area);
        return true;
    }
    return false;
}
