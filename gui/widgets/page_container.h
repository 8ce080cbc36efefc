// Containers that hold a page, or a region of one, and move the keyboard focus among their children.
#pragma once

#include "gui/framework/timers.h"
#include "gui/widgets/widget.h"

// Values of Attr::NavigationMode. Left and Right move between the children in all but Through.
enum class NavigationMode : uint8_t {
    Ring = 0,       // Up and Down do too, going round.
    Line = 1,       // The same, but only a whole page goes round: a region leaves its ends to its parent.
    TabRing = 2,    // Tab goes round, the ends are the parent's, and Up and Down do nothing. Unknown modes act so.
    FirstRow = 3,   // A ring that passes Down to its parent.
    LastRow = 4,    // A ring that passes Up to its parent.
    MiddleRow = 5,  // A ring that passes both.
    ClosedRow = 6,  // Up and Down do nothing, and only a whole page goes round.
    Through = 7,    // Every event goes to the parent.
    Column = 8,     // As Line, but it forgets its focused item when the focus leaves it: an arrow that comes in from
                    // above or below lands on its first or last item.
};

enum class PageMotion : uint8_t { SlideIn, FadeOut };

class CPageContainer : public CWidget {
public:
    explicit CPageContainer(CView* parent);
    ~CPageContainer() override;

    // Slides the page in from the right, or fades it out and hides it. An animation under way is finished first.
    void StartPageAnimation(PageMotion motion);
    // Puts the page where its running animation would leave it.
    void FinishPageAnimation();

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return GetView(); }

    bool OnKey(KeyActionCode action) override;
    void OnTimer(int) override { Report(WidgetEventCode::PopupOrTick); }
    void OnEvent(ViewEvent event) override;

private:
    bool MoveAlongFocusChain(KeyActionCode action);
    void Navigate(ViewEvent event, Direction direction);
    void NavigateVertically(ViewEvent event, Direction direction);
    void AnimationStep(double share);
    void AnimationEnded();

    NavigationMode mode_ = NavigationMode::Line;
    CallbackTimer tickTimer_;
    CAnimationListenerAdapter animation_;
    PageMotion motion_ = PageMotion::SlideIn;
    std::optional<int> homeX_;
};

// A page whose arrow keys and Tab all go round its children. It keeps the page container's class tag.
class CScrollPageContainer final : public CPageContainer {
public:
    using CPageContainer::CPageContainer;

    void OnEvent(ViewEvent event) override;
};

// The page of the setup tabs. Left and Right go to its tab row, and it tells its sink which item has the focus.
class CVexaSetupPageContainer final : public CPageContainer {
public:
    explicit CVexaSetupPageContainer(CView* parent);

    bool OnKey(KeyActionCode) override { return false; }
    void OnEvent(ViewEvent event) override;

private:
    void SendToTabRow(KeyActionCode action);
    void ReportFocusedItem();
};
