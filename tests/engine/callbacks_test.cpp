/*
 * Checks the exchange between setup and the driver of a form: which callbacks go out and in what
 * order, what value stays after the driver's answer, and what the driver may ask of the form
 * browser meanwhile. The test driver records its calls and the data routed to it, and the tests
 * compare these with the control values and the variable cache. Submitting and discarding by page,
 * refresh events and the refusals of SendForm follow at the end.
 */
#include "engine/forms/callbacks.h"

#include <gmock/gmock.h>

#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/forms/action_requests.h"
#include "engine/forms/browser.h"
#include "engine/hii_strings.h"
#include "engine/startup.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "tests/engine/form_driver.h"
#include "uefi/base/event.h"

using namespace ifr;
using testing::ElementsAre;
using Call = FormDriver::Call;

namespace {

constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;

class CallbacksTest : public EngineTest {
protected:
    // Makes an edit the way a user would. The snapshot has to come before the write, since it
    // holds the value that goes back in if the driver refuses the new one.
    EFI_STATUS Edit(uint16_t id, uint16_t value) {
        SnapshotControlValue(&Question(id));
        WriteControlNumber(Question(id), value);
        return CallDriverCallback(Question(id), DriverAction::Change);
    }
};

}  // namespace

TEST_F(CallbacksTest, ADriverHearsOfAWholeVisitInOrder) {
    // The stored 3 and the edited 4 tell the steps apart in the list of calls: RETRIEVE reports 3
    // at first and again after the discard. Question 2 lacks the callback flag, so the driver
    // never hears of it.
    driver.store[0] = 3;
    Open(Form(1, Numeric16({1, 0, kInteractive}), Numeric16({2, 2})));
    Edit(1, 4);
    LoadDefaults(gStdDefaultsCache);
    DiscardChanges();
    ShutdownEngine();
    // The second shutdown must not reach the driver: the list below ends with a single FORM_CLOSE.
    ShutdownEngine();

    EXPECT_THAT(driver.calls,
                ElementsAre(Call{EFI_BROWSER_ACTION_FORM_OPEN, 1, 0}, Call{EFI_BROWSER_ACTION_RETRIEVE, 1, 3},
                            Call{EFI_BROWSER_ACTION_CHANGING, 1, 4}, Call{EFI_BROWSER_ACTION_CHANGED, 1, 4},
                            Call{EFI_BROWSER_ACTION_DEFAULT_STANDARD, 1, 4}, Call{EFI_BROWSER_ACTION_RETRIEVE, 1, 3},
                            Call{EFI_BROWSER_ACTION_FORM_CLOSE, 1, 3}));
}

TEST_F(CallbacksTest, TheDriverDecidesWhatAnEditLeaves) {
    Open(Form(1, Numeric16({1, 0, kInteractive})));
    // The question starts at 1, the edit writes 5 and the driver raises that to 6. So a left of 6
    // means the driver's value was kept, 5 the user's and 1 the old one. Two calls mean that
    // CHANGED followed CHANGING; one means that the edit ended there. With EFI_NOT_FOUND the
    // driver's 6 stays even though the error is returned.
    const struct {
        EFI_STATUS status;
        EFI_BROWSER_ACTION_REQUEST request;
        uint64_t left;
        size_t calls;
        EFI_STATUS returned;
    } cases[] = {
        {EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_NONE, 6, 2, EFI_SUCCESS},
        {EFI_NOT_FOUND, EFI_BROWSER_ACTION_REQUEST_NONE, 6, 1, EFI_NOT_FOUND},
        // A driver that does not handle CHANGING has no objection: the value shown is kept, whatever it wrote.
        {EFI_UNSUPPORTED, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, 5, 2, EFI_SUCCESS},
        {EFI_ACCESS_DENIED, EFI_BROWSER_ACTION_REQUEST_NONE, 1, 1, EFI_ACCESS_DENIED},
        {EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, 1, 2, EFI_SUCCESS},
    };
    for (const auto& expected : cases) {
        WriteControlNumber(Question(1), 1);
        driver.calls.clear();
        driver.onCallback = [&](const Call& call, auto& value, auto& request) {
            if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
            // While the driver is being asked, the question still reads its old value; the new one
            // is only in the callback's argument.
            EXPECT_EQ(ReadControlNumber(Question(1)), 1u);
            ++value.u16;
            request = expected.request;
            return expected.status;
        };
        EXPECT_EQ(Edit(1, 5), expected.returned);
        EXPECT_EQ(ReadControlNumber(Question(1)), expected.left);
        EXPECT_EQ(driver.calls.size(), expected.calls);
    }
}

