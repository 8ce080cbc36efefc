// Form sets that come and go while the real front end runs.
#include "engine/boot_flow.h"
#include "engine/forms/browser.h"
#include "engine/front_end.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "tests/engine/form_driver.h"

using namespace ifr;
using namespace std::chrono_literals;

namespace {

// Installs the driver after setup has been entered, so the running front end has to notice the
// forms by itself. Form 1 links to form 2.
class FormUpdatesTest : public EngineTest {
protected:
    void SetUp() override {
        EnterSetup();
        // The stored 3 differs from the default 7, so a test can tell which of the two the engine
        // took.
        driver.store[0] = 3;
        driver.Install(
            FormDriver::FormSet(Form(1, Numeric16({1}, Default16(0, 7)), Link(2)), Form(2, Checkbox({2, 2}))));
        machine.RunFor(200ms);
    }

    // Two forms are expected to count as 1, because form 2 hangs below form 1 and is not a
    // top-level page.
    static uint64_t DriverPageCount() { return *ReadVariableNumber(VariableIndex::kDynamicPageCount, 0, 8); }
};

}  // namespace

TEST_F(FormUpdatesTest, AFormSetComesWithItsStoredValuesAndGoes) {
    EXPECT_EQ(DriverPageCount(), 1u);
    EXPECT_EQ(ReadControlNumber(Question(1)), 3u);
    WriteControlNumber(Question(1), 4);
    SwitchToTab(Page(2).number);
    const uint16_t shown = FrontEndCurrentPage();

    // The form set goes while one of its pages is on the screen and an edit is unsaved. The front
    // end must move elsewhere, and the leftover edit must not make saving fail.
    driver.Remove();
    machine.RunFor(1s);
    EXPECT_EQ(DriverPageCount(), 0u);
    EXPECT_FALSE(FindPageByFormSetGuid(FormDriver::kGuid));
    EXPECT_NE(FrontEndCurrentPage(), shown);
    EXPECT_TRUE(SaveChanges());
}

TEST_F(FormUpdatesTest, AnUpdateKeepsEditsPageNumbersAndThePlaceOnTheScreen) {
    const uint16_t first = Page(1).number;
    WriteControlNumber(Question(1), 4);
    SwitchToTab(Page(2).number);

    // Form 2 gains a checkbox and form 1 loses its default. The edited 4 has to survive the new
    // parse, where the store still holds 3.
    driver.Update(FormDriver::FormSet(Form(1, Numeric16({1}), Link(2)), Form(2, Checkbox({2, 2}), Checkbox({3, 3}))));
    machine.RunFor(1s);
    EXPECT_EQ(DriverPageCount(), 1u);
    EXPECT_EQ(Page(1).number, first);
    // The link was parsed again, so it must lead to the current number of page 2.
    EXPECT_EQ(Page(1).controls[1]->destinationPage, Page(2).number);
    EXPECT_EQ(Page(2).controls.size(), 2u);
    EXPECT_EQ(FrontEndCurrentPage(), Page(2).number);
    EXPECT_EQ(ReadControlNumber(Question(1)), 4u);
}

// The machine does not run between these five changes, so the engine meets them together and must
// end with form 10 alone.
TEST_F(FormUpdatesTest, OnlyTheLastStateOfAFormSetCounts) {
    driver.Remove();
    driver.Install(FormDriver::FormSet(Form(8)));
    driver.Remove();
    driver.Install(FormDriver::FormSet(Form(9)));
    driver.Update(FormDriver::FormSet(Form(10)));
    machine.RunFor(200ms);

    EXPECT_EQ(DriverPageCount(), 1u);
    EXPECT_EQ(FindPageByFormSetGuid(FormDriver::kGuid)->formId, 10);
}

using SendFormTest = EngineTest;

TEST_F(SendFormTest, ShowsOnlyTheFormsAskedFor) {
    driver.Install(FormDriver::FormSet(Form(1, Numeric16({1}))));
    // SendForm returns when the browser is left, so it runs on the machine while the test watches
    // from outside.
    machine.Start(
        [&] { gFormBrowser.SendForm(&gFormBrowser, &driver.hiiHandle, 1, &FormDriver::kGuid, 0, nullptr, nullptr); });
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
    machine.RunFor(1s);

    EXPECT_FALSE(FindPageByFormSetGuid(kSetupFormSetGuid));
    EXPECT_EQ(FrontEndCurrentPage(), Page().number);
}
