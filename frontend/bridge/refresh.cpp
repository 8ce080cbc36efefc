#include "frontend/bridge/refresh.h"

#include "engine/forms/callbacks.h"
#include "engine/hii_strings.h"
#include "engine/values/control_values.h"
#include "engine/values/variables.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/bridge/event_handler.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/fans/fan_page.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/pointer.h"
#include "gui/widgets/widget_host.h"
#include "uefi/base/text.h"

bool gCommitRefreshActive = false;

namespace {

constexpr uint8_t kClockRefreshDivisor = 5;
constexpr uint8_t kValueRefreshDivisor = 10;

// An action that is suppressed by a comparison with this value exists only to have its driver called now and then.
constexpr uint16_t kPollingActionMark = 11;

bool IsOneOfValue(const PageNode& node) {
    return node.model.code == ModelCode::Value && node.kind == WidgetKind::ComboBox;
}

void TakeState(PageNode& node, VisualState state) {
    if (std::exchange(node.model.state, state) != state) node.RaiseDirty(DirtyLevel::State);
}

void ReevaluateRowControls(PageNode& row, bool withPrompts) {
    if (row.model.code != ModelCode::Row || !row.model.control) return;
    const VisualState state = ComputeNodeState(row.model);
    TakeState(row, state);
    for (const auto& child : row.children) {
        TakeState(*child, state);
        const ModelCode code = child->model.code;
        if (code != ModelCode::Value && !(withPrompts && code == ModelCode::Prompt)) continue;
        const WidgetValue value = BuildControlTexts(child->model);
        if (!value) continue;
        if (!(value == child->model.shown)) child->RaiseDirty(DirtyLevel::Texts);
        // The options may have changed even when the chosen one has kept its place.
        if (IsOneOfValue(*child)) child->RaiseDirty(DirtyLevel::Content);
    }
}

void UpdateRealisedPages(std::initializer_list<PageNode*> pages) {
    for (PageNode* page : pages) {
        if (page && page->View()) UpdateNodeTexts(*page);
    }
}

// The driver answers by rewriting the texts of the row before the action.
void PollAction(PageNode& value) {
    const ControlRecord control = *value.model.control;
    if (control.IsInteractive()) CallDriverCallbackById(control, control.questionId);
    const PageNode* row = value.parent;
    if (!row || !row->parent) return;
    PageNode* previous = nullptr;
    for (const auto& sibling : row->parent->children) {
        if (sibling.get() == row) break;
        previous = sibling.get();
    }
    if (!previous) return;
    for (const auto& child : previous->children) child->RaiseDirty(DirtyLevel::Texts);
}

bool RefreshLiveValue(PageNode& column) {
    if (!gPageRefreshAllowed || gCommitRefreshActive || IsPointerBusy()) return false;
    if (!column.View() || !column.View()->IsOnScreen()) return false;
    column.RaiseDirty(DirtyLevel::Texts);
    return true;
}

bool RefreshReading(const ControlRecord& control) {
    if (!gPageRefreshAllowed || (gLastFormId == kMonitorFormId && IsPointerBusy())) return false;
    if (control.IsInteractive() && control.type != ControlType::String) {
        SnapshotControlValue(nullptr);
        CallDriverCallback(control, DriverAction::Change);
    }
    return true;
}

bool RefreshNode(PageNode& node) {
    WidgetBinding& model = node.model;
    if (model.refreshCountdown == 0 || --model.refreshCountdown != 0) return false;
    model.refreshCountdown = RefreshTicks(model);
    if (model.code == ModelCode::LiveValue) return RefreshLiveValue(node);

    const ControlRecord control = *model.control;
    const bool isAction = control.type == ControlType::Action;
    const bool isPolled = isAction && GetOptionSuppressQuestion(control.condition, control.ifr) == kPollingActionMark;
    const bool isReading = model.refreshInterval != 0;
    if (isAction) node.RaiseDirty(DirtyLevel::Texts);
    if (isPolled) PollAction(node);
    if (isReading ? !RefreshReading(control) : EFI_ERROR(RefreshControlValue(control))) return isPolled;
    if (node.parent) ReevaluateRowControls(*node.parent, isPolled || isReading);
    return true;
}

}  // namespace

void ReevaluatePageRows(PageNode* page) {
    const PageNode* body = page ? FindPageBody(*page) : nullptr;
    if (!body) return;
    for (const auto& row : body->children) ReevaluateRowControls(*row, true);
}

void RefreshCurrentPage() {
    if (std::exchange(gLanguageChanged, false)) {
        RefreshBriskPanels();
    } else {
        ReevaluatePageRows(gCurrentTabPage);
    }
    if (gCurrentPage) RefreshNodeTree(*gCurrentPage);
}

void RefreshBriskPanels() {
    RewriteFixedTexts();
    UpdateRealisedPages({gFrontPage, gBootPriorityPanel, gBbsMenuPanel});
    RefreshOpenPanels();
}

void RefreshOpenPanels() { UpdateRealisedPages({gAdvancedPage, gBriskPage, gFanPage, gTreeMapPage}); }

bool AdoptStoredLanguage() {
    const std::string code = AsciiField(CopyCacheEntry(VariableIndex::kLanguage));
    return !code.empty() && std::exchange(gCurrentLanguageCode, code) != code;
}

void UpdateDependentRows(PageNode& tree) {
    ForEachNode(tree, [](PageNode& node) {
        if (node.model.code == ModelCode::Value && node.kind == WidgetKind::EditBox)
            node.RaiseDirty(DirtyLevel::Content);
    });
}

uint8_t RefreshTicks(const WidgetBinding& model) {
    if (model.refreshInterval != 0) return model.refreshInterval;
    const uint8_t count = model.control->RefreshCount();
    switch (model.control->type) {
        case ControlType::Date:
        case ControlType::Time: return count / kClockRefreshDivisor;
        case ControlType::Action: return count;
        default: return count / kValueRefreshDivisor;
    }
}

bool RefreshPageState(PageNode& tree) {
    bool changed = false;
    ForEachNode(tree, [&](PageNode& node) { changed |= RefreshNode(node); });
    return changed;
}
