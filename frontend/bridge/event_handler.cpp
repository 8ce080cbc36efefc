#include "frontend/bridge/event_handler.h"

#include "engine/forms/records.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/dialogs/password_panel.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/hot_keys.h"
#include "frontend/session/launch.h"
#include "gui/framework/event_loop.h"
#include "gui/widgets/widget_host.h"

namespace {

// Cleared while a date or time picker is open, whose columns a refresh would reset.
bool gPeriodicRefreshAllowed = true;

void CallHandler(WidgetBinding& model, NodeAction action, uint64_t value = 0) {
    model.payload.handler(model, {action, static_cast<uint32_t>(value)});
}

bool IsPageRoot(const WidgetBinding& model) { return !model.node->parent; }

void StoreItemValue(WidgetBinding& item, const WidgetValue& value) {
    if (IsNumberField(item.code)) return StoreNumberField(item, static_cast<uint16_t>(value.Number()));
    switch (item.code) {
        case ModelCode::Selector:
            item.payload.list.selected = static_cast<uint16_t>(value.Number());
            return RedrawNodeTree(item.node->Root());
        case ModelCode::Switch:
        case ModelCode::HoverSwitch:
            item.payload.number = static_cast<uint8_t>(value.Number());
            return RedrawNodeTree(item.node->Root());
        case ModelCode::DialogEditBox: item.payload.text = value.Text().substr(0, item.payload.number); return;
        case ModelCode::PppoeAccount: gPppoeAccount = value.Text().substr(0, kPppoeTextLength); return;
        case ModelCode::PppoePassword: gPppoePassword = SecretText{value.Text().substr(0, kPppoeTextLength)}; return;
        case ModelCode::BootOrderList: return value ? StoreDraggedBootOrder(value.Order()) : void();
        case ModelCode::PanelOrder:
            if (value.Order().size() == gPanelOrder.size()) gPanelOrder = value.Order();
            return;
        case ModelCode::BootNowEntry: return BootEntryFromSetup(static_cast<uint16_t>(item.payload.number));
        default: return;
    }
}

void OnCommitted(WidgetBinding& model, const WidgetValue& value) {
    if (model.origin == ModelOrigin::Engine) return model.control ? CommitControl(model, value) : void();
    if (IsPageRoot(model)) return;  // Enter, which no widget took.
    StoreItemValue(model, value);
    CallHandler(model, NodeAction::Activated, value.Number());
}

void OnCancelled(WidgetBinding& model) {
    const ControlRecord* control = model.origin == ModelOrigin::Engine ? model.control : nullptr;
    if (control && (control->type == ControlType::Date || control->type == ControlType::Time)) RefreshCurrentPage();
    switch (model.code) {
        case ModelCode::UpdaterPage:
        case ModelCode::ProfilePage:
        case ModelCode::CancelPopup:
        case ModelCode::CancelList: return CallHandler(model, NodeAction::Cancelled);
        case ModelCode::BootPriorityPage: return ConfirmWriteBootOrder();
        case ModelCode::BbsMenuPage: return ConfirmLeaveBbsMenu();
        case ModelCode::AdvancedPage: return StepBackOrAskToExit();
        case ModelCode::Question:
            return model.payload.handler ? CallHandler(model, NodeAction::Cancelled) : CloseDialog();
        case ModelCode::Popup:
        case ModelCode::FanPage:
        case ModelCode::TreeMapPage:
        case ModelCode::List:
        case ModelCode::SelectionDialog:
        case ModelCode::SelectionList: return CloseDialog();
        default: return;
    }
}

// Pages stay alive under the one that is shown, and their timers go on ticking.
void OnTick(WidgetBinding& model) {
    if (&model.node->Root() != gShownPage) return;
    switch (model.code) {
        case ModelCode::AdvancedPage:
            if (gPeriodicRefreshAllowed && gCurrentTabPage && RefreshPageState(*gCurrentTabPage)) {
                RefreshNodeTree(*gCurrentTabPage);
            }
            return;
        case ModelCode::Monitor:
        case ModelCode::DashboardPage:
        case ModelCode::Popup:
        case ModelCode::CancelPopup: return CallHandler(model, NodeAction::Tick);
        default: return;
    }
}

void OnPopupOrTick(WidgetBinding& model, const WidgetValue& value) {
    if (!value) return OnTick(model);
    if (value.Number() == kPopupOpened) gPeriodicRefreshAllowed = false;
    if (value.Number() == kPopupClosed) gPeriodicRefreshAllowed = true;
}

void FocusClickedRow(const WidgetBinding& text) {
    const PageNode* row = text.node->parent;
    if (text.origin != ModelOrigin::Engine || !row || row->model.code != ModelCode::Row || !row->View()) return;
    GetEventLoop().SetFocusView(CView::FindFirstFocusable(row->View()->GetFirstChild()));
}

void OnUnhandledKey(WidgetBinding& model, WidgetEvent& event) {
    if (model.code == ModelCode::PasswordField) return TypePasswordChar(model, event);
    if (!IsPageRoot(model)) return;  // The key goes on up to the root.

    const KeyRecord key = GetEventLoop().GetKeyRecord();
    const bool hasOwnKeys = model.code == ModelCode::TreeMapPage || model.code == ModelCode::UpdaterPage ||
                            model.code == ModelCode::ProfilePage;
    if (key.scanCode == SCAN_F12 || !(hasOwnKeys || gDialogModal)) return DispatchGuiHotKey(key);
    if (hasOwnKeys) CallHandler(model, NodeAction::Key);
}

}  // namespace

void GuiEventHandler(WidgetBinding* binding, WidgetEvent& event) {
    if (!binding) return;
    WidgetBinding& model = *binding;
    const auto reportTo = [&](ModelCode first, ModelCode second, NodeAction action) {
        if (model.code == first || model.code == second) CallHandler(model, action);
    };
    switch (event.code) {
        case WidgetEventCode::Committed: return OnCommitted(model, event.value);
        case WidgetEventCode::Cancelled: return OnCancelled(model);
        case WidgetEventCode::PopupOrTick: return OnPopupOrTick(model, event.value);
        case WidgetEventCode::TextClicked: return FocusClickedRow(model);
        case WidgetEventCode::RowFocusChanged:
            return reportTo(ModelCode::Row, ModelCode::ControlItem,
                            event.value ? NodeAction::FocusLost : NodeAction::FocusGained);
        case WidgetEventCode::FocusGained:
            return model.code == ModelCode::FocusButton ? CallHandler(model, NodeAction::FocusGained) : void();
        case WidgetEventCode::FocusLost:
            return model.code == ModelCode::FocusButton ? CallHandler(model, NodeAction::FocusLost) : void();
        case WidgetEventCode::PointerEntered:
            return reportTo(ModelCode::HoverButton, ModelCode::HoverSwitch, NodeAction::PointerEntered);
        case WidgetEventCode::PointerLeft:
            return reportTo(ModelCode::HoverButton, ModelCode::HoverSwitch, NodeAction::PointerLeft);
        case WidgetEventCode::Typed: return IsTimeField(model.code) ? CallHandler(model, NodeAction::Typed) : void();
        case WidgetEventCode::FocusFollowed: gCurrentFocus = event.focusedItem; return;
        default: return OnUnhandledKey(model, event);
    }
}

bool CommitsPasswordOnEnter(const WidgetBinding* item) { return item && item->code == ModelCode::PppoePassword; }
