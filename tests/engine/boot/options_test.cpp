/*
 * Checks the life of boot and driver options: reading them from variables, repairing the order,
 * editing it in setup, saving or discarding, and offering the options in lists. LoadOptions and
 * StoreOptions put option variables in the store, and enumeration turns them into gBootOptions and
 * gDriverOptions. Edits go to the cached order, where a marker stands for a switched-off option,
 * and reach the store only through a commit. Stored and edited order are therefore compared
 * separately. The list cases need BuildSetupData first, as they look up questions in the built
 * forms.
 */
#include "engine/forms/options.h"
#include "board/form_ids.h"
#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/commit.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/values/changes.h"
#include "tests/engine/boot/boot_fixture.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/hii_string.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

struct Options : BootTest {
    static std::vector<uint16_t> Numbers(const OptionTable& table) {
        std::vector<uint16_t> numbers;
        for (const BootOptionRecord& option : table) numbers.push_back(option.number);
        return numbers;
    }

    // Edits as a form does: an order is a row of 16-bit numbers, so position 3 is byte offset 6.
    // Writing through WriteVariableField lets the other positions be rearranged, which a direct
    // change to the cache would not do.
    static void Choose(size_t position, uint16_t number, uint32_t order = VariableIndex::kBootOrder) {
        ASSERT_EQ(WriteVariableField(order, 2 * position, BytesOf(number)), EFI_SUCCESS);
    }

    static uint32_t StoredAttributes(const char16_t* name) { return ReadVariableAs<uint32_t>(name).value(); }

    // Replaces the message box with one that notes the text and answers yes, so that code asking
    // for confirmation does not wait for a key.
    static void AnswerMessagesAtOnce() {
        gPostServices.ShowMessage = [](const char16_t*, const char16_t* text, MessageBoxType, uint8_t* answer) {
            messages.emplace_back(text);
            *answer = kAnswerYes;
            return EFI_SUCCESS;
        };
    }

    // Static because the replacement function is a lambda without captures.
    static inline std::vector<std::u16string> messages;
};

TEST_F(Options, OnlyWellFormedOptionsAreLoadedEachOnce) {
    LoadOptions({{0xFFFF}, {0xFFFE, kActive, u"Data", DevicePath{}, {1, 2, 3}}}, {});
    const Bytes good = LoadOptionValue({});
    Bytes emptyNode = good, longPath = good;
    // A load option is 4 bytes of attributes, 2 bytes of path length, the description with its
    // terminator, and then the path. Two bytes into the first node lies its length; with 0 there,
    // a walk along the path would not advance.
    WriteAt(emptyNode, 6 + sizeof u"Option" + 2, uint16_t{0});
    // The path length at offset 4 now points far beyond the end of the value.
    WriteAt(longPath, 4, uint16_t{500});
    // Only the lower-case name and the driver should be accepted. The others have a foreign GUID,
    // a digit that is not hexadecimal, three digits instead of four, a broken path, or a value cut
    // off inside the description.
    const std::pair<VariableId, Bytes> variables[] = {
        {u"boot000a", good},      {{u"BootFFFF", kBootManagerGuid}, good},
        {u"Boot00G1", good},      {u"Boot001", good},
        {u"Boot0002", emptyNode}, {u"Boot0003", longPath},
        {u"Driver0007", good},    {u"Boot0004", Bytes(good.begin(), good.begin() + 10)},
    };
    for (const auto& [id, value] : variables) WriteVariable(id, kStoredVariable, value);

    ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
    EXPECT_THAT(Numbers(gBootOptions), testing::UnorderedElementsAre(0xFFFF, 0xFFFE, 0x000A));
    EXPECT_THAT(Numbers(gDriverOptions), ElementsAre(7));
    EXPECT_THAT(FindBootOption(0xFFFE)->optionalData, ElementsAre(1, 2, 3));
    // The free number is the highest one not in use. Boot options hold 0xFFFF and 0xFFFE, which
    // leaves 0xFFFD; the only driver is 7, so 0xFFFF is free there.
    EXPECT_EQ(gFreeBootOptionNumber, 0xFFFD);
    EXPECT_EQ(gFreeDriverOptionNumber, 0xFFFF);
}

