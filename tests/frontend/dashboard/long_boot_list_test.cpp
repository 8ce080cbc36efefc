// The dashboard's boot list with hundreds of options makes only the items near its window, and scrolls, drags and
// keeps the focus as if it had made all of them; leaving the dashboard and closing its boot menu give them back.
#include <algorithm>
#include <numeric>

#include "frontend/bridge/edited_values.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "gui/framework/root_component.h"
#include "gui/widgets/widget.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/platform/display.h"
#include "tests/vm/engine_images/served_boot_options.h"
#include "uefi/base/variable.h"

namespace {

using namespace platform::keys;
using namespace std::chrono_literals;
using Order = std::vector<uint16_t>;

constexpr uint16_t kBootOptions = 160;
// The window shows four or eight items, and items are made as far as a screen's height beyond it on either side and
// kept twice as far: never near this many.
constexpr size_t kMostItemsMade = 80;
constexpr int kMostSteps = 40;
// The board's own two options follow the served ones.
constexpr size_t kListed = kBootOptions + 2;
constexpr int kNotchesAStep = 10;
constexpr int kMenuX = 256, kMenuY = 243, kMenuWidth = 512, kMenuHeight = 330;

class LongBootListTest : public SetupTest {
protected:
    void SetUp() override {
        board::form::Setup::kStartInBriskMode.Store(1);
        WriteVariableAs(VariableId{probe::kServedBootOptionCount, probe::kServedBootOptionsGuid}, kStoredVariable,
                        kBootOptions);
        probe::ServeBootOptions();
        EnterSetup();
        ASSERT_EQ(gShownPage, gBriskPage);
        itemsTop_ = List().FirstChild()->View()->GetY();
    }

    static PageNode& List() { return BriskNode(BriskStyle::BootList); }
    static CView& Content() { return *List().widget->GetContentView(); }
    static const CView& Viewport() { return *List().View(); }

    // The option of each made item, by its place along the list, which follows from where the item lies.
    std::map<size_t, uint16_t> MadeItems() const {
        std::map<size_t, uint16_t> items;
        for (const auto& item : List().children) {
            const int offset = item->View()->GetY() - ItemsTop();
            EXPECT_EQ(offset % Pitch(), 0) << "item " << item->model.payload.number;
            items[static_cast<size_t>(offset / Pitch())] = static_cast<uint16_t>(item->model.payload.number);
        }
        return items;
    }

    // Where the first listed item lies in the content, made or not.
    int ItemsTop() const { return itemsTop_; }
    static int Pitch() { return kItemHeight + kItemGap; }
    static int ServedPlace(uint16_t number) { return number - probe::served::kFirstNumber; }

    // The menu's title, list and Cancel button: the dashboard's animations show around them.
    static platform::Picture Menu() { return platform::Screen().Part(kMenuX, kMenuY, kMenuWidth, kMenuHeight); }

    static size_t PagesMade() {
        size_t pages = 0;
        for (const CView& view : GetRootComponent().GetView()->Children()) pages += IsPageView(view) ? 1 : 0;
        return pages;
    }

    static bool FocusIsInTheWindow() {
        const CView* focused = GetFocusChain().GetFocusedView();
        const raster::IntRect window = Viewport().GetScreenRect();
        return focused && focused->GetScreenRect().top >= window.top &&
               focused->GetScreenRect().bottom <= window.bottom;
    }

    void FocusTheFirstItem() {
        for (int step = 0; step < kMostSteps && FocusedText() != "Network 1000"; ++step) machine.Press(kDown);
        ASSERT_EQ(FocusedText(), "Network 1000");
    }

    void WheelUntil(int notches, const std::function<bool()>& done) {
        const raster::IntRect window = Viewport().GetScreenRect();
        machine.MovePointer(window.left + window.Width() / 2, window.top + window.Height() / 2);
        for (int step = 0; step < 2 * int{kListed} && !done(); ++step) {
            machine.Scroll(static_cast<int8_t>(notches));
            ASSERT_LE(List().children.size(), kMostItemsMade) << "step " << step;
        }
        machine.RunFor(1s);
        ASSERT_TRUE(done());
    }

