// The base class of every page item: its state and looks, its value and data, and how it reports to its owner.
#pragma once

#include <optional>

#include "gui/framework/attributes.h"
#include "gui/framework/focus_chain.h"
#include "gui/widgets/looks.h"
#include "gui/widgets/widget_base.h"
#include "gui/widgets/widget_types.h"

class CLayout;
class CTextLabel;

enum class Direction : uint8_t { Backward, Forward };
enum class ScrollAxis : uint8_t { Vertical, Horizontal };
enum class ScrollEdge : uint8_t { Leading, Trailing };

// A sink may refill or destroy its widget and run a modal loop. A member that goes on after reporting therefore starts
// with `const Ref self{this};`.
class CWidget : public CWidgetBase {
public:
    // The attributes that say how a container spaces its children, in design pixels.
    struct Spacing {
        std::optional<int> orientation = {};
        int extraBreadth = 0;
        int leftMargin = 0;
        int topMargin = 0;
        int gapX = 0;
        int gapY = 0;
        int leadingMargin = 0;
        int betweenItems = 0;
    };

    explicit CWidget(CView* parent);

    virtual void ApplyAttributes(const AttributeList& attributes);

    WidgetBinding* GetBinding() const { return binding_; }
    void SetBinding(WidgetBinding* binding) { binding_ = binding; }
    void SetEventSink(WidgetEventSink sink) { sink_ = std::move(sink); }
    // For a widget that is a part of another one. It then counts as bound.
    void SetOwnerSink(std::function<void(WidgetEvent&)> sink);

    // An editor needs its data before its class, and both before its value.
    virtual void SetDataFormat(DataFormat format) { dataFormat_ = format; }
    virtual void SetData(WidgetData data) { data_ = std::move(data); }
    virtual void SetItemClass(ItemClass itemClass) { itemClass_ = itemClass; }
    virtual void SetValue(const WidgetValue& value) { value_ = value; }
    DataFormat GetDataFormat() const { return dataFormat_; }
    const WidgetValue& GetValue() const { return value_; }

    virtual void SetVisualState(VisualState state);
    VisualState GetVisualState() const { return visualState_; }
    void SetFocusable(bool on) { GetView()->SetFocusable(on); }
    void RegisterFocus();
    bool IsFocused() const { return focused_; }
    bool IsHovered() const { return hovered_; }

    // Where the widgets of a page node's children go.
    virtual CView* GetContentView() { return nullptr; }
    // What Enter and a click do.
    virtual void Activate() {}

    // Shows the present look. Call it after changing a style or the pressed look.
    virtual void RefreshStateColours() { ApplyFrameColours(CurrentLook()); }
    LookStyle& StyleOf(Look look) { return styles_[look]; }
    // Buttons and switches then look greyed, yet stay enabled.
    void SetPressedLook(bool on) { pressedLook_ = on; }

    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnEvent(ViewEvent event) override;
    void RefreshActive() override { active_ = GetView()->GetActive(); }

protected:
    static constexpr int kDefaultTextSize = 20;

    bool IsEnabled() const { return visualState_ == VisualState::Normal; }
    Look CurrentLook() const;
    Look CurrentOrPressedLook() const { return pressedLook_ ? Look::Greyed : CurrentLook(); }
    // Gives the label the font and size that the attributes named, if they did.
    void ApplyFont(CTextLabel& label) const;
    // Gives the view the look's background. Only the normal look can clear it.
    void ApplyBackground(Look look);
    // Gives the frame those of the look's colours that are not 0.
    void ApplyFrameColours(Look look);

    // It has a sink and stands for something.
    bool IsBound() const { return sink_ && (binding_ || partOfWidget_); }
    bool IsInteractive() const { return IsBound() && GetView()->GetFocusable(); }
    bool HasSink() const { return static_cast<bool>(sink_); }
    // These two need only a sink.
    void Report(WidgetEvent& event);
    void Report(WidgetEventCode code, const WidgetValue& value = {});
    void ReportIfInteractive(WidgetEventCode code, const WidgetValue& value = {});
    void CommitNoValue() { ReportIfInteractive(WidgetEventCode::Committed); }
    void ReportPointerEntered() { ReportIfInteractive(WidgetEventCode::PointerEntered, WidgetValue::OfNumber(0)); }
    void ReportPointerLeft() { ReportIfInteractive(WidgetEventCode::PointerLeft, WidgetValue::OfNumber(1)); }

