/*
 * Evaluates IFR expressions and checks what the engine makes of the results. Forms and expressions
 * are put together as opcode bytes in postfix order, operands before their operator, and a form
 * set must be open before an expression can refer to its questions. The later tests follow the
 * results into the visibility of controls, a check that blocks saving, option lists, questions
 * mapped onto other storage, and defaults.
 */
#include "engine/forms/expression/expression.h"

#include <gmock/gmock.h>

#include "engine/boot/security/passwords.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "tests/engine/form_driver.h"

using namespace ifr;
using testing::ElementsAre;

namespace {

using enum IfrOpcode;

class ExpressionTest : public EngineTest {
protected:
    // The first text gets token 2, the next one 3, and so on. Texts have to be added before Open,
    // which publishes them with the form set.
    Bytes Text(const std::u16string& text) {
        texts.push_back(text);
        return Op(StringRef1, static_cast<uint16_t>(texts.size() + 1));
    }

    // Wraps the expression in a condition and evaluates it for question 1, so This stands for the
    // value of question 1.
    ExprResult Evaluate(const Bytes& expression) {
        const Bytes condition = ifr::SuppressIf(expression);
        return EvaluateExpression(IfrOp(condition), Question(1));
    }
};

Bytes RuleOf(uint8_t id, const Bytes& body) { return Scoped(Op(Rule, id), body); }

}  // namespace

TEST_F(ExpressionTest, Operators) {
    const uint8_t kUpperHex = 3, kYes = 1;
    // Some rows turn on number widths. The divisor 0x1'0000'0002 is cut to 32 bits, so 7 / 2 gives
    // 3; a shift by 65 acts as a shift by 1; Ones counts as -1 and is less than Zero. The unknown
    // question 99 reads as 0. The list that claims 200 values but holds one gives 0 instead of
    // reading on. Find starts at index 2 and ignores case, so it passes the match at 1 and returns
    // 3.
    const std::pair<Bytes, uint64_t> numbers[] = {
        {Join(Number(7), Number(2), Op(Subtract)), 5},
        {Join(Number(7), Number(0x1'0000'0002), Op(Divide)), 3},
        {Join(Number(1), Number(65), Op(ShiftLeft)), 2},
        {Join(Op(Ones), Op(Zero), Op(LessThan)), 1},
        {Join(Truth(true), Number(1), Number(2), Op(Conditional)), 2},
        {Join(Number(3), Op(Dup), Op(Multiply), Op(BitwiseNot)), ~uint64_t{9}},
        {Op(This), 0x1234},
        {Join(Number(2), Op(QuestionRef2)), 5},
        {Op(QuestionRef1, uint16_t{99}), 0},
        {Op(EqIdValList, uint16_t{1}, uint16_t{2}, uint16_t{9}, uint16_t{0x1234}), 1},
        {Op(EqIdValList, uint16_t{1}, uint16_t{200}, uint16_t{9}), 0},
        {Op(EqIdId, uint16_t{1}, uint16_t{2}), 0},
        {Join(Op(RuleRef, uint8_t{1}), Number(1), Op(Add)), 6},
        {Join(Text(u"a 0x1f"), Op(ToUint)), 31},
        {Join(Text(u"true"), Op(ToBoolean)), 1},
        {Join(Text(u"AB9-"), Text(u"09AZ"), Number(0), Op(Span, kYes)), 3},
        {Join(Text(u"xAbab"), Text(u"AB"), Number(2), Op(Find, kYes)), 3},
        {Join(Text(u"ab"), Text(u""), Number(2), Op(Find, kYes)), UINT64_MAX},
        {Join(Text(u"b*"), Text(u"brisk"), Op(Match)), 1},
        {Join(Text(u"ab"), Text(u"c"), Op(Catenate), Text(u"abc"), Op(Equal)), 1},
    };
    // Counts and indexes past the end are cut short, not refused: Mid wants 9 characters from
    // index 3 of "brisk" but only "sk" is left, and a token index of all ones gives an empty
    // string.
    const std::pair<Bytes, std::u16string> strings[] = {
        {Join(Number(0xAB), Op(ToString, kUpperHex), Op(IfrOpcode::ToLower)), u"ab"},
        {Join(Text(u"brisk"), Number(3), Number(9), Op(Mid)), u"sk"},
        {Join(Text(u"a,b,c"), Text(u","), Number(1), Op(Token)), u"b"},
        {Join(Text(u"a,b"), Text(u","), Op(Ones), Op(Token)), u""},
    };
    // In order: two values left on the stack; an operator with an empty stack; a number where a
    // truth value is needed; a divisor that is 0 once cut to 32 bits; a text compared with a
    // number; an id that does not fit 16 bits and must not wrap to 0; a rule that refers to
    // itself, which would recurse without end; and a rule that does not exist.
    const std::pair<Bytes, EFI_STATUS> errors[] = {
        {Join(Truth(true), Truth(true)), EFI_INVALID_PARAMETER},
        {Op(Not), EFI_ACCESS_DENIED},
        {Join(Number(1), Op(Not)), EFI_INVALID_PARAMETER},
        {Join(Number(1), Number(0x1'0000'0000), Op(Modulo)), EFI_INVALID_PARAMETER},
        {Join(Text(u"1"), Number(1), Op(Equal)), EFI_INVALID_PARAMETER},
        {Join(Number(0x10000), Op(QuestionRef2)), EFI_NOT_FOUND},
        {Op(RuleRef, uint8_t{2}), EFI_INVALID_PARAMETER},
        {Op(RuleRef, uint8_t{3}), EFI_INVALID_PARAMETER},
    };
    // Stored low byte first, so question 1 reads 0x1234 and question 2 reads 5. Rule 1 returns
    // question 2, which makes its row above 5 + 1 = 6.
    driver.store[0] = 0x34, driver.store[1] = 0x12, driver.store[2] = 5;
    Open(ifr::Form(1, RuleOf(1, Op(QuestionRef1, uint16_t{2})), RuleOf(2, Op(RuleRef, uint8_t{2})), Numeric16({1, 0})),
         ifr::Form(2, Numeric16({2, 2})));

    for (const auto& [expression, expected] : numbers) {
        const ExprResult result = Evaluate(expression);
        EXPECT_EQ(std::pair(result.status, result.value.number), std::pair(EFI_SUCCESS, expected))
            << testing::PrintToString(expression);
    }
    for (const auto& [expression, expected] : strings) EXPECT_EQ(Evaluate(expression).value.text, expected);
    for (const auto& [expression, expected] : errors) {
        EXPECT_EQ(Evaluate(expression).status, expected) << testing::PrintToString(expression);
    }
}

