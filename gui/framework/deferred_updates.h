// Collapses any number of view changes into one update per listener and pass.
#pragma once

#include <functional>

#include "gui/framework/events.h"
#include "gui/framework/ref.h"

class CComponent;

// It is in the queue from its construction to its destruction.
class CUpdateNode : public RefCounted {
public:
    CUpdateNode();

    void MarkDirty();
    virtual void Update() {}

protected:
    ~CUpdateNode() override;

private:
    friend class CDeferredUpdateQueue;

    CUpdateNode* previous_ = nullptr;
    CUpdateNode* next_ = nullptr;
    bool dirty_ = false;
};

// Runs a function for a component, unless that is gone by then.
class CWidgetUpdateNode final : public CUpdateNode {
public:
    CWidgetUpdateNode(CComponent& owner, std::function<void()> update);

    void Update() override;

private:
    Weak<CComponent> owner_;
    std::function<void()> update_;
};

// Calls update at the end of every pass in which the view changed as the mask says. The view keeps the node.
CUpdateNode* Watch(CView& view, ChangeMask mask, CComponent& owner, std::function<void()> update);

class CDeferredUpdateQueue {
public:
    // Updates the dirty nodes, and those that their updates make dirty.
    void FlushDeferredUpdates();
    bool IsDirty() const { return dirty_; }

private:
    friend class CUpdateNode;

    CUpdateNode* first_ = nullptr;
    bool dirty_ = false;
};

CDeferredUpdateQueue& GetDeferredUpdateQueue();