TEST_F(CallbacksTest, AnActionOrALinkWhoseDriverDoesNotCheckChangesGoesAhead) {
    const ifr::Question action{.id = 1, .flags = kInteractive, .store = 0};
    const ifr::Question link{.id = 2, .flags = kInteractive, .store = 0};
    Open(Form(1, Op(IfrOpcode::Action, action.Header(), uint16_t{0}), Scoped(Op(IfrOpcode::Ref, link.Header(), 2))),
         Form(2));
    driver.onCallback = [](const Call& call, auto&...) {
        return call.action == EFI_BROWSER_ACTION_CHANGING ? EFI_UNSUPPORTED : EFI_SUCCESS;
    };
    // Drops whatever opening the form recorded, so that the list holds only the two activations.
    // The action gets CHANGED after CHANGING, while the link gets CHANGING alone.
    driver.calls.clear();
    EXPECT_EQ(CallDriverCallback(Question(1), DriverAction::Change), EFI_SUCCESS);
    EXPECT_EQ(CallDriverCallback(Question(2), DriverAction::Change), EFI_SUCCESS);
    EXPECT_THAT(driver.calls,
                ElementsAre(Call{EFI_BROWSER_ACTION_CHANGING, 1, 0}, Call{EFI_BROWSER_ACTION_CHANGED, 1, 0},
                            Call{EFI_BROWSER_ACTION_CHANGING, 2, 0}));
}

TEST_F(CallbacksTest, APasswordIsEncodedOnceAndLeavesNoTextBehind) {
    // The password lies in the engine's own variable instead of the driver's buffer store.
    const Bytes store = Op(IfrOpcode::VarStoreEfi, kStoreId, EngineVariable::kGuid, kStoredVariable, uint16_t{81},
                           ByteWriter().Ascii("ZIRIZEZozed").Take());
    OpenFormSet(FormSet(
        FormDriver::kGuid, store,
        Form(1, Op(IfrOpcode::Password, ifr::Question{1, 0, kInteractive}.Header(), uint16_t{0}, uint16_t{20}))));
    std::u16string shown;
    // The text can be read through its token only while the callback runs. Reading the same token
    // afterwards must give an empty string, so that the password does not stay in the string
    // database.
    driver.onCallback = [&](const Call& call, auto&...) {
        return shown = HiiText(driver.hiiHandle, call.value), EFI_SUCCESS;
    };
    const Bytes encoded = ToBytes(EncodePasswordCopy(u"secret", 40).View());

    SnapshotControlBuffer(&Question(1), BytesOf(u"secret"));
    CallDriverCallback(Question(1), DriverAction::Change);
    EXPECT_EQ(shown, u"secret");
    EXPECT_EQ(HiiText(driver.hiiHandle, driver.calls.back().value), u"");
    EXPECT_EQ(ReadControlValue(Question(1)), encoded);

    // Both calls pass over a value that is already encoded. Encoding it a second time would change
    // the bytes and lock the user out.
    CallAllDriverCallbacks(DriverAction::Retrieve);
    LoadDefaults(gStdDefaultsCache);
    EXPECT_EQ(ReadControlValue(Question(1)), encoded);
}

