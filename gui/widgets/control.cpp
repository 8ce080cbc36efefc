#include "gui/widgets/control.h"

void CControl::SetVisualState(VisualState state) {
    CWidget::SetVisualState(state);
    if (state != VisualState::Hidden) RefreshStateColours();
}

void CControl::OnFocusGained() {
    CWidget::OnFocusGained();
    RefreshStateColours();
}

void CControl::OnFocusLost() {
    CWidget::OnFocusLost();
    RefreshStateColours();
}

bool CControl::ActivateOrNavigate(KeyActionCode action) {
    if (action != KeyActionCode::Select) return CWidget::OnKey(action);
    Activate();
    return true;
}
