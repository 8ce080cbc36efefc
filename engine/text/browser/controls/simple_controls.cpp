#include "engine/text/browser/controls/simple_controls.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/hii_strings.h"
#include "engine/text/browser/application.h"
#include "engine/text/browser/special_controls.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "uefi/base/format.h"

namespace {

// An action button under a condition that compares with this value calls its driver at every refresh.
constexpr uint16_t kPolledActionMark = 11;

void OnPageLinkReported(uint16_t page, uint16_t questionId) {
    PageObject* target = gApplication ? gApplication->Page(page) : nullptr;
    if (!target) return;
    gApplication->ShowPage(page, PageChange::PageLink);
    if (questionId == 0) return;
    const auto& controls = target->ControlList().Controls();
    const auto found =
        std::ranges::find(controls, questionId, [](const auto& control) { return control->Record().questionId; });
    target->ControlList().FocusControl(static_cast<int>(found - controls.begin()));
}

}  // namespace

EFI_STATUS LabelControl::HandleAction(Action& action) {
    return action.KeyCode() == KeyActionCode::Select ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

int LabelControl::GetControlHeight(const CellRect&) { return CountWrappedLines(Prompt(), bounds_.width); }

void LabelControl::DrawContents() { DrawColumn(bounds_.column, bounds_.width, Prompt(), PromptAttribute()); }

std::u16string TextControl::SecondText() const {
    return HiiText(record_.hiiHandle, record_.ifr.U16(IfrField::kTextTwo));
}

EFI_STATUS TextControl::HandleAction(Action& action) {
    return action.IsTick() && CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

int TextControl::GetControlHeight(const CellRect& frame) {
    return std::max(PageControl::GetControlHeight(frame), CountWrappedLines(SecondText(), SecondTextWidth()));
}

void TextControl::DrawContents() {
    const uint8_t attribute = kGreyedForeground | colors_.background;
    DrawColumn(bounds_.column, PromptWidth(), Prompt(), attribute);
    DrawColumn(ValueColumn(), SecondTextWidth(), SecondText(), attribute);
}

void SubmenuControl::DrawContents() {
    DrawText(bounds_.column - kFrameMargin, bounds_.row, Format(u"%c ", GEOMETRICSHAPE_RIGHT_TRIANGLE),
             PromptAttribute());
    const std::u16string prompt = bounds_.height > 1 ? Prompt() : CutWithEllipsis(Prompt(), bounds_.width);
    DrawColumn(bounds_.column, bounds_.width, prompt, PromptAttribute());
}

void SubmenuControl::FollowLink() {
    SnapshotControlValue(nullptr);
    OnPageLinkReported(record_.destinationPage, record_.targetQuestionId);
    if (record_.IsInteractive()) {
        const EFI_STATUS status = NotifyDriver();
        if (status != EFI_SUCCESS && status != EFI_UNSUPPORTED) return OnPageLinkReported(record_.page, 0);
        if (!FindPageControl(record_.type, record_.hiiHandle, record_.questionId)) return;
    }
    DispatchSpecialControl(record_);
}

EFI_STATUS SubmenuControl::HandleAction(Action& action) {
    if (action.IsTick()) return CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    if (!focused_ || !IsSelectedBy(action)) return EFI_UNSUPPORTED;
    FollowLink();
    return EFI_SUCCESS;
}

// Without a refresh interval the count-down wraps, and runs out every 256 ticks.
EFI_STATUS ActionButtonControl::HandleTick() {
    if (--refreshCountDown_ != 0) return EFI_UNSUPPORTED;
    refreshCountDown_ = record_.RefreshCount();
    const bool polled =
        record_.IsInteractive() && GetOptionSuppressQuestion(record_.condition, record_.ifr) == kPolledActionMark;
    return polled ? CallDriverCallbackById(record_, record_.questionId) : EFI_SUCCESS;
}

EFI_STATUS ActionButtonControl::HandleAction(Action& action) {
    if (action.IsTick()) return HandleTick();
    if (!IsSelectedBy(action)) return EFI_UNSUPPORTED;
    if (record_.NeedsReset()) gResetRequired = true;
    RouteActionConfig(record_);
    SnapshotControlValue(nullptr);
    NotifyDriver();
    return EFI_SUCCESS;
}

EFI_STATUS ResetButtonControl::HandleAction(Action& action) {
    if (action.Code() != KeyActionCode::Select || !record_.ifr.Is(IfrOpcode::ResetButton)) return EFI_UNSUPPORTED;
    return ApplyOptionByKey(record_, record_.ifr.U16(IfrField::kResetDefaultId));
}
