// A driver that keeps its form set's values itself and hands them to setup through the form browser protocol.
#include <gmock/gmock.h>

#include "engine/boot/options/commit.h"
#include "engine/forms/action_requests.h"
#include "engine/forms/browser.h"
#include "engine/forms/callbacks.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "tests/engine/form_driver.h"

using namespace ifr;
using Call = FormDriver::Call;

namespace {

constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;
constexpr uint16_t kLinkId = 5;

Bytes InteractiveLink(uint16_t id, uint16_t form) {
    return Scoped(Op(IfrOpcode::Ref, ifr::Question{.id = id, .flags = kInteractive, .store = 0}.Header(), form));
}

// As a driver sets its browser data: blocks of "OFFSET=..&WIDTH=..&VALUE=..", without naming the store.
EFI_STATUS SetBrowserData(std::u16string blocks) {
    size_t size = (blocks.size() + 1) * sizeof(char16_t);
    return gFormBrowser.BrowserCallback(&gFormBrowser, &size, blocks.data(), false, nullptr, nullptr);
}

class BrowserDataTest : public EngineTest {
protected:
    // The driver answers one action on one question by setting its browser data.
    void SetOn(EFI_BROWSER_ACTION action, uint16_t question, std::u16string blocks) {
        driver.onCallback = [=](const Call& call, auto&...) {
            if (call.action == action && call.question == question) {
                EXPECT_EQ(SetBrowserData(blocks), EFI_SUCCESS);
            }
            return EFI_SUCCESS;
        };
    }

    // As the form opens, the driver sets question 2 to 7 through its browser data.
    void OpenWhereTheDriverSetsSevenAsItOpens() {
        SetOn(EFI_BROWSER_ACTION_FORM_OPEN, 1, u"OFFSET=2&WIDTH=2&VALUE=0007");
        Open(Form(1, Numeric16({1, 0, kInteractive}), Numeric16({2, 2})));
    }
};

}  // namespace

TEST_F(BrowserDataTest, ALinkWithoutStorageGivesItsDriverTheFormSetsOwnStore) {
    Open(Form(1, Numeric16({1, 0}), InteractiveLink(kLinkId, 2)), Form(2));
    const Bytes boardSetup = gVariableCache[VariableIndex::kSetup];
    SetOn(EFI_BROWSER_ACTION_CHANGING, kLinkId, u"OFFSET=0&WIDTH=2&VALUE=0bb8");

    SnapshotControlValue(nullptr);
    EXPECT_EQ(CallDriverCallback(Question(kLinkId), DriverAction::Change), EFI_SUCCESS);
    EXPECT_EQ(ReadControlNumber(Question(1)), 3000u);
    EXPECT_EQ(gVariableCache[VariableIndex::kSetup], boardSetup);
}

TEST_F(BrowserDataTest, WhatADriverSetsWhileItsFormOpensStaysAndIsNoEdit) {
    OpenWhereTheDriverSetsSevenAsItOpens();
    EXPECT_EQ(ReadControlNumber(Question(2)), 7u);

    StoreSetupChanges();
    EXPECT_THAT(driver.routed, testing::IsEmpty());
    WriteControlNumber(Question(1), 9);
    StoreSetupChanges();
    EXPECT_THAT(ElementsOf<uint16_t>(ByteView{driver.store}.first(4)), testing::ElementsAre(9, 7));
}

TEST_F(BrowserDataTest, ADriverIsToldWhenASaveHasHandedItsValuesOver) {
    Open(Form(1, Numeric16({1, 0, kInteractive}), Numeric16({2, 2})));
    driver.calls.clear();
    StoreSetupChanges();
    EXPECT_THAT(driver.calls, testing::IsEmpty());

    WriteControlNumber(Question(2), 4);
    StoreSetupChanges();
    EXPECT_THAT(driver.calls, testing::ElementsAre(Call{EFI_BROWSER_ACTION_SUBMITTED, 1, 0}));
}

TEST_F(BrowserDataTest, DiscardBringsBackWhatAStoreThatCannotBeReadShowedFirst) {
    driver.cannedResponse = u"GUID=";  // Answers no request, as some drivers do.
    Open(Form(1, Numeric16({1, 0}, Default16(0, 5))));
    WriteControlNumber(Question(1), 9);
    DiscardPageValues(Page().number);
    EXPECT_EQ(ReadControlNumber(Question(1)), 5u);
    EXPECT_FALSE(HasChangedSinceLoad(Question(1).variableIndex));
}