TEST_F(Options, TheWholeDisksSizeJoinsTheDescription) {
    // The last block is one less than the count: 1,953,525,168 blocks of 512 bytes are
    // 1,000,204,886,016 bytes, shown as 1000204 MB in decimal units.
    ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(disk1.handle)->Media->LastBlock = 1'953'525'167;
    LoadOptions({{1, kActive, u"Disk A  ", disk1.PathOf(u"x")}, {2, kActive, u"Flash ", DevicePath::Of(flash.handle)}},
                {});
    // The path names a file on the disk, yet the size is that of the whole disk. Padding at the
    // end of the description is reduced before the size is added.
    EXPECT_EQ(FindBootOption(1)->description, u"Disk A (1000204MB) ");
    EXPECT_EQ(FindBootOption(2)->description, u"Flash ");
}

TEST_F(Options, TheOrderIsRepairedToActiveInactiveHidden) {
    LoadOptions({{1}, {2}, {3, kInactive}, {4, kHidden}, {5}}, {4, 3, 5, 9, 5, 5, 5, 5, 1});
    // The unknown 9 and the repeated 5 are dropped. Active options keep their stored sequence 5, 1
    // and the unlisted 2 joins them; the inactive 3 and the hidden 4 follow.
    EXPECT_THAT(StoredBootOrder(), ElementsAre(5, 1, 2, 3, 4));
    // The edited order shows an inactive option as the marker but keeps the number of a hidden
    // one.
    EXPECT_THAT(EditedBootOrder(), ElementsAre(5, 1, 2, kMark, 4));
    // This is the number of options, not the first number in the order.
    EXPECT_EQ(ReadVariableAs<uint16_t>({u"BootManager", kBootManagerGuid}), 5);
}

TEST_F(Options, AFastBootReadsOneOptionAndNeverWritesAnOrder) {
    // The flow request has to be stored before the options are enumerated, since it decides how
    // many are read.
    WriteVariableAs({kBootFlowName, kBootFlowGuid}, kBootTimeVariable, BootFlowRequest::FastBoot);
    LoadOptions({{1}, {2}, {3}}, {2, 1});
    RefreshCacheEntry(VariableIndex::kBootOrder);
    EnumerateBootOptions();
    EXPECT_THAT(Numbers(gBootOptions), ElementsAre(2));
    // The commit reports success without writing. A normal repair would have added option 3, which
    // this start did not read.
    EXPECT_EQ(CommitBootOrder(), EFI_SUCCESS);
    EXPECT_THAT(StoredBootOrder(), ElementsAre(2, 1));

    DeleteVariable(kBootOrderVariable);
    LoadVariableCache();
    EnumerateBootOptions();
    // With no order there is no first option to look up, and the fast path does not search for
    // others.
    EXPECT_THAT(gBootOptions, IsEmpty());
}

TEST_F(Options, ChoosingForOnePositionMovesTheOthers) {
    LoadOptions({{1}, {2}, {3}, {4}, {5, kHidden}}, {1, 2, 3, 4, 5});
    // Each step starts from the result of the one before. Choosing an active option swaps it with
    // the one in that position; the marker switches an option off and closes the gap. In step
    // four, 2 is put behind a gap, so it lands right after 4. In the sixth, the switched-off 3
    // replaces 4, which becomes inactive. Hidden option 5 keeps the last place, and position 9 is
    // outside the order, so nothing changes.
    const std::tuple<size_t, uint16_t, OptionOrder> steps[] = {
        {0, 3, {3, 2, 1, 4, 5}},         {0, kMark, {2, 1, 4, kMark, 5}}, {1, kMark, {2, 4, kMark, kMark, 5}},
        {3, 2, {4, 2, kMark, kMark, 5}}, {3, 1, {4, 2, 1, kMark, 5}},     {0, 3, {3, 2, 1, kMark, 5}},
        {9, 2, {3, 2, 1, kMark, 5}},
    };
    for (const auto& [position, number, order] : steps) {
        Choose(position, number);
        EXPECT_EQ(EditedBootOrder(), order);
    }
}

