#include "gui/framework/deferred_updates.h"

#include "gui/framework/component.h"
#include "gui/framework/view.h"

CDeferredUpdateQueue& GetDeferredUpdateQueue() {
    static constinit CDeferredUpdateQueue queue;
    return queue;
}

CUpdateNode::CUpdateNode() : next_{std::exchange(GetDeferredUpdateQueue().first_, this)} {
    if (next_) next_->previous_ = this;
}

CUpdateNode::~CUpdateNode() {
    (previous_ ? previous_->next_ : GetDeferredUpdateQueue().first_) = next_;
    if (next_) next_->previous_ = previous_;
}

void CUpdateNode::MarkDirty() {
    dirty_ = true;
    GetDeferredUpdateQueue().dirty_ = true;
}

CWidgetUpdateNode::CWidgetUpdateNode(CComponent& owner, std::function<void()> update)
    : owner_{&owner}, update_{std::move(update)} {}

void CWidgetUpdateNode::Update() {
    if (const Ref<CComponent> owner{owner_}) update_();
}

CUpdateNode* Watch(CView& view, ChangeMask mask, CComponent& owner, std::function<void()> update) {
    const auto node = MakeRef<CWidgetUpdateNode>(owner, std::move(update));
    view.AddListener(node, mask);
    return node.Get();
}

void CDeferredUpdateQueue::FlushDeferredUpdates() {
    // Updates that keep waking each other go on in the next pass, so that they cannot lock the user out.
    constexpr int kMaxRounds = 64;
    for (int round = 0; round < kMaxRounds; ++round) {
        // Updates read the places and sizes that the layouts give, and may change them again.
        SettleAllLayouts();
        if (!std::exchange(dirty_, false)) return;
        // The reference keeps the node in the list, whatever its update frees.
        for (Ref<CUpdateNode> node{first_}; node; node = node->next_) {
            if (std::exchange(node->dirty_, false)) node->Update();
        }
    }
}