TEST_F(CallbacksTest, BrowserCallbackServesBlocksOnlyDuringACallback) {
    Open(Form(1, Numeric16({1, 0, kInteractive}), Numeric16({2, 4})));
    const auto browse = [](size_t& size, char16_t* text, bool retrieve) {
        return gFormBrowser.BrowserCallback(&gFormBrowser, &size, text, retrieve, &FormDriver::kGuid,
                                            FormDriver::kStoreName);
    };
    const auto set = [&](std::u16string text) {
        size_t size = text.size();
        return browse(size, text.data(), false);
    };
    // No callback is running yet, so there is no question whose store the request could be about.
    EXPECT_EQ(set(u"OFFSET=4&WIDTH=2&VALUE=1"), EFI_UNSUPPORTED);

    std::u16string retrieved(200, 0);
    driver.onCallback = [&](auto&...) {
        // The store has 0x20 bytes, so offset 1f with width 1 is its last byte, while width 2 in
        // the next request runs past the end. That request must fail as a whole: its first block
        // would have set offset 4 to 0, yet question 2 still reads 0xABCD below.
        EXPECT_EQ(set(u"OFFSET=4&WIDTH=2&VALUE=abcd&OFFSET=1f&WIDTH=1&VALUE=7"), EFI_SUCCESS);
        EXPECT_EQ(set(u"OFFSET=4&WIDTH=1&VALUE=0&OFFSET=1f&WIDTH=2&VALUE=7"), EFI_INVALID_PARAMETER);
        size_t size = 0;
        EXPECT_EQ(browse(size, nullptr, false), EFI_INVALID_PARAMETER);
        // The failed call leaves the needed size in size, and the last call depends on it.
        EXPECT_EQ(browse(size, nullptr, true), EFI_BUFFER_TOO_SMALL);
        return browse(size, retrieved.data(), true);
    };
    EXPECT_EQ(CallDriverCallback(Question(1), DriverAction::Retrieve), EFI_SUCCESS);
    EXPECT_EQ(ReadControlNumber(Question(2)), 0xABCDu);
    // The value is one large number with the highest offset first: 07 is offset 1f, 50 zeros are
    // the 25 bytes from 1e down to 6, ABCD is offsets 5 and 4, and the last 8 zeros are offsets 3
    // to 0.
    EXPECT_EQ(retrieved.c_str(), u"OFFSET=0&WIDTH=20&VALUE=07" + std::u16string(50, u'0') + u"ABCD00000000");
}

TEST_F(CallbacksTest, APageIsSubmittedAndDiscardedWithThePagesItLinksTo) {
    // Form 2 links to itself and to form 3, which links back and also to a form 77 that does not
    // exist; the walk over the links has to end all the same. Question 4 lies at offset 40, past
    // the 32 bytes of the store, and must not make the submit fail.
    Open(Form(1, Numeric16({1, 0}), Link(2)), Form(2, Numeric16({2, 2}), Link(3), Link(2), Numeric16({4, 40})),
         Form(3, Numeric16({3, 4}), Link(2), Link(77)));
    const auto setAll = [&](uint16_t value) {
        for (uint16_t id = 1; id <= 3; ++id) WriteControlNumber(Question(id), value);
    };
    const auto firstThree = [](const Bytes& store) { return ElementsOf<uint16_t>(ByteView{store}.first(6)); };

    setAll(5);
    EXPECT_EQ(SubmitPageValues(Page(2).number), EFI_SUCCESS);
    // Question 1 is on form 1, which links to form 2 but is not linked from it, so its value is
    // not submitted. For the same reason it keeps its 6 in the discard below.
    EXPECT_THAT(firstThree(driver.store), ElementsAre(0, 5, 5));
    setAll(6);
    DiscardPageValues(Page(2).number);
    EXPECT_THAT(firstThree(gVariableCache[Question(1).variableIndex]), ElementsAre(6, 5, 5));
}

TEST_F(CallbacksTest, ARefreshEventReloadsItsQuestionUntilShutdown) {
    Open(Form(1, Numeric16({1}, Op(IfrOpcode::RefreshId, FormDriver::kGuid))));
    driver.store[0] = 9;
    SignalEventGroup(FormDriver::kGuid);
    EXPECT_EQ(ReadControlNumber(Question(1)), 9u);

    ShutdownEngine();
    // The event must be gone after the shutdown: signalling it has nothing left to reload and only
    // has to return.
    SignalEventGroup(FormDriver::kGuid);
}

TEST_F(CallbacksTest, SendFormRefusesWhatItCannotShow) {
    const auto send = [](EFI_HII_HANDLE* handles) {
        return gFormBrowser.SendForm(&gFormBrowser, handles, 1, nullptr, 0, nullptr, nullptr);
    };
    EXPECT_EQ(send(nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(send(&gEngineHiiHandle), EFI_NOT_FOUND);
    // An active setup turns the call into a nested one. The two refusals before this show no
    // message; these two do, each in the language current at the time.
    gSetupActive = true;
    EXPECT_EQ(send(&gEngineHiiHandle), EFI_UNSUPPORTED);
    gCurrentLanguageCode = "fr-FR";
    EXPECT_EQ(send(&gEngineHiiHandle), EFI_UNSUPPORTED);
    EXPECT_THAT(messages,
                ElementsAre(u"SendForm Unsupported: SendForm Not suppored Nestedly or from Valid Setup Context!",
                            u"SendForm non pris en charge: SendForm n'est pris en charge ni en appel imbriqué, ni "
                            u"depuis une session de configuration active !"));
}