TEST_F(Options, SavingTurnsTheEditedOrdersIntoActiveBits) {
    StoreOptions({{7}, {8, kInactive}}, {}, u"Driver");
    LoadOptions({{1, kActive | 0x100}, {2, kInactive}, {3}, {4, kHidden}, {5, BootOptionRecord::kHidden}}, {1, 3});
    Watch(kBootOrderChangedGuid, "changed");
    Watch(kSetupChangesSavedGuid, "saved");
    // A save without edits still signals that it took place, but not that the boot order changed.
    ASSERT_EQ(CommitSetupChanges(), EFI_SUCCESS);
    EXPECT_THAT(events, ElementsAre("saved"));

    // The edited order starts as 1, 3, marker, 4, 5. Adding 2 and then switching 1 off leaves 3,
    // 2, marker, 4, 5, and the stored order keeps 1 behind the active options.
    Choose(2, 2);
    Choose(0, kMark);
    Choose(1, 8, VariableIndex::kDriverOrder);
    Choose(0, kMark, VariableIndex::kDriverOrder);
    ASSERT_EQ(CommitSetupChanges(), EFI_SUCCESS);
    EXPECT_THAT(events, ElementsAre("saved", "changed", "saved"));
    EXPECT_THAT(StoredBootOrder(), ElementsAre(3, 2, 1, 4, 5));
    // Only the active bit is cleared; the other attribute, 0x100, must survive.
    EXPECT_EQ(ReadVariable(u"Boot0001"), LoadOptionValue({1, 0x100}));
    EXPECT_EQ(StoredAttributes(u"Boot0002"), kActive);
    EXPECT_EQ(ReadVariable(u"DriverOrder"), (Bytes{8, 0, 7, 0}));
    EXPECT_EQ(StoredAttributes(u"Driver0007"), kInactive);
    // Both saves are counted, including the first one, which had nothing to write.
    EXPECT_EQ(ReadVariableAs<uint32_t>({u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid}), 2u);
}

TEST_F(Options, ASaveGoesOnAfterAFailedWriteAndReportsIt) {
    LoadOptions({{1}, {2}}, {1, 2});
    platform::FailVariableWrites(u"Setup", EFI_WRITE_PROTECTED);
    // The store refuses the variable, but nothing was edited, so no write is tried and no error
    // arises.
    EXPECT_EQ(CommitSetupChanges(), EFI_SUCCESS) << "nothing was lost";

    WriteVariableNumber(VariableIndex::kSetup, offsetof(SetupVariable, bootMenuDisabled), 1, 1);
    Choose(0, 2);
    // The failure of one variable is kept as the result while the rest are still written, so the
    // new boot order is stored all the same.
    EXPECT_EQ(CommitSetupChanges(), EFI_WRITE_PROTECTED);
    EXPECT_THAT(StoredBootOrder(), ElementsAre(2, 1));
}

TEST_F(Options, ASaveThatAFormRefusesWritesNothing) {
    namespace Setup = board::form::Setup;
    LoadOptions({{1}, {2}}, {1, 2});
    // The forms must be built before saving, because the rule that these two settings exclude each
    // other is checked through them.
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    AnswerMessagesAtOnce();
    for (const auto& setting : {Setup::kWakeOnAlarm, Setup::kStandbySaving}) {
        WriteVariableNumber(VariableIndex::kSetup, setting.offset, sizeof(uint8_t), 1);
    }
    Choose(0, 2);
    // The check runs before the first write, so a refusal leaves the settings and the boot order
    // in the store untouched.
    EXPECT_EQ(CommitSetupChanges(), EFI_ABORTED);
    EXPECT_THAT(messages, ElementsAre(u"Power On by Alarm does not work with Deep Standby. Disable one of them."));
    EXPECT_EQ(Setup::kWakeOnAlarm.Stored(), 0);
    EXPECT_THAT(StoredBootOrder(), ElementsAre(1, 2));
}

TEST_F(Options, AShortDefaultOrderIsNotOverrun) {
    LoadOptions({{1}, {2}, {3}}, {1, 2, 3});
    // The cached order is replaced by the numbers 9 and 2, shorter than the table of three
    // options. Code that took its length from the table would read past the end. The unknown 9 is
    // skipped, leaving 2 alone in the stored order.
    gVariableCache[VariableIndex::kBootOrder] = {9, 0, 2, 0};
    EXPECT_EQ(GetBootNowEntryName(2), std::nullopt);
    ASSERT_EQ(CommitBootOrder(), EFI_SUCCESS);
    EXPECT_THAT(StoredBootOrder(), ElementsAre(2));
}