    static constexpr int kItemHeight = 54;
    static constexpr int kItemGap = 6;
    int itemsTop_ = 0;
};

TEST_F(LongBootListTest, TheWheelReachesTheEndAndComesBackWithEveryItemInItsPlace) {
    const int length = Content().GetHeight();
    ASSERT_LE(List().children.size(), kMostItemsMade);
    EXPECT_EQ(length, ItemsTop() + static_cast<int>(kListed) * Pitch() - kItemGap + ItemsTop());
    FocusTheFirstItem();

    WheelUntil(-kNotchesAStep, [] { return FocusedText() == "Network 1009"; });
    // The wheel steps the focus: it goes past the last item, and the list ends at its window's bottom.
    WheelUntil(-kNotchesAStep, [] { return FocusedText() == "Boot Menu(F8)"; });
    const std::map<size_t, uint16_t> atTheEnd = MadeItems();
    EXPECT_EQ(atTheEnd.rbegin()->first, kListed - 1);
    const CView& last = *List().children.back()->View();
    EXPECT_GE(last.GetScreenRect().top, Viewport().GetScreenRect().top);
    EXPECT_LE(last.GetScreenRect().bottom, Viewport().GetScreenRect().bottom);
    for (const auto& [place, number] : atTheEnd) {
        if (place < kBootOptions) {
            EXPECT_EQ(ServedPlace(number), int(place));
        }
    }

    WheelUntil(kNotchesAStep, [] { return FocusedText() == "Network 1000"; });
    EXPECT_TRUE(FocusIsInTheWindow());
    EXPECT_EQ(MadeItems().begin()->first, 0u);
    EXPECT_EQ(Content().GetHeight(), length);
    for (const auto& [place, number] : MadeItems()) EXPECT_EQ(ServedPlace(number), int(place));
}

// The pointer drags an item as far as the screen reaches, beyond the window's edge, down and then up from the middle.
TEST_F(LongBootListTest, ADragAcrossTheWindowsEdgeMovesTheOptionAsFarAsItWent) {
    Order expected(kListed);
    std::iota(expected.begin(), expected.end(), probe::served::kFirstNumber);
    expected[kBootOptions] = 0;
    expected[kBootOptions + 1] = 1;

    const auto dragFromTop = [&](int toY) {
        const CView& first = *List().FirstChild()->View();
        const raster::IntRect window = Viewport().GetScreenRect();
        const auto below = std::ranges::find_if(
            List().children, [&](const auto& item) { return item->View()->GetScreenRect().top >= window.top; });
        ASSERT_NE(below, List().children.end());
        const uint16_t dragged = static_cast<uint16_t>((*below)->model.payload.number);
        const int x = first.GetScreenX() + 100, y = (*below)->View()->GetScreenY() + kItemHeight / 2;
        const size_t from = std::ranges::find(expected, dragged) - expected.begin();
        machine.Drag(x, y, x, toY);
        machine.RunFor(1s);

        // Where the dragged item came to rest, among the made items, is where the stored order has it.
        const std::map<size_t, uint16_t> items = MadeItems();
        const auto rest = std::ranges::find_if(items, [&](const auto& item) { return item.second == dragged; });
        ASSERT_NE(rest, items.end());
        const size_t to = rest->first;
        EXPECT_GT(std::max(from, to) - std::min(from, to), 3u) << "the drag went no distance";
        const auto moved = expected.begin() + static_cast<ptrdiff_t>(from);
        const auto target = expected.begin() + static_cast<ptrdiff_t>(to);
        to > from ? std::rotate(moved, moved + 1, target + 1) : std::rotate(target, moved, moved + 1);
        ASSERT_EQ(gEditedBootOrder, expected);
        for (const auto& [place, number] : items) EXPECT_EQ(number, expected[place]) << "place " << place;
    };

    // Beyond the window's bottom edge.
    dragFromTop(GetRootComponent().GetScreenHeight() - 1);
    // From the middle of the list up beyond the window's top edge.
    FocusTheFirstItem();
    WheelUntil(-kNotchesAStep, [] { return FocusedText() == "Network 1040"; });
    dragFromTop(0);

    machine.Press({kF10, kEnter});
    ASSERT_EQ(machine.RunToEnd(), platform::Machine::State::Reset);
    EXPECT_EQ(ElementsOf<uint16_t>(ReadVariable(u"BootOrder").value()), expected);
}

TEST_F(LongBootListTest, LeavingTheDashboardAndClosingTheBootMenuGiveTheirItemsBack) {
    FocusTheFirstItem();
    WheelUntil(-kNotchesAStep, [] { return FocusedText() == "Network 1020"; });
    machine.Press(kF7);
    ASSERT_EQ(gShownPage, gAdvancedPage);
    EXPECT_TRUE(List().children.empty());
    machine.Press(kF7);
    ASSERT_EQ(gShownPage, gBriskPage);
    EXPECT_EQ(Content().GetY(), 0);
    EXPECT_EQ(MadeItems().begin()->second, probe::served::kFirstNumber);
    EXPECT_LE(List().children.size(), kMostItemsMade);

    const size_t pages = PagesMade();
    machine.Press(kF8);
    ASSERT_EQ(PagesMade(), pages + 1);
    const platform::Picture opened = Menu();
    machine.Press(kEsc);
    machine.RunFor(1s);
    ASSERT_EQ(gShownPage, gBriskPage);
    EXPECT_EQ(PagesMade(), pages);

    // Opened again, it looks the same, and each way of closing it gives it back.
    for (const auto close : {+[](platform::Machine& m) { m.Press(kEsc); },
                             +[](platform::Machine& m) {
                                 m.Press({kTab, kEnter});
                             }}) {
        machine.Press(kF8);
        EXPECT_TRUE(Menu() == opened);
        close(machine);
        machine.RunFor(1s);
        ASSERT_EQ(gShownPage, gBriskPage);
        EXPECT_EQ(PagesMade(), pages);
    }
}

}  // namespace
