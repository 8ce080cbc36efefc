// The focusable views of the page in the order in which they registered, and the routing of keys to them.
#pragma once

#include <span>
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

    std::vector<Entry> entries_;
    Weak<CView> current_;
};

CFocusChain& GetFocusChain();