TEST_F(Options, ADeletionLastsOnlyWhenItIsSaved) {
    StoreOptions({{7}}, {7}, u"Driver");
    LoadOptions({{1}, {2, kInactive}, {3}, {4, kHidden}}, {1, 3});
    AnswerMessagesAtOnce();
    // A deletion takes effect at once in the tables and the edited order, but the variables stay
    // until a save. That is why discarding can bring both options back.
    ASSERT_EQ(DeleteBootOption(1), EFI_SUCCESS);
    ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
    EXPECT_THAT(EditedBootOrder(), ElementsAre(3, 4));
    // The option count follows the deletion: 3 and 4 remain.
    EXPECT_EQ(ReadVariableNumber(VariableIndex::kBootManager, 0, 2), 2u);
    DiscardChanges();
    EXPECT_THAT(Numbers(gBootOptions), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(EditedBootOrder(), ElementsAre(1, 3, kMark, 4));

    messages.clear();
    DeleteBootOption(3);
    DeleteDriverOption(7);
    // The driver has already left the table, so a second deletion finds nothing and shows no
    // message.
    EXPECT_EQ(DeleteDriverOption(7), EFI_NOT_FOUND);
    EXPECT_THAT(messages, ElementsAre(u"Boot Option Deleted Successfully", u"Driver Deleted Successfully"));
    ASSERT_EQ(CommitSetupChanges(), EFI_SUCCESS);
    // Reading the options from the store again shows that the variables themselves are gone, not
    // just the records.
    EnumerateBootOptions();
    EXPECT_THAT(StoredBootOrder(), ElementsAre(1, 2, 4));
    EXPECT_THAT(gDriverOptions, IsEmpty());
}

TEST_F(Options, APriorityListHoldsTheVisibleOptionsAndANameKeepsItsToken) {
    // A driver with the number 0xFFFF takes the value that "Disabled" would otherwise have. The
    // entry uses the free number instead, so the driver list ends with 0xFFFE and the boot list
    // with 0xFFFF.
    StoreOptions({{0xFFFF, kActive, u"Driver"}}, {}, u"Driver");
    LoadOptions({{1, kActive, u"One"}, {2, kInactive, u"Two"}, {3, kHidden}}, {});
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    gVariableEdited = false;
    ControlRecord boot = OneOfOver(VariableIndex::kBootOrder), driver = OneOfOver(VariableIndex::kDriverOrder);
    BuildBootPriorityOneOf(boot, 1);
    BuildDriverPriorityOneOf(driver, 0);
    EXPECT_THAT(Choices(boot), ElementsAre(Pair(u"One", 1), Pair(u"Two", 2), Pair(u"Disabled", 0xFFFF)));
    EXPECT_THAT(Choices(driver), ElementsAre(Pair(u"Driver", 0xFFFF), Pair(u"Disabled", 0xFFFE)));

    const uint16_t token = GetBootOptionNameToken(boot.hiiHandle, 0);
    gBootOptions[0].description = u"Renamed";
    // The string is updated in place. A new token for each rename would leave the old strings
    // behind in the package.
    EXPECT_EQ(GetBootOptionNameToken(boot.hiiHandle, 0), token);
    EXPECT_EQ(HiiText(boot.hiiHandle, token), u"Renamed");

    // In another package the same token is somebody else's string.
    const auto foreign = GetHiiString(gEngineHiiHandle, token);
    EXPECT_EQ(HiiText(gEngineHiiHandle, GetBootOptionNameToken(gEngineHiiHandle, 0)), u"Renamed");
    // Passes as well when that package had no string under the token; if it had one, its text must
    // be unchanged.
    EXPECT_TRUE(!foreign || GetHiiString(gEngineHiiHandle, token) == foreign);
    boot.hiiHandle = gEngineHiiHandle;
    BuildBootPriorityOneOf(boot, 0);
    EXPECT_EQ(Choices(boot)[0].first, u"Renamed");
}

// The names of a list stay out of the string packages, where each new string makes the firmware copy the package;
// "Disabled" follows its text.
TEST_F(Options, PriorityListsAddNoStringsAndFollowTheDisabledText) {
    LoadOptions({{1, kActive, u"One"}}, {});
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    gVariableEdited = false;
    ControlRecord list = OneOfOver(VariableIndex::kBootOrder);
    static size_t added = 0;
    static const auto realNewString = gHii.strings->NewString;
    // Counts calls and passes them on. The real function is put back before the check, so that a
    // failed expectation cannot leave the counter installed.
    gHii.strings->NewString = [](auto... arguments) {
        ++added;
        return realNewString(arguments...);
    };
    BuildBootPriorityOneOf(list, 0);
    gHii.strings->NewString = realNewString;
    EXPECT_EQ(added, 0u);

    SetStringAllLanguages(gEngineHiiHandle, static_cast<uint16_t>(Str::Disabled), u"Aus");
    // The lists are kept between builds, so a changed text shows only after they are renewed.
    RenewPriorityLists();
    BuildBootPriorityOneOf(list, 0);
    EXPECT_THAT(Choices(list).back(), Pair(u"Aus", 0xFFFF));
}

// Every priority row offers the same list, so a list of N rows holds N options once, not N times; it is read again
// only for the next list of rows.
TEST_F(Options, PriorityRowsShareOneListUntilItIsRenewed) {
    StoreOptions({{7, kActive, u"Driver"}}, {}, u"Driver");
    LoadOptions({{1, kActive, u"One"}, {2, kActive, u"Two"}}, {});
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    gVariableEdited = false;
    RenewPriorityLists();
    ControlRecord first = OneOfOver(VariableIndex::kBootOrder), second = first;
    ControlRecord driver = OneOfOver(VariableIndex::kDriverOrder);
    BuildBootPriorityOneOf(first, 0);
    BuildDriverPriorityOneOf(driver, 0);
    // Renamed after the first row was built, so the second row would show the new name if it read
    // the options again.
    gBootOptions[1].description = u"Renamed";
    BuildBootPriorityOneOf(second, 1);
    // Compares the identity of the lists, not their contents: equal copies would fail. Drivers and
    // boot options each have their own.
    EXPECT_EQ(second.sharedOptions, first.sharedOptions);
    EXPECT_NE(driver.sharedOptions, first.sharedOptions);
    EXPECT_THAT(Choices(second), ElementsAre(Pair(u"One", 1), Pair(u"Two", 2), Pair(u"Disabled", 0xFFFF)));
    EXPECT_THAT(Choices(driver), ElementsAre(Pair(u"Driver", 7), Pair(u"Disabled", 0xFFFF)));

    RenewPriorityLists();
    BuildBootPriorityOneOf(second, 1);
    EXPECT_NE(second.sharedOptions, first.sharedOptions);
    EXPECT_THAT(Choices(second), ElementsAre(Pair(u"One", 1), Pair(u"Renamed", 2), Pair(u"Disabled", 0xFFFF)));
    EXPECT_THAT(Choices(first)[1], Pair(u"Two", 2));  // Until its rows are made again.
}

TEST_F(Options, TheLanguageListFollowsThePlatformsCodes) {
    LoadDriver();
    // The empty code between the separators and the one at the end must not become languages, so
    // two remain.
    WriteVariable(u"PlatformLangCodes", kVolatileVariable, ByteWriter{}.Ascii("en-US;;fr-FR;").View());
    BuildLanguageTable();
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    ControlRecord question = OneOfOver(VariableIndex::kLanguage);
    const std::u16string prompt = HiiText(question.hiiHandle, GetPromptToken(question.ifr));
    BuildLanguageOneOf(question);
    EXPECT_THAT(Choices(question), ElementsAre(Pair(u"English", 0), Pair(testing::Not(IsEmpty()), 1)));
    // The question now takes its prompt from the engine's string package, so the token changes its
    // package but the text must stay the same.
    EXPECT_EQ(HiiText(gEngineHiiHandle, GetPromptToken(question.ifr)), prompt);
    // Built again, as on each showing of its page, the list keeps the strings that it moved, and its names.
    ControlRecord again = OneOfOver(VariableIndex::kLanguage);
    BuildLanguageOneOf(again);
    EXPECT_EQ(GetPromptToken(again.ifr), GetPromptToken(question.ifr));
    EXPECT_EQ(GetHelpToken(again.ifr), GetHelpToken(question.ifr));
    const auto tokens = [](const ControlRecord& list) {
        std::vector<uint16_t> texts;
        for (const Option& option : GetOptionList(list).options) texts.push_back(option.text);
        return texts;
    };
    // Equal tokens show that no second set of name strings was added on rebuilding.
    EXPECT_EQ(tokens(again), tokens(question));
    // A name that lost its string gets one again.
    gLanguages[0].nameToken = 0;
    ControlRecord renamed = OneOfOver(VariableIndex::kLanguage);
    BuildLanguageOneOf(renamed);
    EXPECT_THAT(Choices(renamed), ElementsAre(Pair(u"English", 0), Pair(testing::Not(IsEmpty()), 1)));

    DeleteVariable(u"PlatformLangCodes");
    DeleteVariable(u"PlatformLang");
    BuildLanguageTable();
    // With neither variable present the table still has one language, so the list is not empty.
    EXPECT_THAT(gLanguages, ElementsAre(testing::Field(&Language::code, "en-US")));
}

}  // namespace
