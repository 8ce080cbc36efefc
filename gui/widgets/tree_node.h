// One node of an expandable tree inside a vertical list: a header row, followed by the nodes below it.
#pragma once

#include "gui/widgets/control.h"

class CTreeLayout;

class CTreeNodeContainer final : public CControl {
public:
    // The numbers that it commits.
    static constexpr uint64_t kAction = 0;   // Enter, or a click on the action icon.
    static constexpr uint64_t kFocused = 3;  // The node has gained the focus.

    explicit CTreeNodeContainer(CView* parent);

    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    CTextLabel& GetLabel() const { return *title_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    // Any state but the normal one takes the node out of the tree.
    void SetVisualState(VisualState state) override;
    CView* GetContentView() override { return stackView_; }
    void RefreshStateColours() override { GetView()->SetNeedsRender(); }

    void OnPaint(raster::Canvas& canvas) override;
    void OnClick(const PointerEvent& event) override;
    void OnThirdButton(const PointerEvent&) override {}
    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusGained() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnEvent(ViewEvent event) override;

private:
    void ApplyNodeAttribute(const Attribute& attribute);
    void Commit(uint64_t what) { ReportIfInteractive(WidgetEventCode::Committed, WidgetValue::OfNumber(what)); }
    const raster::Bitmap& LoadIcon(uint16_t image) const;

    // The first node on offer among a view and its siblings in that direction.
    static CTreeNodeContainer* FindNode(CView* start, Direction direction);
    CTreeNodeContainer* FindShownChild(Direction direction) const;
    CTreeNodeContainer* PreviousNode() const;
    CTreeNodeContainer* NextNode() const;
    void FocusNeighbour(Direction direction);
    void Page(Direction direction);
    void ScrollHeaderIntoView();
    void ExpandWholeTree(bool expanded);

    CView* const stackView_;
    CTextLabel* const title_;
    CTreeLayout* const layout_;
    uint16_t expandedImage_ = 0;
    uint16_t collapsedImage_ = 0;
    uint16_t actionImage_ = 0;
    uint16_t hoverActionImage_ = 0;
    bool expandable_ = false;
    bool expanded_ = false;
    bool overActionIcon_ = false;
};
