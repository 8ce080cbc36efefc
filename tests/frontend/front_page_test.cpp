/*
 * Arranges the front page's tiles and the boot order by dragging, boots from the BBS menu, and
 * compares the results with the stored variables. Tests that start on the front page reach it
 * through the Exit tab of the advanced pages. The tile layout is stored with the settings, whereas
 * the boot order has its own save button and confirmation. One test goes back and forth between
 * the two places that edit the boot order, since both must agree on it.
 */
#include "frontend/front_page/front_page.h"

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/boot_order.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page_style.h"
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"

using namespace platform::keys;
using testing::ElementsAre;
using State = platform::Machine::State;

namespace {

constexpr VariableId kLayout{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

class FrontPageTest : public SetupTest {
protected:
    void OpenFrontPage() {
        EnterSetup();
        Open("Exit", {"Go to Front Page"});
        machine.Press(kEnter);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(gShownPage, gFrontPage);
    }

    void DragOnto(const PageNode& item, const PageNode& target) {
        const raster::IntRect from = item.View()->GetScreenRect();
        const raster::IntRect to = target.View()->GetScreenRect();
        // Both ends lie 20 pixels inside their items' top left corners, so the items have to be
        // larger than that.
        machine.Drag(from.left + 20, from.top + 20, to.left + 20, to.top + 20);
    }

    static std::vector<uint16_t> Stored(const VariableId& id) { return ElementsOf<uint16_t>(ReadVariable(id).value()); }
};

TEST_F(FrontPageTest, StoredLayoutCountsOnlyWhenItNamesEachTileOnce) {
    using Order = std::vector<uint16_t>;
    const Order usual = {5, 6, 7, 8, 9};
    // Each pair is a stored order and the one to expect. In turn: a full reordering is kept; a
    // short list, a 5 that stands twice while 6 is missing, an unknown 4, and a list with a sixth
    // entry all give the usual order.
    const std::pair<Order, Order> cases[] = {
        {{9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}}, {{9, 8}, usual}, {{5, 5, 7, 8, 9}, usual}, {{4, 6, 7, 8, 9}, usual},
        {{9, 8, 7, 6, 5, 5}, usual},
    };
    EnterSetup();
    for (const auto& [stored, shown] : cases) {
        WriteVariable(kLayout, kStoredVariable, BytesOfElements(stored));
        BuildFrontPage();
        // Saving writes back the order that the build settled on, so a refused layout reads as the
        // usual one.
        SaveFrontPageLayout();
        EXPECT_EQ(Stored(kLayout), shown);
        EXPECT_EQ(FindNodeById(gFrontPage, FrontStyle::Tiles)->FirstChild()->style,
                  shown == usual ? FrontStyle::AdvancedTile : FrontStyle::BootMenuTile);
    }
}

TEST_F(FrontPageTest, DraggedTileOrderIsSavedWithTheSettings) {
    OpenFrontPage();
    DragOnto(*NodeWith("Continue Booting"), *NodeWith("UEFI Shell"));
    Click("Advanced Mode");
    ASSERT_EQ(gShownPage, gAdvancedPage);
    machine.Press({kF10, kEnter});
    machine.RunToEnd();
    EXPECT_THAT(Stored(kLayout), ElementsAre(5, 7, 6, 8, 9));
}

TEST_F(FrontPageTest, BootOrderIsRearrangedAndWritten) {
    // The save key does nothing on the panel, and must not take the dragged order away from its own save button.
    OpenFrontPage();
    for (const bool pressSaveKey : {false, true}) {
        // Read anew on each pass, because the first pass has already swapped the stored order.
        SCOPED_TRACE(pressSaveKey ? "F10 first" : "no F10");
        std::vector<uint16_t> expected = Stored(u"BootOrder");
        std::swap(expected.at(0), expected.at(1));
        Click("Boot Order");
        const PageNode& list = *FindNodeById(gBootPriorityPanel, FrontStyle::BootOrderList);
        DragOnto(*list.children.at(0), *list.children.at(1));
        if (pressSaveKey) machine.Press(kF10);
        ASSERT_EQ(gShownPage, gBootPriorityPanel);
        Click("Save");
        machine.Press(kEnter);
        EXPECT_EQ(Stored(u"BootOrder"), expected);
    }
}

// The cached order holds a mark in place of a disabled option, and the written one its number.
TEST_F(FrontPageTest, AnOrderWithADisabledOptionIsWrittenWithRealNumbersAndSavedAgainLater) {
    // A third disk gives an option that can be disabled while two active ones are left to swap.
    platform::AddSataDisk(2, "Test disk 3").files.AddFile(u"EFI\\BOOT\\BOOTX64.EFI", platform::HostImage("disk 1"));
    EnterSetup();
    Open("Boot");
    const std::string first = ValueOf("Boot Option #1");
    const std::string second = ValueOf("Boot Option #2");
    Choose("Boot Option #3", "Disabled");
    Open("Exit", {"Save Changes"});
    machine.Press(kEnter);
    const std::vector<uint16_t> saved = Stored(u"BootOrder");
    ASSERT_EQ(saved.size(), 3);
    ASSERT_FALSE(FindBootOption(saved[2])->IsActive());

    Open("Exit", {"Go to Front Page"});
    machine.Press(kEnter);
    Click("Boot Order");
    const PageNode& list = *FindNodeById(gBootPriorityPanel, FrontStyle::BootOrderList);
    DragOnto(*list.children.at(0), *list.children.at(1));
    Click("Save");
    machine.Press(kEnter);
    // The disabled option keeps its real number in third place, though it was not part of the
    // drag.
    const std::vector<uint16_t> dragged = {saved[1], saved[0], saved[2]};
    EXPECT_EQ(Stored(u"BootOrder"), dragged);

    Click("Advanced Mode");
    Open("Boot");
    EXPECT_EQ(ValueOf("Boot Option #1"), second);
    EXPECT_EQ(ValueOf("Boot Option #2"), first);
    EXPECT_EQ(ValueOf("Boot Option #3"), "Disabled");
    // This second save comes from the advanced pages, after the boot panel wrote the order. It
    // must neither undo the drag nor enable the third option again.
    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(Stored(u"BootOrder"), dragged);
    EXPECT_FALSE(FindBootOption(saved[2])->IsActive());
    EXPECT_TRUE(FindBootOption(saved[1])->IsActive());
}

TEST_F(FrontPageTest, BbsMenuBootsTheChosenEntry) {
    OpenFrontPage();
    Click("BBS Menu");
    machine.Press({kDown, kEnter});
    machine.RunToEnd();
    EXPECT_THAT(platform::StartedImages(), testing::Contains("disk 2"));
}

TEST_F(FrontPageTest, KindOfABootOptionFollowsItsFirstNode) {
    const auto kindOf = [](DeviceNodeKind kind, const Bytes& data) {
        // The whole list is replaced by one empty option, so the node appended next is the first
        // of its path.
        gBootOptions.assign(1, {});
        gBootOptions[0].devicePath.Append(DeviceNode{kind, data});
        return GetBootOptionKind(0);
    };
    // The BBS data is a 16-bit type with the low byte first, 16-bit flags and an empty, terminated
    // description. Type 6 gets the same answer as the number 0x1234 below, which no option has:
    // hard disk.
    EXPECT_EQ(kindOf(DeviceNodeKind::Bbs, {1, 0, 0, 0, 0}), BootOptionKind::Floppy);
    EXPECT_EQ(kindOf(DeviceNodeKind::Bbs, {5, 0, 0, 0, 0}), BootOptionKind::Usb);
    EXPECT_EQ(kindOf(DeviceNodeKind::Bbs, {6, 0, 0, 0, 0}), BootOptionKind::HardDisk);
    EXPECT_EQ(kindOf(DeviceNodeKind::CdRom, Bytes(20)), BootOptionKind::CdRom);
    EXPECT_EQ(GetBootOptionKind(0x1234), BootOptionKind::HardDisk);
}

}  // namespace