    // Hover handling for a widget whose look follows the pointer. False when the event was ignored.
    bool BeginHover(const PointerEvent& event);
    bool EndHover(const PointerEvent& event);

    // For containers. Notes the child through which the focus came in, and passes the news up.
    void RememberFocusedChild();
    // The nearest focusable view in the siblings of the remembered child; null when there is none of either.
    CView* FindBesideFocus(Direction direction) const;
    // The first focusable view met on going through the content view's children in that direction.
    CView* FindFromEnd(Direction direction);
    // Focuses the neighbour, going round at the end if it may. False when the focus stays.
    bool MoveFocus(Direction direction, bool wrap);
    // Undoes a BringToFront among the widget's siblings, and has the ancestors do the same.
    void RestoreSiblingOrder();
    // Gives a layout the margins and gaps of the attributes, scaled to the screen.
    void ApplyMarginsAndGaps(CLayout& layout) const;
    // Gives a layout the axis, leading margin and spacing of the attributes. Without an orientation it does nothing.
    std::optional<ScrollAxis> ApplyOrientation(CLayout& layout) const;

    // Moves a list's content so that an edge of the item comes to lie the margin inside that edge of the frame.
    void ScrollToShow(CView& moved, const CView& item, const CView& frame, int margin, ScrollAxis axis,
                      ScrollEdge edge);
    // The same for an item that only has a place on the screen, such as a row of a list that is not made. The place is
    // the one after any running scroll has finished.
    void ScrollToShow(CView& moved, const raster::IntRect& item, const CView& frame, int margin, ScrollAxis axis,
                      ScrollEdge edge);
    void ScrollToShowNow(CView& moved, const CView& item, const CView& frame, int margin, ScrollEdge edge);
    // Takes a running scroll to its end.
    void FinishScroll();

    static const KeyRecord& GetKeyRecord() { return GetEventLoop().GetKeyRecord(); }
    static char16_t GetLastKeyChar() { return GetKeyRecord().character; }
    static uint16_t GetLastKeyScan() { return GetKeyRecord().scanCode; }

    ItemClass itemClass_ = ItemClass::None;
    WidgetValue value_;
    WidgetData data_;
    LookStyles styles_;
    raster::Color activeForeground_ = 0;
    std::optional<EFI_GUID> font_;
    int textSize_ = 0;  // 0 keeps the class's own.
    Spacing spacing_;
    bool hovered_ = false;
    bool focused_ = false;
    bool active_ = false;
    bool pressedLook_ = false;

private:
    struct Move {
        Weak<CView> view = {};
        ScrollAxis axis = ScrollAxis::Vertical;
        int from = 0;
        int to = 0;
    };

    void ApplyViewAttribute(const Attribute& attribute);
    void ApplyOwnAttribute(const Attribute& attribute);
    void MoveStep(double share);

    VisualState visualState_ = VisualState::Normal;
    DataFormat dataFormat_ = DataFormat::None;
    WidgetBinding* binding_ = nullptr;
    WidgetEventSink sink_;
    bool partOfWidget_ = false;
    Move move_;
    CAnimationListenerAdapter moveAnimation_;
};

// Whether that edge of the item lies beyond the same edge of the frame.
bool SticksOut(const CView& item, const CView& frame, ScrollAxis axis, ScrollEdge edge);
bool SticksOut(const raster::IntRect& item, const CView& frame, ScrollAxis axis, ScrollEdge edge);

// The nearest view above this one that has a component, or null.
CView* FindComponentAncestor(const CView& view);

// Offers a key to the view's ancestors, nearest first and up to but without `end`, until one handles it.
bool OfferKeyToAncestors(const CView& view, KeyActionCode action, const CView* end = nullptr);

// The key action that a navigation event came from.
std::optional<KeyActionCode> KeyOf(ViewEvent event);

// One address for each class that others need to recognise.
template <typename Widget>
WidgetClassTag ClassTagOf() {
    static char tag;
    return &tag;
}

// The view's component if its tag is that class's, else null. Takes a null view.
template <typename Widget>
Widget* WidgetOf(const CView* view) {
    CComponent* component = view ? view->GetComponent() : nullptr;
    return component && component->IsClass(ClassTagOf<Widget>()) ? static_cast<Widget*>(component) : nullptr;
}

template <typename Widget>
Widget* FindEnclosing(const CView& view) {
    for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (Widget* widget = WidgetOf<Widget>(ancestor)) return widget;
    }
    return nullptr;
}
