/*
 * Drives the favourites tab and the tree map through key presses and clicks, and compares the
 * shown texts with the list in memory and the two variables behind it. One variable holds the
 * list, the other a flag that all favourites were deleted. The flag changes at once when the list
 * is emptied, refilled or added to, while the list itself is stored on saving. Tests that need an
 * empty start set the flag before they enter setup.
 */
#include "frontend/advanced/favourites.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"

using namespace platform::keys;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

constexpr EFI_GUID kVendor = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
constexpr VariableId kStoredList{u"MyFav", kVendor};
constexpr VariableId kAllDeleted{u"CheckFavDelAll", kVendor};
constexpr size_t kDefaultCount = 16;

class FavouritesTest : public SetupTest {
protected:
    // Reads the prompts from the list in memory, not from the screen, so it also works while
    // another page is in front.
    static std::vector<std::string> Favourites() {
        std::vector<std::string> prompts;
        for (const ControlRecord* control : FavouriteControls()) {
            prompts.push_back(ToAscii(HiiText(control->hiiHandle, GetPromptToken(control->ifr))));
        }
        return prompts;
    }

    void EnterWithoutFavourites() {
        // The flag has to be there before setup starts, because entering without it fills the list
        // with the defaults.
        WriteVariableAs(kAllDeleted, kFirmwareVariable, uint8_t{1});
        EnterSetup();
    }

    // From the tree, past its buttons.
    void FocusShortcuts() { machine.Press({kTab, kTab}); }
};

TEST_F(FavouritesTest, DefaultsAreAddedOnce) {
    EnterSetup();
    EXPECT_THAT(Favourites(), SizeIs(kDefaultCount));
    BuildFavouritesList();  // As the next visit does.
    EXPECT_THAT(Favourites(), SizeIs(kDefaultCount));
}

TEST_F(FavouritesTest, AddedSettingShowsOnTheTabAndIsStoredByTheReview) {
    EnterWithoutFavourites();
    Click("My Favorites");
    machine.Press(kF3);
    Activate("Asset Tag");
    machine.Press({kEnter, kEsc});
    EXPECT_THAT(Favourites(), ElementsAre("Asset Tag"));
    EXPECT_EQ(FocusedText(), "Asset Tag");
    // Adding one setting already takes the flag back, while the list waits for the save further
    // down.
    EXPECT_EQ(ReadVariableAs<uint8_t>(kAllDeleted), 0);
    EXPECT_FALSE(VariableExists(kStoredList));

    // Copied by value, so the comparison after the machine has run to its end needs no live
    // record.
    const ControlRecord control = *FavouriteControls().front();
    machine.Press({kF10, kEnter});
    machine.RunToEnd();
    // An entry is three 16-bit numbers: the control's key, its sub key and the form of the page it
    // is on.
    EXPECT_THAT(ElementsOf<uint16_t>(ReadVariable(kStoredList).value()),
                ElementsAre(control.key, control.subKey, kStartFormId));
}

// Idle passes make the page ready before its first visit, which then keeps its widgets. A later change shows too.
TEST_F(FavouritesTest, PageMadeReadyAheadOpensWithItsWidgetsAndFollowsChanges) {
    EnterSetup();
    const auto ready = [] {
        const PageNode* page = FindTabPage(kFavouritesFormId);
        return page && page->widget;
    };
    ASSERT_TRUE(machine.RunUntil(ready, 20s));
    // The same view pointer after the click shows that the visit kept the widgets and did not
    // build them again.
    const CView* view = FindTabPage(kFavouritesFormId)->View();
    Click("My Favorites");
    EXPECT_EQ(gCurrentTabPage->View(), view);
    EXPECT_TRUE(Shows("Fast Boot"));

    Click("Main");
    const std::string removed = Favourites().front();
    RemoveFavourite(*FavouriteControls().front());
    Click("My Favorites");
    EXPECT_FALSE(Shows(removed));
    EXPECT_TRUE(Shows(Favourites().front()));
}

