#include "frontend/advanced/page_rows.h"

#include <algorithm>

#include "engine/boot/post/boot_flow_action.h"
#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"
#include "frontend/advanced/advanced_page.h"
#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/tabs.h"
#include "frontend/board_info/live_memory.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/bridge/refresh.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"

namespace {

constexpr EFI_GUID kHiddenFormSetGuid = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;
constexpr uint16_t kHiddenFormId = 1;
constexpr uint16_t kTuningFormId = 10009;
constexpr uint16_t kMemoryTimingFormId = 10393;
constexpr uint16_t kMemoryModuleFormId = 10075;

constexpr std::u16string_view kSeparatorPrompt = u":--:";

// A live value of one of these kinds has that many columns and one more; any other kind names its only column.
constexpr PageStyle kPromptsBesideColumns[] = {PageStyle::PromptBesideOneColumn, PageStyle::PromptBesideTwoColumns,
                                               PageStyle::PromptBesideThreeColumns, PageStyle::PromptBesideFourColumns};

uint16_t FormIdOf(const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    return page ? page->formId : 0;
}

bool IsSubtitle(const ControlRecord& control) {
    return control.type == ControlType::Subtitle || control.ifr.Is(IfrOpcode::Subtitle);
}

bool IsSeparator(const ControlRecord& control) {
    return control.type == ControlType::Text && HiiText(control.hiiHandle, PromptTokenOf(control)) == kSeparatorPrompt;
}

// The prompt of these is the whole control: a button, with no value beside it.
bool IsButton(const ControlRecord& control) {
    return control.type == ControlType::PageLink || control.type == ControlType::Password ||
           control.type == ControlType::Action;
}

bool IsSensorReading(const ControlRecord& control) {
    return control.type == ControlType::OneOf && control.IsReadOnly() && FormIdOf(control) == kMonitorFormId;
}

NodeId RowClass(const ControlRecord& control) {
    if (IsSubtitle(control) || control.type == ControlType::Text) return PageStyle::TextRow;
    if (control.type == ControlType::Date || control.type == ControlType::Time) return PageStyle::PickerRow;
    if (control.type == ControlType::PageLink) return PageStyle::LinkRow;
    return RowStyle::Row;
}

NodeId PromptClass(const ControlRecord& control) {
    if (IsButton(control)) return RowStyle::Link;
    if (IsSensorReading(control)) return PageStyle::SensorPrompt;
    if (IsSubtitle(control)) return RowStyle::Subtitle;
    switch (control.type) {
        case ControlType::Text:
            return FormIdOf(control) == kMemoryModuleFormId ? NodeId{PageStyle::ModulePrompt} : RowStyle::TextPrompt;
        case ControlType::Checkbox: return RowStyle::CheckBoxPrompt;
        case ControlType::OneOf: return RowStyle::OneOfPrompt;
        default: return RowStyle::Prompt;
    }
}

uint32_t PositionOf(const PageNode& row) {
    const auto& rows = row.parent->children;
    return static_cast<uint32_t>(std::ranges::find(rows, &row, &std::unique_ptr<PageNode>::get) - rows.begin());
}

// The page remembers the row by its control, and by its place as the rows of a list share one control's keys.
void OnRowFocused(WidgetBinding& row, NodeEvent event) {
    if (event.action == NodeAction::FocusLost) ShowHelpLine({});
    if (event.action != NodeAction::FocusGained) return;
    ShowHelpLine(ControlHelpText(row));
    if (!gCurrentTabPage || !row.node->parent) return;
    gCurrentTabPage->model.focusedKey = row.control->key;
    gCurrentTabPage->model.focusedSubKey = row.control->subKey;
    gCurrentTabPage->model.payload.number = PositionOf(*row.node) + 1;
}

void OnGoBack() {
    if (gCurrentTabPage) SwitchToParentPage(*gCurrentTabPage->model.page);
}

void AddBackRow(PageNode& body, PageRecord& page) {
    PageNode& row = AppendNode(body, {.kind = WidgetKind::SetupRow, .style = RowStyle::BackRow});
    AppendNode(row, {.kind = WidgetKind::StateImage, .style = PageStyle::BackArrow});
    PageNode& button = AppendNode(row, {.kind = WidgetKind::Button,
                                        .style = PageStyle::BackButton,
                                        .handler = OnGoBack,
                                        .model = ModelCode::BackButton});
    button.model.page = &page;
    button.model.pageNumber = page.number;
    button.model.formId = page.formId;
}

void AppendLiveColumn(PageNode& row, ControlRecord& control, uint8_t column) {
    PageNode& node =
        AppendControlNode(row, control, ModelCode::LiveValue, WidgetKind::ImageLabel, PageStyle::LiveColumn);
    node.itemClass = ItemClass::Text;
    node.model.payload.number = column;
    node.model.formId = row.parent->model.formId;  // Where it is shown, which may be the favourites.
    node.model.refreshCountdown = kReadingRefreshTicks;
    node.model.refreshInterval = kReadingRefreshTicks;
}

void AppendLiveColumns(PageNode& row, PageNode& prompt, ControlRecord& control) {
    if (control.type != ControlType::OneOf && control.type != ControlType::String) return;
    if (FormIdOf(control) != kTuningFormId && FormIdOf(control) != kMemoryTimingFormId) return;
    const std::optional<uint8_t> kind = IsLiveMemoryValue(GetPromptToken(control.ifr));
    if (!kind) return;
    if (*kind < std::size(kPromptsBesideColumns)) {
        prompt.style = kPromptsBesideColumns[*kind];
        for (uint8_t column = 0; column <= *kind; ++column) AppendLiveColumn(row, control, column);
    } else {
        prompt.style = PageStyle::PromptBesideOneColumn;
        AppendLiveColumn(row, control, *kind);
    }
}

PageNode& AppendPageNode(PageNode& parent, PageRecord& page, ModelCode code, WidgetKind kind, PageStyle style) {
    PageNode& node = AppendNode(parent, {.kind = kind, .style = style, .model = code});
    node.model.origin = ModelOrigin::Engine;
    node.model.page = &page;
    node.model.pageNumber = page.number;
    node.model.formId = page.formId;
    return node;
}

void BuildPageNode(PageNode& area, PageRecord& page) {
    PageNode& node = AppendPageNode(area, page, ModelCode::EnginePage, WidgetKind::Page, PageStyle::Page);
    AppendNode(node, {.kind = WidgetKind::StateImage, .style = PageStyle::Frame});
    PageNode& body = AppendRowList(node);
    // A driver's first page learns its parent only when the page that links to it is built.
    if (HasParentPage(page) || (page.flags & PageFlag::kDriverPage)) AddBackRow(body, page);
    AppendPageRowsButOptionLists(body, page);
    ApplyRowStyles(node);
}

}  // namespace