TEST_F(ExpressionTest, OnlyEnclosingConditionsCountAndHidingWins) {
    // False with a Not inside its scope, so the result is true only if the scoped operators are
    // evaluated too.
    const Bytes scopedTrue = Scoped(Truth(false), Op(Not));
    Open(ifr::Form(1, ifr::GrayOutIf(scopedTrue, ifr::SuppressIf(scopedTrue, ifr::Checkbox({1})), ifr::Checkbox({2})),
                   ifr::SuppressIf(Truth(false), ifr::SuppressIf(Truth(true)), ifr::Checkbox({3})),
                   ifr::SuppressIf(Op(Not), ifr::Checkbox({4}))),
         ifr::SuppressIf(Truth(true), ifr::Form(2, ifr::GrayOutIf(Truth(true), ifr::Checkbox({5})))));

    std::vector<ConditionState> states;
    for (uint16_t id = 1; id <= 5; ++id) states.push_back(EvaluateControlCondition(Question(id)));
    using enum ConditionState;
    // Question 1 is both greyed and suppressed, and hiding wins; 2 is only greyed. For 3, the true
    // condition closes before the question and does not enclose it. For 4, the condition fails on
    // an empty stack, which must not hide anything. Question 5 is hidden along with its whole
    // form.
    EXPECT_THAT(states, ElementsAre(Hidden, GreyedOut, Shown, Shown, Hidden));

    // The copy reads Shown although question 1 itself is Hidden, so here only the flags and the
    // access level decide.
    ControlRecord restricted = Question(1);
    restricted.flags |= 2 << 1;
    EXPECT_EQ(EvaluateControlCondition(restricted), Shown);
    gAccessLevel = AccessLevel::User;
    EXPECT_EQ(EvaluateControlCondition(restricted), GreyedOut);
}

