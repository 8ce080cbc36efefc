#include "gui/framework/root_component.h"

#include "gui/framework/compositor.h"
#include "gui/framework/display.h"
#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/framework/window_manager.h"
#include "uefi/vendor/image_resource.h"

namespace {

constexpr int kCursorSize = 32;
constexpr int kTooltipMargin = 3;
constexpr int kTooltipTextSize = 12;
constexpr int kTooltipTextWidth = 300;
constexpr int kTooltipSize = 100;

// The open screens, the one on show last. Each holds its screen view.
std::vector<CRootComponent*>& Screens() {
    static auto& screens = *new std::vector<CRootComponent*>;
    return screens;
}

void ShowScreen(const CRootComponent* root) {
    CCompositor& compositor = GetCompositor();
    compositor.SetRootView(root ? root->GetScreenView() : nullptr);
    compositor.SetTooltipView(root ? root->GetTooltip()->GetView() : nullptr);
    compositor.SetCursorView(root ? root->GetCursor()->GetView() : nullptr);
}

}  // namespace

CTooltip::CTooltip(CView* parent) : CComponent{parent}, label_{Create<CTextLabel>(GetView())} {
    CView* const view = GetView();
    view->SetAutoHeight(true);
    label_->SetFontSize(ScaleY(kTooltipTextSize));
    label_->GetView()->SetForegroundColor(raster::kBlack);
    label_->GetView()->SetAutoHeight(true);
    label_->GetView()->SetWidth(kTooltipTextWidth);
    view->SetSize(kTooltipSize, kTooltipSize);
    view->SetBackgroundColor(raster::kWhite);
    view->SetVisible(false);
}

void CTooltip::SetTooltipText(std::u16string_view text) {
    label_->SetLabelText(text);
    const CView& label = *label_->GetView();
    GetView()->SetWidth(label.GetWidth() + 2 * kTooltipMargin);
    GetView()->SetHeight(label.GetHeight() + 2 * kTooltipMargin);
}

void CTooltip::OnXChanged() { label_->GetView()->SetX(kTooltipMargin); }

void CTooltip::OnYChanged() { label_->GetView()->SetY(kTooltipMargin); }

void CTooltip::OnWidthChanged() { label_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kTooltipMargin); }

CComponent* CreateCursorComponent(CView* parent) {
    auto* cursor = Create<CComponent>(parent);
    cursor->GetView()->SetSize(kCursorSize, kCursorSize);
    cursor->GetView()->SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(CursorShape::Arrow));
    cursor->GetView()->SetShowImage(true);
    return cursor;
}

void SetCursorShape(CursorShape shape) {
    if (CView* cursor = GetCompositor().GetCursorView()) {
        cursor->SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(shape));
    }
}

CRootComponent::CRootComponent(CView* screenView, int width, int height)
    : CComponent{screenView}, tooltip_{Create<CTooltip>(screenView)}, cursor_{CreateCursorComponent(screenView)} {
    screenView->SetSize(width, height);
    GetView()->SetSize(width, height);
    cursor_->GetView()->SetPosition(width / 2, height / 2);
}

void OpenScreen() {
    auto* root = Create<CRootComponent>(new CView{nullptr}, GetDisplay().GetWidth(), GetDisplay().GetHeight());
    Screens().push_back(root);
    ShowScreen(root);
    GetWindowManager().PushWindow(root->GetView());
}

void CloseScreen() {
    auto& screens = Screens();
    if (screens.empty()) return;
    CView* const screenView = screens.back()->GetScreenView();
    screens.pop_back();
    ShowScreen(screens.empty() ? nullptr : screens.back());
    GetWindowManager().PopWindow();
    screenView->Release();
}

CRootComponent& GetRootComponent() {
    if (Screens().empty()) OpenScreen();
    return *Screens().back();
}
