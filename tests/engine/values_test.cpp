/*
 * Follows setup values from an edit through the caches to a save, discard or load of defaults, and
 * compares what a read returns with what the driver or the stored variable holds. The fixture's
 * tests first open or install a form set, because the questions and their variables come from it.
 * Edits stay in the cache until SaveChanges, except for the language, which is stored at once. The
 * remaining tests hand byte images and configuration strings directly to the parsers, including
 * damaged ones.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "engine/boot/security/passwords.h"
#include "engine/hii_strings.h"
#include "engine/values/changes.h"
#include "engine/values/config_strings.h"
#include "engine/values/control_values.h"
#include "engine/values/defaults.h"
#include "engine/values/nvar_store.h"
#include "engine/values/variable_config_access.h"
#include "tests/engine/form_driver.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/text.h"

using namespace ifr;
using namespace VariableIndex;
using testing::ElementsAre;

namespace {

using ValuesTest = EngineTest;

// The setup field that the tests write as a single byte at this offset; StoredSetting must read
// the same field.
constexpr size_t kSetting = offsetof(SetupVariable, hideStorageList);
// All 24 bits of the link set: no later record updates this one.
constexpr uint32_t kLast = 0xFFFFFF;
constexpr uint8_t kNamed = 0x86;  // Valid, with an ASCII name and a GUID of its own.
constexpr uint8_t kUpdate = 0x88;
// The update flags plus 0x10, with which the body ends in an extension that holds a check byte.
constexpr uint8_t kCheckedUpdate = 0x98;

// The header takes 10 bytes: signature, a 16-bit size that includes the header, and a 32-bit word
// with the link in its low 24 bits and the flags above. The link is a distance from the start of
// the record.
Bytes Nvar(uint8_t flags, uint32_t next, const Bytes& body) {
    return Join(Bytes{'N', 'V', 'A', 'R'}, static_cast<uint16_t>(10 + body.size()), next | uint32_t{flags} << 24, body);
}

// The body of a record that carries its own GUID: 16 bytes of GUID, the name with its closing
// zero, then the value.
Bytes Named(const EFI_GUID& guid, std::string_view name, const Bytes& value) {
    return Join(guid, ByteWriter().Ascii(name).Take(), value);
}

// Reads the stored variable and not the cache, so it changes only when a save has gone through.
uint8_t StoredSetting() { return ReadStoredSetup()->hideStorageList; }

}  // namespace

TEST_F(ValuesTest, SaveDiscardAndBothKindsOfDefaults) {
    Open(Form(1, Numeric16({1}, Default16(0, 7))));
    // Gives the driver's question and the setup field the same value, so that each step below is
    // checked for both kinds of storage.
    const auto set = [&](uint16_t value) {
        WriteControlNumber(Question(1), value);
        WriteVariableNumber(kSetup, kSetting, 1, value);
    };
    const auto current = [&] {
        return std::pair{*ReadControlNumber(Question(1)), *ReadVariableNumber(kSetup, kSetting, 1)};
    };
    using Pair = std::pair<uint64_t, uint64_t>;

    // With nothing changed, a save succeeds and sends nothing to the driver.
    ASSERT_TRUE(SaveChanges());
    EXPECT_TRUE(driver.routed.empty());
    set(1);
    EXPECT_EQ(StoredSetting(), 0);
    ASSERT_TRUE(SaveChanges());
    EXPECT_EQ(StoredSetting(), 1);
    EXPECT_EQ(driver.store[0], 1);

    set(2);
    // The user defaults take the unsaved value 2, while the discard that follows goes back to the
    // saved 1.
    ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
    DiscardChanges();
    EXPECT_EQ(current(), Pair(1, 1));
    LoadDefaults(gStdDefaultsCache);
    // The question declares 7 as its default; the setup field has none here and falls to 0.
    EXPECT_EQ(current(), Pair(7, 0));
    EXPECT_TRUE(gResetRequired);
    RestoreUserDefaults();
    EXPECT_EQ(current(), Pair(2, 2));
    // Loading either kind of defaults changes only the cache, so the stored value is still the
    // saved 1.
    EXPECT_EQ(StoredSetting(), 1);
}

TEST_F(ValuesTest, ASetupVisitAsksADriverForItsStoreOnceAndStillSeesAWriteInBetween) {
    Open(Form(1, Numeric16({1})));
    const uint32_t store = Question(1).variableIndex;
    // A byte of the driver's store that no question covers, so its value can reach the defaults
    // only from the driver.
    constexpr size_t kUncontrolled = 20;
    driver.store[0] = 9;
    driver.store[kUncontrolled] = 7;
    // Counts from here, so that the reads made while opening the form are left out.
    driver.extracts = 0;
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    EXPECT_EQ(driver.extracts, 1);
    EXPECT_EQ(*ReadControlNumber(Question(1)), 9u);
    EXPECT_EQ(*ReadVariableNumber(store, 0, 1), 9u);
    EXPECT_EQ(gStdDefaultsCache[store][kUncontrolled], 7) << "the defaults start from the same read";

    {
        // Reads within this scope may share one answer of the driver, but a write in between must
        // show in the next read.
        const SharedStorageRead shared;
        EXPECT_EQ(ReadAllSetupVariables()[store][0], 9);
        ASSERT_EQ(WriteSetupVariable(store, Bytes{4}), EFI_SUCCESS);
        EXPECT_EQ(ReadAllSetupVariables()[store][0], 4);
        // A value held only in the cache is read from the cache each time.
        const uint32_t cacheOnly = static_cast<uint32_t>(
            std::ranges::find_if(gVariableList, [](auto& v) { return v.flags & VariableFlag::kCacheOnly; }) -
            gVariableList.begin());
        // If no variable had the flag, the search would end at the list's size; this stops the
        // test before that is used as an index.
        ASSERT_LT(cacheOnly, gVariableList.size());
        ASSERT_EQ(WriteCacheBytes(gVariableCache, cacheOnly, 0, Bytes{0x5A}), EFI_SUCCESS);
        EXPECT_EQ(ReadAllSetupVariables()[cacheOnly][0], 0x5A);
    }
    // Changes the store behind the engine's back, which only a fresh question to the driver can
    // reveal.
    driver.store[0] = 6;
    const int extracts = driver.extracts;
    EXPECT_EQ(ReadAllSetupVariables()[store][0], 6);
    EXPECT_EQ(ReadAllSetupVariables()[store][0], 6);
    EXPECT_EQ(driver.extracts, extracts + 2) << "outside a shared read, each read asks the driver";
}

TEST_F(ValuesTest, AFailedWriteIsReportedAndLosesNothingElse) {
    Open(Form(1, Numeric16({1})));
    platform::FailVariableWrites(kSetupVariableName);
    WriteVariableNumber(kSetup, kSetting, 1, 1);
    WriteControlNumber(Question(1), 5);

    // The setup variable cannot be written, so the save reports failure, yet the driver still
    // receives its 5.
    EXPECT_FALSE(SaveChanges());
    EXPECT_EQ(driver.store[0], 5);

    platform::FailVariableWrites(kSetupVariableName, EFI_SUCCESS);
    // The setting is not written again here: the failed save must have kept it as unsaved for this
    // one to store it.
    EXPECT_TRUE(SaveChanges());
    EXPECT_EQ(StoredSetting(), 1);
}

TEST_F(ValuesTest, TheLanguageIsStoredAtOnceAndTakenBackByADiscard) {
    gLanguages = {{"en-US", u""}, {"chs", u""}, {"zh-cht", u""}};
    Open(Form(1));
    const auto stored = [] { return AsciiField(*ReadVariable(u"PlatformLang")); };

    EXPECT_EQ(WriteVariableNumber(kLanguage, 0, 1, 1), EFI_SUCCESS);
    EXPECT_EQ(stored(), "chs");
    // The languages have the indexes 0 to 2, so 3 names none. The refused write leaves index 1 in
    // place.
    EXPECT_EQ(WriteVariableNumber(kLanguage, 0, 2, 3), EFI_INVALID_PARAMETER);
    EXPECT_EQ(ReadVariableNumber(kLanguage, 0, 1), 1u);
    // The language was already stored, so the discard has to write the former one back and not
    // just reset the cache.
    DiscardChanges();
    EXPECT_EQ(stored(), "en-US");
}

TEST_F(ValuesTest, DefaultImagesOverrideControlsButNeverPasswords) {
    // The first record gives the driver's store two bytes, 9 and 0; the second gives the engine's
    // variable 81 bytes of 2.
    Bytes image = Join(Nvar(kNamed, kLast, Named(FormDriver::kGuid, "Store", {9, 0})),
                       Nvar(kNamed, kLast, Named(EngineVariable::kGuid, "ZIRIZEZozed", Bytes(81, 2))));
    WriteVariable({u"StdDefaults", "4599D26F-1A11-49B8-B91F-858745CFF824"_guid}, kBootTimeVariable, image);
    Open(Form(1, Numeric16({1, 0}, Default16(0, 7)), Numeric16({2, 2}, Default16(0, 8))));
    LoadDefaults(gStdDefaultsCache);

    EXPECT_EQ(ReadControlNumber(Question(1)), 9u);
    // This question lies at offset 2, behind the two bytes of the image, and so keeps its own
    // default.
    EXPECT_EQ(ReadControlNumber(Question(2)), 8u);
    // The routed defaults come without the image, so question 1 still shows its declared 7.
    EXPECT_EQ(LoadRoutedDefaults(false)[Question(1).variableIndex][0], 7);
    // The first 80 bytes stay zero although the image sets them; only the last byte is taken from
    // it.
    EXPECT_EQ(gStdDefaultsCache[kEngineVariable], Join(Bytes(80), uint8_t{2}));
}

TEST_F(ValuesTest, ACutUserDefaultsImageRestoresWhatIsWhole) {
    Open(Form(1, Numeric16({1})));
    WriteVariableNumber(kSetup, kSetting, 1, 1);
    WriteControlNumber(Question(1), 5);
    SaveUserDefaults();
    DiscardChanges();
    // Damages both ends: the last byte is gone, and the leading 32-bit number is far larger than
    // the image. The setup value still comes back as 1, while the question stays at 0 instead of
    // taking part of an entry.
    gVariableCache[kUserDefaults].pop_back();
    WriteAt(gVariableCache[kUserDefaults], 0, UINT32_MAX);

    RestoreUserDefaults();
    EXPECT_EQ(ReadVariableNumber(kSetup, kSetting, 1), 1u);
    EXPECT_EQ(ReadControlNumber(Question(1)), 0u);
}

TEST(NvarStoreTest, FollowsUpdatesAndPassesOverDamage) {
    const auto checked = [](uint8_t value, uint8_t error) {
        Bytes record = Nvar(kCheckedUpdate, kLast, {value, 0x01, 0, 4, 0});
        // The size's low byte and all bytes from the flags on must add up to error, modulo 256.
        // For value 3 and error 0 they are 15 + 152 + 3 + 1 + 4 = 175 while the check byte is
        // zero, so it becomes 81.
        record[12] = error - std::accumulate(record.begin() + 9, record.end(), record[4]);
        return record;
    };
    // The link of 29 is the record's own length, 10 + 16 + 2 + 1, and so leads to the record right
    // behind it.
    const auto first = [](uint8_t value) { return Nvar(kNamed, 29, Named(FormDriver::kGuid, "A", {value})); };
    const Bytes sound = Nvar(kNamed, kLast, Named(FormDriver::kGuid, "A", {4}));
    // The first two cases differ only in the check byte: the chain ends at 3 if it adds up and at
    // 2 if not. The third finds its GUID by index 0 at the end of the image. In the others a
    // damaged record comes first, and 4 shows that the reader went on to the sound one.
    const std::pair<Bytes, int> stores[] = {
        {Join(first(1), Nvar(kUpdate, 11, {2}), checked(3, 0)), 3},
        {Join(first(1), Nvar(kUpdate, 11, {2}), checked(3, 1)), 2},
        {Join(Nvar(0x82, kLast, {0, 'A', 0, 5}), FormDriver::kGuid), 5},
        {Join(Nvar(0x82, kLast, {200, 'A', 0, 5}), sound), 4},                                // No such GUID.
        {Join(Nvar(kNamed, kLast, Join(FormDriver::kGuid, uint8_t{'A'})), sound), 4},         // No end to the name.
        {Join(Nvar(0x96, kLast, Named(FormDriver::kGuid, "A", {0, 0xFF, 0xFF})), sound), 4},  // A long extension.
        {Join(Nvar(kNamed, 4000, Named(FormDriver::kGuid, "A", {1})), sound), 4},             // An update outside.
    };
    for (const auto& [image, expected] : stores) {
        // A record that is not found becomes an empty list, so the case fails with a message
        // instead of reading an empty optional.
        EXPECT_THAT(ToBytes(NvarStore{image}.Find(u"A", FormDriver::kGuid).value_or(ByteView{})),
                    ElementsAre(expected));
    }
}

TEST_F(ValuesTest, NameValueQuestionsEachHaveAVariable) {
    // Here the second number of a question is the token of its name and not an offset: 2 stands
    // for ID and 3 for Label.
    texts = {u"ID", u"Label"};
    // Text travels as four hex digits per character: 0068 and 0069 are h and i.
    driver.cannedResponse = u"GUID=00&NAME=00&PATH=00&ID=2a&Label=00680069";
    OpenFormSet(FormSet(FormDriver::kGuid, Op(IfrOpcode::VarStoreNameValue, kStoreId, FormDriver::kGuid),
                        Form(1, Numeric16({1, 2}), String({2, 3}, 8))));
    EXPECT_EQ(ReadControlNumber(Question(1)), 0x2Au);
    EXPECT_EQ(ReadControlText(Question(2)), u"hi");

    WriteControlNumber(Question(1), 0xBEE);
    WriteControlText(Question(2), u"ok");
    ASSERT_TRUE(SaveChanges());
    // Each named field is a variable of its own, so two changed questions make two separate
    // requests.
    ASSERT_EQ(driver.routed.size(), 2u);
    EXPECT_TRUE(driver.routed[0].ends_with(u"&ID=0BEE&"));
    EXPECT_TRUE(driver.routed[1].ends_with(u"&Label=006F006B&"));
}

TEST(ConfigStringsTest, NumberFormHexReadsFromTheLastDigitAndStopsAtTheFirstOther) {
    const struct {
        std::u16string_view text;
        Bytes bytes;
    } kCases[] = {
        {u"", {}},
        {u"&VALUE=12", {}},
        {u"7", {0x07}},
        {u"123", {0x23, 0x01}},
        {u"00ff", {0xFF, 0x00}},
        {u"abCDef09", {0x09, 0xEF, 0xCD, 0xAB}},
        {u"1234&WIDTH=2", {0x34, 0x12}},
        {u"12g4", {0x12}},
        {u"9:", {0x09}},
        {u"0F\uFF10", {0x0F}},
    };
    for (const auto& [text, bytes] : kCases) EXPECT_EQ(HexStringToBytes(text), bytes) << ToAscii(text);

    // A store's whole value, as large stores answer.
    Bytes store(4096);
    // As 7 is odd, every 256 bytes run through all byte values, so each pair of digits is tried.
    for (size_t i = 0; i < store.size(); ++i) store[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(HexStringToBytes(BufferToHexString(store)), store);
    EXPECT_EQ(HexStringToBytes(ToLower(BufferToHexString(store))), store);
}

TEST(ConfigStringsTest, Responses) {
    const std::u16string blocks = u"&OFFSET=0&WIDTH=3&VALUE=00ff";
    // The block is three bytes wide but its value has only two, FF and 00; the third is filled
    // with zero.
    EXPECT_EQ(ParseConfigResponse(u"GUID=0&NAME=0&PATH=0" + blocks, u"", 3), (Bytes{0xFF, 0, 0}));
    EXPECT_FALSE(ParseConfigResponse(u"GUID=0&NAME=0" + blocks, u"", 3));
    EXPECT_EQ(StripValueFields(u"A=1" + blocks + blocks), u"A=1&OFFSET=0&WIDTH=3&OFFSET=0&WIDTH=3");

    // A name/value store may be named like a field of the header; only its own field after PATH holds its value.
    const Bytes path = ToBytes(DevicePath().AppendNode(PciNode{2, 0x1F}).View());
    for (const std::u16string name : {u"ID", u"GUID", u"NAME", u"PATH"}) {
        const std::u16string response = ConstructConfigHdr(FormDriver::kGuid, name, path) + u"&" + name + u"=2a";
        EXPECT_EQ(ParseConfigResponse(response, name, sizeof(uint16_t)), (Bytes{0x2A, 0})) << ToAscii(name);
    }
}

TEST_F(ValuesTest, ADateOutOfRangeKeepsTheStoredFields) {
    // The year takes two bytes, followed by month 5 and day 6; the rest fills the store up to 32
    // bytes.
    driver.store = Join(uint16_t{2023}, Bytes{5, 6}, Bytes(28));
    Open(Form(1, Op(IfrOpcode::Date, ifr::Question{1}.Header(), QF_STORAGE_NORMAL)));
    WriteDateTime(Question(1), {.Year = 2024, .Month = 13, .Day = 9});
    // Each field is judged by itself: year and day are taken, while month 13 is dropped and the
    // stored 5 stays.
    EXPECT_EQ(ReadControlValue(Question(1)), Join(uint16_t{2024}, Bytes{5, 9}));
}

TEST_F(ValuesTest, VariableConfigAccessReadsAndWritesVariables) {
    driver.Install(FormDriver::FormSet());
    const auto& access = gVariableConfigAccess;
    const std::u16string header =
        ConstructConfigHdr(FormDriver::kGuid, u"Var", DevicePath::Of(DriverHandleOf(driver.hiiHandle)).View());
    // The value 1234 is stored as 34 12 from offset 1 on. Byte 0 was never written and reads as
    // zero, so the whole variable comes back as the number 123400.
    const std::u16string configuration = header + u"&OFFSET=1&WIDTH=2&VALUE=1234";
    char16_t* progress = nullptr;
    Pool<char16_t> results;

    ASSERT_EQ(access.RouteConfig(&access, configuration.c_str(), &progress), EFI_SUCCESS);
    ASSERT_EQ(access.ExtractConfig(&access, header.c_str(), &progress, results.Out()), EFI_SUCCESS);
    EXPECT_EQ(results.Get(), header + u"&OFFSET=0&WIDTH=3&VALUE=123400");

    // Puts an x behind the name's hex digits. The progress pointer must then point at that x
    // inside the caller's string.
    const std::u16string badName = header.substr(0, header.find(u"&PATH")) + u"x&PATH=";
    EXPECT_EQ(access.ExtractConfig(&access, badName.c_str(), &progress, results.Out()), EFI_INVALID_PARAMETER);
    EXPECT_EQ(*progress, u'x');
    platform::FailVariableWrites(u"Var");
    EXPECT_EQ(access.RouteConfig(&access, configuration.c_str(), &progress), EFI_DEVICE_ERROR);
}
