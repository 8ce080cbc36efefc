#include "gui/framework/focus_chain.h"

#include <algorithm>

#include "gui/framework/compositor.h"
#include "gui/framework/window_manager.h"

namespace {

constexpr ptrdiff_t kNoEntry = -1;
constexpr ptrdiff_t kEarlier = -1;
constexpr ptrdiff_t kLater = 1;
// A chain shorter than this keeps the entries of destroyed views until it reaches it.
constexpr size_t kFewestEntriesToDrop = 64;

bool IsAmong(std::span<CView* const> views, const CView* view) { return std::ranges::find(views, view) != views.end(); }

}  // namespace

CFocusChain& GetFocusChain() { return GetWindowManager().GetFocusChain(); }

void CFocusChain::OnKeyAction(KeyActionCode action) {
    const Ref<CView> focused{current_};
    if (!focused) {
        if (CView* fallback = GetCompositor().GetKeyFallbackView()) fallback->OnKey(action);
        return;
    }
    CView* next = focused->GetForwardKeysToNext() ? Search(IndexOf(focused.Get()) + 1, kLater, false) : nullptr;
    if ((next ? next : focused.Get())->OnKey(action)) return;
    for (Ref<CView> ancestor{focused->GetParent()}; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->OnKey(action)) return;
    }
}

ptrdiff_t CFocusChain::IndexOf(const CView* view) const {
    if (!view) return kNoEntry;
    if (!placesValid_) {
        places_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (const CView* entry = entries_[i].view) places_.emplace(entry, i);
        }
        placesValid_ = true;
    }
    const auto place = places_.find(view);
    if (place == places_.end() || entries_[place->second].view != view) return kNoEntry;
    return static_cast<ptrdiff_t>(place->second);
}

void CFocusChain::DropDeadEntries() {
    if (std::erase_if(entries_, [](const Entry& entry) { return !entry.view; }) != 0) Reordered();
    dropDeadAt_ = std::max(kFewestEntriesToDrop, 2 * entries_.size());
}

bool CFocusChain::IsEnabled(const CView* view) const {
    const ptrdiff_t index = IndexOf(view);
    return index != kNoEntry && entries_.begin()[index].enabled;
}

CView* CFocusChain::Search(ptrdiff_t from, ptrdiff_t direction, bool enabledOnly) const {
    for (ptrdiff_t i = from; i >= 0 && i < std::ssize(entries_); i += direction) {
        const Entry& entry = entries_.begin()[i];
        if (entry.view && (entry.enabled || !enabledOnly)) return entry.view;
    }
    return nullptr;
}

void CFocusChain::AddFocusable(CView* view, bool enabled) {
    if (const ptrdiff_t index = IndexOf(view); index != kNoEntry) {
        entries_.begin()[index].enabled = enabled;
        return;
    }
    if (!view) return;
    if (entries_.size() >= dropDeadAt_) DropDeadEntries();
    entries_.push_back({view, enabled});
    if (placesValid_) places_[view] = entries_.size() - 1;
}

void CFocusChain::MoveNodes(std::span<CView* const> views) {
    std::vector<Entry> block;
    std::vector<bool> moved(entries_.size());
    size_t place = entries_.size();
    for (CView* view : views) {
        const ptrdiff_t index = IndexOf(view);
        if (index == kNoEntry || moved[index]) continue;
        moved[index] = true;
        block.push_back(entries_[index]);
        place = std::min(place, static_cast<size_t>(index));
    }
    if (block.empty()) return;
    std::vector<Entry> rest;
    rest.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!moved[i]) rest.push_back(std::move(entries_[i]));
    }
    rest.insert(rest.begin() + static_cast<ptrdiff_t>(place), block.begin(), block.end());
    entries_ = std::move(rest);
    Reordered();
}

void CFocusChain::InsertAfter(CView* anchor, std::span<CView* const> views) {
    if (IndexOf(anchor) == kNoEntry) return;
    // A view has one entry at most.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.view != anchor && IsAmong(views, entry.view); });
    Reordered();
    auto place = entries_.begin() + IndexOf(anchor);
    for (CView* view : views) {
        if (view && view != anchor) place = entries_.insert(place + 1, {view, true});
    }
    Reordered();
}

void CFocusChain::RemoveRange(CView* anchor, std::span<CView* const> views) {
    if (IndexOf(anchor) == kNoEntry) return;
    std::erase_if(entries_, [views](const Entry& entry) { return IsAmong(views, entry.view); });
    Reordered();
    if (IsAmong(views, current_)) current_ = nullptr;
}

void CFocusChain::Clear() {
    if (!GetEventLoop().IsQuitting()) DropFocus();
    current_ = nullptr;
    entries_.clear();
    places_.clear();
    placesValid_ = true;
    dropDeadAt_ = 0;
}

void CFocusChain::FocusFirst() { SetFocus(Navigate(FocusStep::FirstEnabled)); }

void CFocusChain::EnsureFocus() {
    if (!IsEnabled(current_)) FocusFirst();
}

void CFocusChain::SetFocus(CView* view) {
    if (!IsEnabled(view)) return;
    // Losing the focus can commit an edit, whose handler may rebuild the page and focus something of its own.
    const Weak<CView> wanted{view};
    const Weak<CView> leaving = current_;
    DropFocus();
    if (current_ && current_.Get() == leaving.Get())
        return;  // A field that refused its input has taken the focus back.
    if (IsEnabled(wanted)) DropFocus();
    if (!IsEnabled(wanted)) return;
    current_ = wanted;
    wanted->OnFocusGained();
}

void CFocusChain::Unfocus(CView* view) {
    if (current_ == view) DropFocus();
}

void CFocusChain::DropFocus() {
    if (CView* view = std::exchange(current_, nullptr)) view->OnFocusLost();
}

CView* CFocusChain::Navigate(FocusStep step) const {
    const ptrdiff_t current = IndexOf(current_);
    const ptrdiff_t last = std::ssize(entries_) - 1;
    switch (step) {
        case FocusStep::Previous: return current == kNoEntry ? nullptr : Search(current - 1, kEarlier, true);
        case FocusStep::Next: return current == kNoEntry ? nullptr : Search(current + 1, kLater, true);
        case FocusStep::First: return Search(0, kLater, false);
        case FocusStep::Last: return Search(last, kEarlier, false);
        case FocusStep::LastEnabled: return Search(last, kEarlier, true);
        case FocusStep::FirstEnabled: return Search(0, kLater, true);
        case FocusStep::Current: return current_;
    }
    return nullptr;
}