TEST_F(ExpressionTest, AFailingCheckShowsItsMessageAndStopsTheSave) {
    texts = {u"Too short"};
    // True while the text has fewer than 3 characters: "ab" gives 2 < 3 and stops the save before
    // anything is routed, "abc" gives 3 < 3 and lets it through.
    const Bytes tooShort = Join(Op(This), Op(Length), Number(3), Op(LessThan));
    Open(ifr::Form(1, ifr::String({1}, 8, Scoped(Op(NoSubmitIf, uint16_t{2}), tooShort))));

    WriteControlText(Question(1), u"ab");
    EXPECT_FALSE(SaveChanges());
    EXPECT_THAT(messages, ElementsAre(u"Submit error: Too short"));
    EXPECT_TRUE(driver.routed.empty());

    WriteControlText(Question(1), u"abc");
    EXPECT_TRUE(SaveChanges());
}

TEST_F(ExpressionTest, SuppressedOptionsAreLeftOutAndACopyIsRewrittenAlone) {
    // Question 1 holds 0, so the condition around option 2 is true and the option is left out.
    // Greying does not remove an option, so 4 stays.
    Open(ifr::Form(1, OneOf8({1}, Choice(1), ifr::SuppressIf(Equals(1, 0), Choice(2)), Choice(3),
                             ifr::GrayOutIf(Truth(true), Choice(4)))));
    const auto values = [](const ControlRecord& control) {
        std::vector<uint64_t> list;
        for (const Option& option : GetOptionList(control).options) list.push_back(option.value);
        return list;
    };
    // New options and a new offset for the copy must not reach the original, which still shows its
    // own list and offset 0 below.
    ControlRecord copy = Question(1);
    ReplaceOptions(copy, std::vector<Option>{{1, 0x100}, {1, 0x200}});
    SetStorageOffset(copy, 6);

    EXPECT_THAT(values(Question(1)), ElementsAre(1, 3, 4));
    EXPECT_THAT(values(copy), ElementsAre(0x100, 0x200));
    EXPECT_THAT((std::vector{GetStorageOffset(Question(1)), GetStorageOffset(copy)}), ElementsAre(0, 6));
}

TEST_F(ExpressionTest, AMappedQuestionReadsAndWritesThroughItsExpressions) {
    const auto access = [](IfrOpcode code, uint16_t offset) { return Op(code, kStoreId, offset, IfrType::Uint8); };
    // The read takes byte 4, which holds 2, and the map turns 1 into 10 and 2 into 20. The write
    // adds 1 to the question's value and stores it in byte 5, so 20 becomes 21.
    const Bytes read = Scoped(access(Get, 4), Scoped(Op(Map), Number(1), Number(10), Number(2), Number(20)));
    const Bytes write = Scoped(Op(This), Number(1), Op(Add), access(Set, 5));
    driver.store[4] = 2;
    Open(Scoped(Op(FormMap, uint16_t{1}, kTitle, kStandardFormGuid), Numeric16({1}, Op(Read), read, Op(Write), write)));

    // Evaluating the control is what runs its read and write expressions, so it has to come before
    // the two checks.
    EvaluateControlCondition(Question(1));
    EXPECT_EQ(ReadControlNumber(Question(1)), 20u);
    EXPECT_EQ(ReadVariableNumber(Question(1).variableIndex, 5, 1), 21u);
}

TEST_F(ExpressionTest, AResetButtonAppliesPlainAndComputedDefaults) {
    // The default of question 2 is not a fixed number but question 1 plus one.
    const Bytes computed = Scoped(Op(Default, uint16_t{0}, IfrType::Other),
                                  Scoped(Op(Value), Op(QuestionRef1, uint16_t{1}), Op(One), Op(Add)));
    Open(ifr::Form(1, Numeric16({1, 0}, Default16(0, 3), Default16(2, 8)), Numeric16({2, 2}, computed)));

    // Question 2 has no default 2, so its default 0 is used. It gives 8 + 1 = 9, which shows that
    // question 1 had already received its new value.
    EXPECT_EQ(ApplyOptionByKey(Question(1), 2), EFI_SUCCESS);
    EXPECT_EQ(ReadControlNumber(Question(1)), 8u);
    EXPECT_EQ(ReadControlNumber(Question(2)), 9u);
}
