// The methods that the date, time and numeric controls get once a graphical setup visit has started: they go on
// refreshing their values, but leave the drawing of dates and numbers to the widgets.
#include "engine/text/browser/controls/date_time.h"
#include "engine/text/browser/controls/numeric.h"
#include "engine/text/browser/services.h"

namespace {

template <class Control>
EFI_STATUS UnsupportedMethod(Control&) {
    return EFI_UNSUPPORTED;
}

EFI_STATUS HandleClockAction(ClockControl& control, const Action& action, ClockControl::Entries entries) {
    if (action.IsTick()) return control.RefreshOnTick();
    if (action.Pointer() && !control.IsSelectedBy(action)) return EFI_UNSUPPORTED;
    return control.Edit(action, entries);
}

EFI_STATUS GuiDateControlHandleAction(DateControl& control, Action& action) {
    return HandleClockAction(control, action, ClockControl::Entries::OutlastSteps);
}

EFI_STATUS GuiTimeControlHandleAction(TimeControl& control, Action& action) {
    return HandleClockAction(control, action, ClockControl::Entries::CommitFirst);
}

EFI_STATUS GuiNumericControlTick(NumericControl& control, Action& action) {
    return action.IsTick() ? control.RefreshOnTick() : EFI_UNSUPPORTED;
}

}  // namespace

void InstallGuiDateTimeMethods() {
    gDateControlMethods = {UnsupportedMethod, GuiDateControlHandleAction};
    gTimeControlMethods.handleAction = GuiTimeControlHandleAction;
    gNumericControlMethods = {UnsupportedMethod, GuiNumericControlTick};
}
