#include "engine/text/browser/page.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/forms/form_context.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/parse/blob.h"
#include "engine/hii_strings.h"
#include "engine/text/browser/application.h"
#include "engine/text/browser/page_history.h"
#include "engine/text/browser/services.h"
#include "engine/values/changes.h"

namespace {

constexpr FrameKind kActionOrder[] = {FrameKind::ControlList, FrameKind::Title, FrameKind::Help,
                                      FrameKind::Legend,      FrameKind::Tabs,  FrameKind::Bottom};

// A driver that is being called must find its forms unchanged when it returns, so the notices then wait.
void ApplyFormSetChanges() {
    gBrowserDrainActive = true;
    if (!InConfigCall()) DrainPendingPackageNotifies();
    gBrowserDrainActive = false;
}

}  // namespace

PageObject::PageObject(const PageRecord& record) : record_(record) {
    for (const ControlRecord* control : record.controls) controls_.push_back(*control);
    for (const FrameLayoutRow& layout : CurrentTextLayout().frames) {
        frames_.push_back(std::make_unique<FrameObject>(layout, record));
    }
}

FrameObject& PageObject::Frame(FrameKind kind) const { return **std::ranges::find(frames_, kind, &FrameObject::Kind); }

bool PageObject::Shows(const PageRecord& record) const {
    const auto isSame = [](const ControlRecord* now, const ControlRecord& then) { return now->ifr == then.ifr; };
    return record.hiiHandle == record_.hiiHandle && record.parent == record_.parent &&
           std::ranges::equal(record.controls, controls_, isSame);
}

bool PageObject::HasOpenPopup() const { return std::ranges::any_of(frames_, &FrameObject::HasOpenPopup); }

std::u16string PageObject::Heading() const {
    if (record_.heading != 0) return HiiText(record_.hiiHandle, record_.heading);
    return HiiText(kEnginePackage, gSetupData.titleToken);
}

void PageObject::ShowFocusedHelp() {
    const ControlObject* focused = ControlList().FocusedControl();
    const ControlRecord* record = focused ? &focused->Record() : nullptr;
    Frame(FrameKind::Help).SetText(record ? HiiText(record->hiiHandle, record->help) : EngineText(Str::NoHelp));
}

EFI_STATUS PageObject::Draw() {
    if (gApplication && gApplication->redraw) gApplication->change = PageChange::None;
    const bool popupOpen = HasOpenPopup();
    // The list goes first, since drawing it may move the focus that the help follows.
    ControlList().Draw();
    if (popupOpen) return EFI_SUCCESS;

    ShowFocusedHelp();
    Frame(FrameKind::Title).SetText(Heading());
    Frame(FrameKind::Legend).SetText(EngineText(Str::TextKeyLegend));
    Frame(FrameKind::Bottom).SetText(EngineText(Str::VersionLine));
    for (const auto& frame : frames_) {
        if (frame->Kind() != FrameKind::ControlList) frame->Draw();
    }
    return EFI_SUCCESS;
}

void PageObject::LeaveSubPage() {
    if (record_.parent == record_.number || CheckInconsistentIf(record_)) return;
    ControlList().Rewind();
    gApplication->ShowPage(FindPageLinkTarget(record_.number).value_or(record_.parent), PageChange::PageLink);
}

EFI_STATUS PageObject::Escape() {
    if (record_.parent == record_.number) return EFI_UNSUPPORTED;
    if (record_.parent != 0) {
        LeaveSubPage();
        return EFI_SUCCESS;
    }
    const auto target = FindPageLinkTarget(record_.number);
    if (target) gApplication->ShowPage(*target, PageChange::PageLink);
    return target ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void PageObject::GoToParentPage() {
    if (record_.parent == 0) {
        gApplication->exit = DiscardAndExit();
        return;
    }
    LeaveSubPage();
    PushPageHistory(record_.number, gApplication->currentPage);
}

EFI_STATUS PageObject::Dispatch(Action& action) {
    for (const FrameKind kind : kActionOrder) {
        if (Frame(kind).HandleAction(action) == EFI_SUCCESS) return EFI_SUCCESS;
    }
    if (IsModal()) {
        if (action.Key()) action.Clear();
        return EFI_UNSUPPORTED;
    }
    return gApplication && action.Code() == KeyActionCode::Escape ? Escape() : EFI_UNSUPPORTED;
}

EFI_STATUS PageObject::HandleAction(Action& action) {
    const auto self = weak_from_this().lock();  // A driver's callback may end this page, or the whole browser.
    EFI_STATUS status = Dispatch(action);
    if (!gApplication || HasOpenPopup()) return status;

    if (IsPackageNotifyPending()) {
        ApplyFormSetChanges();
        status = EFI_SUCCESS;
    }
    gApplication->UpdatePages();
    if (status == EFI_SUCCESS) PushPageHistory(record_.number, gApplication->currentPage);
    return status;
}