bool IsPageOffered(const PageRecord& page) {
    if (!page.IsLive() || page.formId == kRootFormId || page.formId == kNeverShownFormId) return false;
    const FormSetRecord* formSet = GetFormSet(page);
    const bool hidden = formSet && formSet->guid == kHiddenFormSetGuid && page.formId == kHiddenFormId;
    return !hidden || gSetupStartPage != 0;
}

PageNode& AppendRowList(PageNode& pageNode) {
    return AppendPageNode(pageNode, *pageNode.model.page, ModelCode::PageBody, WidgetKind::VerticalList,
                          PageStyle::RowList);
}

PageNode& AppendControlRow(PageNode& body, ControlRecord& control) {
    PageNode& row = AppendControlNode(body, control, ModelCode::Row, WidgetKind::SetupRow, RowClass(control));
    row.selectable = true;
    row.model.payload.handler = OnRowFocused;
    AppendRowParts(row, control);
    return row;
}

void AppendRowParts(PageNode& row, ControlRecord& control) {
    if (IsSeparator(control)) {
        AppendNode(row, {.kind = WidgetKind::Separator, .style = PageStyle::Separator});
        return;
    }
    if (control.type == ControlType::PageLink) {
        AppendNode(row, {.kind = WidgetKind::StateImage, .style = PageStyle::LinkArrow});
    }

    const WidgetKind kind = IsButton(control) ? WidgetKind::Button : WidgetKind::TextItem;
    PageNode& prompt = AppendControlNode(row, control, ModelCode::Prompt, kind, PromptClass(control));
    prompt.selectable = IsButton(control);
    if (IsSubtitle(control) || control.type == ControlType::PageLink || control.type == ControlType::Password) {
        return;
    }

    AppendLiveColumns(row, prompt, control);
    PageNode& value = AppendValueNode(row, control);
    if (prompt.style == PageStyle::ModulePrompt) value.style = PageStyle::ModuleValue;
    if (prompt.style == PageStyle::SensorPrompt) value.style = PageStyle::SensorValue;
    // An action's value shows nothing; it is there to carry the periodic refresh.
    if (control.type == ControlType::Action) value.style = {};
}

void ApplyRowStyles(PageNode& tree) { ApplyStyleTable(tree, RowStyles()); }

void BuildPageItemList(size_t firstPage, size_t endPage) {
    PageNode* area = PageArea();
    if (!area) return;
    for (size_t number = firstPage; number < endPage; ++number) {
        PageRecord* page = GetPageRecord(number);
        if (!page || !IsPageOffered(*page)) continue;
        RetireTabNode(*page);
        BuildPageNode(*area, *page);
    }
}