TEST_F(BrowserDataTest, AValueThatTheDriverRefusesOnceItHasTakenItIsTakenBack) {
    Open(Form(1, Numeric16({1, 0, kInteractive})));
    WriteControlNumber(Question(1), 3);
    driver.onCallback = [](const Call& call, auto&...) {
        return call.action == EFI_BROWSER_ACTION_CHANGED ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
    };
    SnapshotControlValue(&Question(1));
    WriteControlNumber(Question(1), 8);
    EXPECT_EQ(CallDriverCallback(Question(1), DriverAction::Change), EFI_INVALID_PARAMETER);
    EXPECT_EQ(ReadControlNumber(Question(1)), 3u);
}

// A network driver, for one, reports its address as configured only once its lease has come, after setup has loaded.
TEST_F(BrowserDataTest, EnteringAFormSetShowsWhatItsDriverHoldsNowWhereTheUserHasNotEdited) {
    Open(Form(1, Numeric16({1, 0}), Numeric16({2, 2})));
    driver.store[0] = 1;
    ReadFormSetStoresAgain(driver.hiiHandle);
    EXPECT_EQ(ReadControlNumber(Question(1)), 1u);
    StoreSetupChanges();
    EXPECT_THAT(driver.routed, testing::IsEmpty());

    WriteControlNumber(Question(2), 4);
    driver.store[0] = 2;
    ReadFormSetStoresAgain(driver.hiiHandle);
    EXPECT_EQ(ReadControlNumber(Question(1)), 1u);
    EXPECT_EQ(ReadControlNumber(Question(2)), 4u);
}

TEST_F(BrowserDataTest, AStoreThatItsDriverFilledAsItsFormOpenedIsNotReadAgain) {
    OpenWhereTheDriverSetsSevenAsItOpens();
    driver.store[0] = 5;
    ReadFormSetStoresAgain(driver.hiiHandle);
    EXPECT_EQ(ReadControlNumber(Question(2)), 7u);
    EXPECT_EQ(ReadControlNumber(Question(1)), 0u);
}

// A new record that the driver fills in as its form opens is not in its store: a discard must not zero it.
TEST_F(BrowserDataTest, ADiscardKeepsWhatADriverSetWhileItsFormOpened) {
    OpenWhereTheDriverSetsSevenAsItOpens();
    const std::function<void()> discards[] = {[&] { DiscardPageValues(Page().number); }, [] { DiscardChanges(); }};
    for (const auto& discard : discards) {
        WriteControlNumber(Question(2), 4);
        discard();
        EXPECT_EQ(ReadControlNumber(Question(2)), 7u);
        EXPECT_FALSE(HasChangedSinceLoad(Question(2).variableIndex));
    }
    StoreSetupChanges();
    EXPECT_THAT(driver.routed, testing::IsEmpty());
}

TEST_F(BrowserDataTest, AStoreThatCannotBeReadHoldsWhatWasSavedLast) {
    driver.cannedResponse = u"GUID=";
    Open(Form(1, Numeric16({1, 0}, Default16(0, 5))));
    WriteControlNumber(Question(1), 9);
    StoreSetupChanges();
    EXPECT_THAT(driver.routed, testing::SizeIs(1));
    EXPECT_FALSE(HasChangedSinceLoad(Question(1).variableIndex));

    const std::function<void()> discards[] = {[&] { DiscardPageValues(Page().number); }, [] { DiscardChanges(); }};
    for (const auto& discard : discards) {
        WriteControlNumber(Question(1), 3);
        discard();
        EXPECT_EQ(ReadControlNumber(Question(1)), 9u);
    }
}

// A driver may answer RETRIEVE with the value that it holds: that is what was loaded, after a discard as at the start.
TEST_F(BrowserDataTest, WhatADriverAnswersAtRetrieveIsNoEdit) {
    driver.onCallback = [](const Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
        if (call.action == EFI_BROWSER_ACTION_RETRIEVE) value.u16 = 6;
        return EFI_SUCCESS;
    };
    Open(Form(1, Numeric16({1, 0, kInteractive})));
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_EQ(ReadControlNumber(Question(1)), 6u);
        EXPECT_FALSE(HasChangedSinceLoad(Question(1).variableIndex));
        DiscardChanges();
    }
}