TEST_F(FavouritesTest, StoredListKeepsEntriesWhoseSettingIsGone) {
    // Two entries of six bytes, low byte first: 0xEEEE, 0, 0x2714 and 1, 0, 0xFFFF. The odd byte 7
    // appended below makes no whole entry, and saving drops it. Neither entry leads to a control,
    // yet both must survive the save, and no defaults may take their place.
    const Bytes stored = {0xEE, 0xEE, 0, 0, 0x14, 0x27, 1, 0, 0, 0, 0xFF, 0xFF};
    WriteVariable(kStoredList, kStoredVariable, ByteWriter{}.Append(stored).U8(7).Take());
    EnterSetup();
    EXPECT_THAT(Favourites(), IsEmpty());
    SaveFavourites();
    EXPECT_EQ(ReadVariable(kStoredList), stored);
}

TEST_F(FavouritesTest, DeleteAllAndRecoverDefault) {
    EnterSetup();
    machine.Press(kF3);
    Click("Delete All");
    EXPECT_THAT(Favourites(), IsEmpty());
    EXPECT_FALSE(Shows("Fast Boot"));
    EXPECT_EQ(ReadVariableAs<uint8_t>(kAllDeleted), 1);

    Click("Recover Default");
    EXPECT_THAT(Favourites(), SizeIs(kDefaultCount));
    EXPECT_TRUE(Shows("Fast Boot"));
    EXPECT_EQ(ReadVariableAs<uint8_t>(kAllDeleted), 0);
}

TEST_F(FavouritesTest, RemovingShortcutsHandsTheFocusOn) {
    EnterWithoutFavourites();
    machine.Press(kF3);
    Activate("System Date");
    Activate("System Time");
    Activate("Asset Tag");
    FocusShortcuts();
    // Deleting the first shortcut hands the focus to the next one. Deleting the last hands it to
    // the one before, and with none left it goes to the tree.
    machine.Press(kDelete);
    EXPECT_EQ(FocusedText(), "System Time");
    machine.Press({kDown, kDelete});
    EXPECT_EQ(FocusedText(), "System Time");
    machine.Press(kDelete);
    EXPECT_THAT(Favourites(), IsEmpty());
    EXPECT_EQ(FocusedModel()->node->kind, WidgetKind::TreeNode);
}

TEST_F(FavouritesTest, ShortcutLeadsToItsRowOnASubPage) {
    EnterSetup();
    machine.Press(kF3);
    FocusShortcuts();
    Focus("Setup Mode");
    machine.Press(kF4);
    EXPECT_EQ(gShownPage, gAdvancedPage);
    EXPECT_TRUE(Shows("Boot\\Boot Configuration"));
    EXPECT_EQ(FocusedText(), "Setup Mode");
}

TEST_F(FavouritesTest, PageOpenedFromTheFavouritesGoesBackToThem) {
    EnterSetup();
    Open("My Favorites", {"CPU Configuration"});
    EXPECT_TRUE(Shows("My Favorites\\CPU Configuration"));
    machine.Press(kEsc);
    EXPECT_EQ(gCurrentTabPage->model.formId, kFavouritesFormId);
    EXPECT_EQ(FocusedText(), "CPU Configuration");
}

TEST_F(FavouritesTest, TreeExpandsAndStopsAtACircleOfLinks) {
    EnterSetup();
    // Main links to Security, which now also links to Main.
    ControlRecord back = *FindPageByKey(0x271A)->controls.front();
    // A copy of a real link with just its destination changed. The page keeps a pointer to this
    // local, so it has to outlive the use of the tree.
    back.destinationPage = FindPageByKey(kStartFormId)->number;
    FindPageByKey(0x2730)->controls.push_back(&back);

    machine.Press(kF3);
    EXPECT_FALSE(Shows("Set User Password"));
    machine.Press({kTab, kEnter});
    EXPECT_TRUE(Shows("collapse all"));
    EXPECT_TRUE(Shows("Set User Password"));
    // Asset Tag is a row of Main, so a second one would mean that the tree had followed the link
    // back into Main.
    EXPECT_THAT(Texts(), Contains("Asset Tag").Times(1));
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("expand all"));
    EXPECT_FALSE(Shows("Set User Password"));
}

}  // namespace
