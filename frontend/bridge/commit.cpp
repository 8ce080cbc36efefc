// What happens when the user commits a question of a form.
#include <algorithm>

#include "engine/boot/options/boot_order.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/front_end.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "engine/values/variables.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/event_handler.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/password_panel.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"

bool gLanguageChanged = false;

namespace {

constexpr uint8_t kDateTimeStorageMask = 0x30;

EFI_STATUS TellDriver(const ControlRecord& control) {
    if (!control.IsInteractive()) return EFI_SUCCESS;
    const EFI_STATUS status = CallDriverCallback(control, DriverAction::Change);
    RepaintWholeScreen();  // Some drivers show screens of their own, such as a file explorer, before they answer.
    return status;
}

// False when the value could not be written or the driver refused it; the old value is then still in place.
template <typename Write>
bool Store(const ControlRecord& control, const Write& write) {
    SnapshotControlValue(&control);
    if (EFI_ERROR(write()) || EFI_ERROR(TellDriver(control))) return false;
    if (control.NeedsReset()) gResetRequired = true;
    return true;
}

bool StoreNumber(const ControlRecord& control, uint64_t number) {
    return Store(control, [&] { return WriteControlNumber(control, number); });
}

// A driver may have changed other values of its form set while it was called, and with them what is shown.
void RedrawTabPage(const ControlRecord& committed) {
    if (!gCurrentTabPage) return;
    if (committed.IsInteractive()) ReevaluatePageRows(gCurrentTabPage);
    RedrawNodeTree(*gCurrentTabPage);
}

void OpenLink(ControlRecord& record) {
    const bool handled = HandleSubmenuLink(record);
    const ControlRecord link = record;
    if (link.destinationPage == kNoPage) return;
    SnapshotControlValue(nullptr);
    if (!link.IsInteractive()) return handled ? void() : SwitchToTab(link.destinationPage);
    const EFI_STATUS status = TellDriver(link);
    SwitchToTab(status == EFI_SUCCESS || status == EFI_INVALID_PARAMETER ? link.destinationPage : link.page);
}

void RunAction(const ControlRecord& action) {
    RouteActionConfig(action);
    SnapshotControlValue(nullptr);
    TellDriver(action);
    RefreshCurrentPage();
}

void CommitDateOrTime(const ControlRecord& control, const EFI_TIME& entered) {
    EFI_TIME time = {};
    if (EFI_ERROR(ReadDateTime(control, time))) return;
    if (control.type == ControlType::Date) {
        time.Year = entered.Year;
        time.Month = entered.Month;
        time.Day = entered.Day;
    } else {
        time.Hour = entered.Hour;
        time.Minute = entered.Minute;
        time.Second = entered.Second;
    }
    const bool livesInVariable = (control.ifr.U8(IfrField::kKindFlags) & kDateTimeStorageMask) == 0;
    SnapshotControlValue(livesInVariable ? &control : nullptr);
    if (!EFI_ERROR(WriteDateTime(control, time)) && livesInVariable) TellDriver(control);
}

void DeleteChosenOption(const ControlRecord& question, uint16_t number) {
    question.variableIndex == VariableIndex::kDeleteBootOption ? DeleteBootOption(number) : DeleteDriverOption(number);
    if (gCurrentTabPage) ShowEnginePage(*gCurrentTabPage);
}

void CommitOneOf(const ControlRecord& control, size_t index, uint64_t value) {
    if (!StoreNumber(control, value)) return RedrawTabPage(control);
    if (IsDeleteOptionQuestion(control) && index > 0) DeleteChosenOption(control, static_cast<uint16_t>(value));
    if (control.variableIndex == VariableIndex::kLanguage) {
        StoreVariableField(VariableIndex::kLanguage, 0, BytesOf(static_cast<uint16_t>(index)));
        gLanguageChanged = AdoptStoredLanguage();
    }
    if (!gLanguageChanged) return RedrawTabPage(control);
    RefreshBriskPanels();
    if (gCurrentPage) RefreshNodeTree(*gCurrentPage);
}

// The chosen entry goes first, the others keep their order behind it.
void CommitOrderedList(const ControlRecord& list, const std::vector<uint64_t>& entries, size_t chosen) {
    std::vector<uint64_t> order = entries;
    std::rotate(order.begin(), order.begin() + static_cast<ptrdiff_t>(chosen), order.begin() + chosen + 1);
    const size_t width = GetOptionValueWidth(list);
    Bytes value(GetValueSize(list));
    for (size_t place = 0; place < order.size() && (place + 1) * width <= value.size(); ++place) {
        CopyBytes(MutableByteView{value}.subspan(place * width), BytesOf(order[place]).first(width));
    }
    Store(list, [&] { return WriteControlValue(list, value); });
    RedrawTabPage(list);
}

void CommitTypedValue(const ControlRecord& control, const WidgetValue& value) {
    Store(control, [&] {
        return value.IsText() ? WriteControlText(control, value.Text()) : WriteControlNumber(control, value.Number());
    });
    if (control.IsInteractive() && gCurrentTabPage) UpdateDependentRows(*gCurrentTabPage);
    gCommitRefreshActive = true;
    RefreshCurrentPage();
    gCommitRefreshActive = false;
}

}  // namespace

void CommitControl(WidgetBinding& model, const WidgetValue& value) {
    // The driver may replace its forms while it is being called.
    const ControlRecord control = *model.control;
    switch (control.type) {
        case ControlType::PageLink: return OpenLink(*model.control);
        case ControlType::Action: return RunAction(control);
        case ControlType::Password: return OpenPasswordPanel(control);
        default: break;
    }
    if (model.code != ModelCode::Value) return;

    // Whatever comes of the commit, the widget is to show the engine's value and not what was entered.
    model.node->RaiseDirty(DirtyLevel::Texts);
    if (!value) return RefreshCurrentPage();
    switch (control.type) {
        case ControlType::Date:
        case ControlType::Time: CommitDateOrTime(control, value.Time()); return RefreshCurrentPage();
        case ControlType::OneOf:
            if (!model.options || value.Number() >= model.options->offered.options.size()) return;
            return CommitOneOf(control, value.Number(), model.options->offered.options[value.Number()].value);
        case ControlType::OrderedList: {
            if (!model.options || value.Number() >= model.options->offered.options.size()) return;
            std::vector<uint64_t> entries;
            for (const Option& option : model.options->offered.options) entries.push_back(option.value);
            return CommitOrderedList(control, entries, value.Number());
        }
        case ControlType::Checkbox:
        case ControlType::CheckboxVariant: StoreNumber(control, value.Number()); return RedrawTabPage(control);
        default: return CommitTypedValue(control, value);
    }
}
