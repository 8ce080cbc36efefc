/*
 * Checks how form packages become the engine's pages, controls, defaults and variables. Most tests
 * write IFR with the builder, publish it through the fixture's driver and inspect the tables by
 * form and question id. Malformed packages go straight to ParseFormSet instead, and the test of
 * prebuilt pages adds its own records to gSetupData before the forms are opened. The blob test at
 * the end needs no board and reads generated setup data from the build directory.
 */
#include <gmock/gmock.h>

#include "engine/forms/form_sets.h"
#include "engine/forms/options.h"
#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/form_set_parser.h"
#include "engine/forms/parse/tables.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/control_values.h"
#include "tests/engine/form_driver.h"
#include "tests/support/paths.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

using namespace ifr;
using testing::ElementsAre;

using ParserTest = EngineTest;

TEST_F(ParserTest, QuestionsGetTheirDefaultsAndFlags) {
    texts = {u"hello"};
    // The order and nesting also fix the keys checked at the end. Counted from 0 without the End
    // opcodes, question 1 is 0, its defaults and refresh are 1 to 4, the checkbox is 5, the one-of
    // is 6 with choices 7 and 8, and the string is 9.
    Open(Form(
        1,
        Numeric16({1, 0, EFI_IFR_FLAG_RESET_REQUIRED}, Default16(0, 0x1234), Default16(0x20, 7), Default16(1, 9),
                  Op(IfrOpcode::Refresh, uint8_t{60})),
        Checkbox({2, 2}, EFI_IFR_CHECKBOX_DEFAULT_MFG), OneOf8({3, 3}, Choice(4), Choice(5, EFI_IFR_OPTION_DEFAULT)),
        String({4, 4}, 4, Op(IfrOpcode::Default, uint16_t{0}, IfrType::String, uint16_t{2})), Op(IfrOpcode::Locked),
        Scoped(Op(IfrOpcode::Numeric, ifr::Question{5, 16}.Header(), uint8_t{0x0F}, Bytes(24)), Default16(0, 3))));

    EXPECT_THAT(Question(1).standardDefault, ElementsAre(0x34, 0x12));
    // The 7 was given under default id 0x20. The 9 under id 1 is kept as an entry but is not the
    // manufacturing default.
    EXPECT_THAT(Question(1).manufacturingDefault, ElementsAre(7, 0));
    EXPECT_EQ(Question(1).defaultEntries.size(), 3u);
    EXPECT_EQ(Question(1).RefreshCount(), 255);
    EXPECT_TRUE(Question(1).NeedsReset());
    // Each checkbox default is one byte, so joining them checks both: off as standard, on for
    // manufacturing.
    EXPECT_THAT(Join(Question(2).standardDefault, Question(2).manufacturingDefault), ElementsAre(0, 1));
    EXPECT_THAT(Question(3).standardDefault, ElementsAre(5));
    // Token 2 is "hello", the first of the test's texts, and the question's maximum length of 4
    // cuts it.
    EXPECT_EQ(Ucs2Field(Question(4).standardDefault), u"hell");
    // The low two bits of the flags 0x0F select 8-byte values, so the 2-byte default has to be
    // widened with zeros.
    EXPECT_THAT(Question(5).standardDefault, ElementsAre(3, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(Question(4).IsReadOnly());
    // The Locked opcode stands between questions 4 and 5 and affects only the one after it.
    EXPECT_TRUE(Question(5).IsReadOnly());
    // Favourites are stored by these keys.
    EXPECT_THAT((std::vector{Question(1).key, Question(2).key, Question(3).key, Question(4).key}),
                ElementsAre(0, 5, 6, 9));
}

TEST_F(ParserTest, TheLastLinkDecidesTheParentAndLoopsAreCut) {
    // Form 3 is linked from 1 and then from 2, so 2 is its parent. The links from 2 to itself and
    // back to 1 would close loops and are ignored. Forms 4 and 5 link only to each other, so the
    // loop is cut at 4, which goes below the first form.
    Open(Form(1, Link(2), Link(3)), Form(2, Link(3), Link(2), Link(1)), Form(3), Form(4, Link(5)), Form(5, Link(4)));

    EXPECT_EQ(Page(1).flags, PageFlag::kTopLevel | PageFlag::kDriverPage);
    EXPECT_EQ(Page(2).parent, Page(1).number);
    EXPECT_EQ(Page(3).parent, Page(2).number);
    EXPECT_EQ(Page(4).parent, Page(1).number);
    EXPECT_EQ(Page(5).parent, Page(4).number);
    EXPECT_EQ(Page(1).controls[1]->destinationPage, Page(3).number);
    // The first page of the whole list gets a link to the driver's top page as its last control.
    EXPECT_EQ(gPageList[0].controls.back()->destinationPage, Page(1).number);
    EXPECT_EQ(GetPageControl(Page(1).number, 1), Page(1).controls[1]);
    EXPECT_EQ(GetPageControl(Page(1).number, Page(1).controls.size()), nullptr);
    EXPECT_EQ(GetPageControl(gPageList.size(), 0), nullptr);
    EXPECT_EQ(ReadVariableNumber(VariableIndex::kDynamicPageCount, 0, 8), 1u);
}

TEST_F(ParserTest, ALinkReachesAnotherFormSet) {
    constexpr uint16_t kMainForm = 0x2714;
    // This longer form of the link names a question and a form set besides the form, so the target
    // can lie outside the driver's own set.
    Open(Form(1, Op(IfrOpcode::Ref, ifr::Question{}.Header(), kMainForm, uint16_t{9}, kSetupFormSetGuid)));
    EXPECT_EQ(Page().controls[0]->destinationPage, FindPageByFormSet(kSetupFormSetGuid, kMainForm)->number);
    EXPECT_EQ(Page().controls[0]->targetQuestionId, 9);
}

TEST_F(ParserTest, QuestionsWithoutStorageLeaveSetupAndEachOtherAlone) {
    const Bytes setup = ReadSetupVariable(VariableIndex::kSetup);
    // Store 0 stands for no storage. The offset 0xFFFF must not be taken for a place in the setup
    // variable, which would have to grow to hold it, and the two questions must not share a value.
    Open(Form(1, Numeric16({.id = 1, .store = 0}, Default16(0, 11)),
              Numeric16({.id = 2, .offset = 0xFFFF, .store = 0})));
    WriteControlNumber(Question(2), 22);

    EXPECT_EQ(ReadControlNumber(Question(1)), 11u);
    EXPECT_EQ(ReadControlNumber(Question(2)), 22u);
    EXPECT_EQ(gVariableCache[VariableIndex::kSetup], setup);
    EXPECT_EQ(gStdDefaultsCache[VariableIndex::kSetup].size(), setup.size());
}

TEST_F(ParserTest, AMalformedPackageIsRefusedAndTheOthersStay) {
    Open(Form(1));
    const size_t pages = gPageList.size();
    const Bytes sound = FormDriver::FormSet(Form(1));
    // Each body breaks one length or structure rule. A length of 0 would never let a parser
    // advance, and the second body claims 0x40 bytes where 3 are left.
    const std::pair<const char*, Bytes> packages[] = {
        {"length 0", FormDriver::FormSet(Form(1, Bytes{0x03, 0x00}))},
        {"past the end", Join(sound, Bytes{0x03, 0x40, 0})},
        {"short link", FormDriver::FormSet(Form(1, Op(IfrOpcode::Ref, kTitle)))},
        {"short GUID", FormDriver::FormSet(Op(IfrOpcode::Guid, kTitle), Form(1))},
        {"short form set", Scoped(Op(IfrOpcode::FormSet, kTitle), Form(1))},
        {"form map without a method", FormDriver::FormSet(Scoped(Op(IfrOpcode::FormMap, kTitle)))},
    };
    for (const auto& [fault, body] : packages) {
        const FormPackage package{driver.hiiHandle,
                                  std::make_shared<Bytes>(platform::Package(EFI_HII_PACKAGE_FORMS, body))};
        EXPECT_EQ(ParseFormSet(package), EFI_INVALID_PARAMETER) << fault;
    }
    // An unchanged count shows that no half-read page was left in the list.
    EXPECT_EQ(gPageList.size(), pages);
}

TEST_F(ParserTest, TooManyVariablesAreReportedOnceAndKept) {
    static int notices = 0;
    gPostServices.ShowTimedNotice = [](auto...) { return ++notices, EFI_SUCCESS; };
    ByteWriter stores;
    // Forty digits less the first give distinct names of 39 characters. The last store has a name
    // of 45, which is expected to be cut to 39, and finding it at the back of the list shows that
    // stores past the limit are still added.
    for (int i = 0; i < 300; ++i) stores.Append(VarStore(FormDriver::kGuid, Format("%040d", i).substr(1), 1));
    Open(stores.Take(), VarStore(FormDriver::kGuid, std::string(45, 'x'), 1), Form(1));

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(gVariableList.back().Name(), std::u16string(39, u'x'));
}

TEST_F(ParserTest, PagesOfTheBlobAreUsedWhileTheirPackageIsUnchanged) {
    // These are the opcodes ahead of the condition, built just for their length: 22 bytes for the
    // form set and 6 for the form. The scope bit does not change a length.
    const Bytes before =
        Join(Op(IfrOpcode::FormSet, FormDriver::kGuid, kTitle, kTitle), Op(IfrOpcode::Form, uint16_t{1}, kTitle));
    const Bytes formSet = Scoped(Op(IfrOpcode::FormSet, FormDriver::kGuid, kTitle, kTitle),
                                 Form(1, SuppressIf(Truth(true), Checkbox({1, 64}))));
    const uint64_t condition = sizeof(EFI_HII_PACKAGE_HEADER) + before.size();
    // With the 4-byte package header the condition lies at 32. SuppressIf and True take 2 bytes
    // each, so the checkbox is at 36, and its condition is given as the distance back, -4 in
    // unsigned form.
    BlobControl checkbox{{}, condition + 4, uint64_t(-4)};
    checkbox.record.questionId = 1;
    checkbox.record.key = 77;
    BlobPage page{{}, {checkbox}};
    // The index is taken before the form set is appended, so it names the entry added below.
    page.record.formSetIndex = static_cast<uint16_t>(gSetupData.formSets.size());
    page.record.formId = 1;
    gSetupData.pages.push_back(page);
    gSetupData.formSets.push_back({FormDriver::kGuid});
    // The recorded length has to equal that of the package installed afterwards, or the package
    // would not count as unchanged.
    gSetupData.packageLengths.push_back(static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + formSet.size()));
    ResetTables();
    OpenFormSet(formSet);

    // The 77 exists only in the planted record, so it shows that the page was not built by the
    // parser.
    EXPECT_EQ(Question(1).key, 77);
    EXPECT_EQ(Question(1).page, Page().number);
    EXPECT_EQ(EvaluateControlCondition(Question(1)), ConditionState::Hidden);

    FreeMergedTables();
    EXPECT_EQ(gPageList.size(), gSetupData.pages.size());
}

TEST(BlobTest, ACutBlobIsRefused) {
    const Bytes blob = ReadHostFile(BuildPath("generated/setup_data.bin"));
    // The whole blob must be accepted first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ParseSetupDataBlob(blob));
    // Steps of 61 bytes sample cuts at many alignments without trying each length.
    for (size_t size = 0; size < blob.size() / 2; size += 61)
        EXPECT_FALSE(ParseSetupDataBlob(ByteView{blob}.first(size))) << size;
}
