#include "engine/text/browser/controls/tab_strip.h"

#include <algorithm>

#include "engine/boot/platform/setup_hooks.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/text/browser/application.h"
#include "engine/text/browser/page_history.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"
#include "uefi/base/format.h"

namespace {

constexpr int kStripMargins = 2;
constexpr int kTabPadding = 2;

struct Tabs {
    std::vector<const PageRecord*> pages;
    size_t current = 0;
    bool onSubPage = false;
};

bool IsTabPage(const PageRecord& page) {
    return page.IsLive() && page.number != 0 && page.parent == 0 && !(page.flags & PageFlag::kTopLevel);
}

uint16_t TopLevelAncestor(uint16_t number) {
    // Counted, since forms may link to each other in a circle.
    for (size_t step = 0; step < gPageList.size(); ++step) {
        const PageRecord* page = GetPageRecord(number);
        if (!page || page->parent == 0) break;
        number = page->parent;
    }
    return number;
}

Tabs CollectTabs(uint16_t ownPage) {
    Tabs tabs;
    const auto add = [&tabs](auto&& isWanted) {
        for (const PageRecord& page : gPageList) {
            if (IsTabPage(page) && isWanted(page)) tabs.pages.push_back(&page);
        }
    };
    if (PageVisibilityList().empty()) add([](const PageRecord&) { return true; });
    for (const PageMatch& entry : PageVisibilityList())
        add([&entry](const PageRecord& page) { return entry.Matches(page); });

    const uint16_t ancestor = TopLevelAncestor(ownPage);
    const auto found = std::ranges::find(tabs.pages, ancestor, &PageRecord::number);
    tabs.current = found == tabs.pages.end() ? 0 : found - tabs.pages.begin();
    tabs.onSubPage = ancestor != ownPage;
    return tabs;
}

// Splits the tabs into screens that fit, and returns where the one with the current tab begins and ends.
std::pair<size_t, size_t> ScreenWith(size_t current, const std::vector<std::u16string>& texts, int room) {
    size_t begin = 0, end = 0;
    for (int used = 0; end < texts.size(); ++end) {
        used += TextWidthInCells(texts[end]);
        if (used <= room) continue;
        if (end > current) break;
        begin = end;
        used = TextWidthInCells(texts[end]);
    }
    return {begin, end};
}

void OnTabReported(uint16_t page) {
    gApplication->ShowPage(page, PageChange::Tab);
    DropPageHistory();
}

}  // namespace

TabStripControl::TabStripControl(uint16_t page) : page_(page) {
    const ControlColors colors = GetControlColors();
    SetAttributes(colors.foreground, colors.background);
    selectedAttribute_ = colors.selectedFieldForeground | colors.selectedFieldBackground;
}

bool TabStripControl::SetFocus(bool focused) {
    focused_ = focused;
    return true;
}

EFI_STATUS TabStripControl::Draw() {
    const int stripWidth = bounds_.width - kStripMargins;
    const int room = stripWidth - kStripMargins;
    const Tabs tabs = CollectTabs(page_);
    std::vector<std::u16string> texts;
    texts.reserve(tabs.pages.size());
    for (const PageRecord* page : tabs.pages) {
        texts.push_back(Format(u" %s ", CutWithEllipsis(HiiText(page->hiiHandle, page->title), room - kTabPadding)));
    }

    DrawBlanks(bounds_.column, bounds_.row, stripWidth, Attribute());
    const auto [begin, end] = ScreenWith(tabs.current, texts, room);
    int column = bounds_.column + 1;
    for (size_t tab = begin; tab < end; column += TextWidthInCells(texts[tab++])) {
        if (tab == tabs.current) {
            DrawText(column, bounds_.row, texts[tab], selectedAttribute_);
        } else if (!tabs.onSubPage) {
            DrawText(column, bounds_.row, texts[tab], Attribute());
        }
    }
    if (!tabs.onSubPage && begin > 0) DrawGlyph(bounds_.column, bounds_.row, GEOMETRICSHAPE_LEFT_TRIANGLE, Attribute());
    if (!tabs.onSubPage && end < texts.size()) {
        DrawGlyph(gScreenColumns - 1, bounds_.row, GEOMETRICSHAPE_RIGHT_TRIANGLE, Attribute());
    }
    MarkDirty();
    return EFI_SUCCESS;
}

EFI_STATUS TabStripControl::HandleAction(Action& action) {
    const KeyActionCode code = action.KeyCode();
    const PageObject* page = CurrentBrowserPage();
    if ((code != KeyActionCode::Left && code != KeyActionCode::Right) || !page || page->IsModal())
        return EFI_UNSUPPORTED;
    const Tabs tabs = CollectTabs(page_);
    const size_t count = tabs.pages.size();
    if (!tabs.onSubPage && count > 0) {
        OnTabReported(tabs.pages[(tabs.current + (code == KeyActionCode::Left ? count - 1 : 1)) % count]->number);
    }
    return EFI_SUCCESS;
}
