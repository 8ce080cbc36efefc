// The focusable views of the page in the order in which they registered, and the routing of keys to them.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "gui/framework/event_loop.h"
#include "gui/framework/view.h"

enum class FocusStep : uint8_t {
    Previous = 1,  // The nearest enabled entry before the current one. Like Next, it does not wrap.
    Next = 2,
    First = 3,  // Enabled or not, like Last.
    Last = 4,
    LastEnabled = 5,
    FirstEnabled = 6,
    Current = 7,
};

// A view that is destroyed leaves the chain by itself.
class CFocusChain final : public KeyListener {
public:
    // Offers the key to the focused view and then its ancestors; without a focus, to the key fallback view.
    void OnKeyAction(KeyActionCode action) override;

    // Adds the view at the end, or only updates its switch when it is there.
    void AddFocusable(CView* view, bool enabled);
    // Gathers the views' entries, in the order given, where the first of them stood.
    void MoveNodes(std::span<CView* const> views);
    // The new entries are enabled. Both do nothing when the anchor has no entry.
    void InsertAfter(CView* anchor, std::span<CView* const> views);
    void RemoveRange(CView* anchor, std::span<CView* const> views);
    void Clear();

    void FocusFirst();
    // Focuses the first enabled entry unless an enabled one has the focus.
    void EnsureFocus();
    // A view that has no entry, or a disabled one, leaves the focus where it is.
    void SetFocus(CView* view);
    void Unfocus(CView* view);
    // Null when there is no such entry.
    CView* Navigate(FocusStep step) const;
    CView* GetFocusedView() const { return current_; }

private:
    struct Entry {
        Weak<CView> view;
        bool enabled;
    };

    ptrdiff_t IndexOf(const CView* view) const;
    bool IsEnabled(const CView* view) const;
    CView* Search(ptrdiff_t from, ptrdiff_t direction, bool enabledOnly) const;
    void DropFocus();
    // After any change but an entry added at the end, the places are found again when next asked for.
    void Reordered() { placesValid_ = false; }
    void DropDeadEntries();

    std::vector<Entry> entries_;
    // Where each view's entry stands. A page registers each of its thousands of controls, and a search of the whole
    // chain for each would grow with the square of their number. A destroyed view's place stays until the next
    // rebuild: its entry reads as null, so a new view at the same address does not match it.
    mutable std::unordered_map<const CView*, size_t> places_;
    mutable bool placesValid_ = true;
    // The entries of destroyed views are dropped once the chain has grown to this size, so that dropping them costs
    // a fixed share of each entry added.
    size_t dropDeadAt_ = 0;
    Weak<CView> current_;
};

CFocusChain& GetFocusChain();
