#include "engine/forms/parse/form_body.h"

#include "engine/forms/parse/question.h"

namespace {

using enum IfrOpcode;

constexpr struct {
    IfrOpcode opcode;
    ControlType type;
} kControlTypes[] = {
    {Ref, ControlType::PageLink},
    {Text, ControlType::Text},
    {Date, ControlType::Date},
    {Time, ControlType::Time},
    {OneOf, ControlType::OneOf},
    {Subtitle, ControlType::Subtitle},
    {InconsistentIf, ControlType::InconsistentIf},
    {Checkbox, ControlType::Checkbox},
    {Numeric, ControlType::Numeric},
    {Password, ControlType::Password},
    {OrderedList, ControlType::OrderedList},
    {String, ControlType::String},
    {NoSubmitIf, ControlType::NoSubmitIf},
    {Action, ControlType::Action},
    {ResetButton, ControlType::ResetButton},
    {Rule, ControlType::Rule},
    {Locked, ControlType::None},
    {ModalTag, ControlType::None},
};

std::optional<ControlType> ControlTypeOf(IfrOp op) {
    if (op.Is(Checkbox)) return GetCheckboxControlType(op);
    for (const auto& row : kControlTypes) {
        if (op.Is(row.opcode)) return row.type;
    }
    return std::nullopt;
}

// The closing END counts too.
uint16_t CountScopeOpcodes(IfrOp op) {
    uint16_t count = op.OpensScope();
    for ([[maybe_unused]] const IfrOp inner : op.Scope()) ++count;
    return count;
}

// What a subtitle's scope holds are statements of the form; every other control owns its scope.
bool OwnsScope(IfrOp op, ControlType type) {
    return type != ControlType::None && (!op.Is(Subtitle) || op.Next().Is(End));
}

class BodyParser {
public:
    BodyParser(ParsedForm& parsed, const FormPackage& package, VarStoreBindings& stores)
        : parsed_(parsed), package_(package), stores_(stores) {}

    void Parse(IfrOp form, IfrOp outerCondition) {
        ConditionTracker conditions;
        uint16_t skipped = 0;
        const ByteView body = form.WithScope();
        for (IfrOp op = form.Next(); op && op.Address() < body.data() + body.size();) {
            if (op.Is(VarStore, VarStoreNameValue, VarStoreEfi)) stores_.AddVarStore(op);
            if (op.Is(ModalTag)) parsed_.page.flags |= PageFlag::kModal;
            if (op.Is(Locked)) locked_ = true;

            const auto type = ControlTypeOf(op);
            if (type) AddControl(op, *type, outerCondition ? outerCondition : conditions.Outermost(), skipped);
            if (type && OwnsScope(op, *type)) {
                if (IsQuestion(op)) AddChecksOf(op);
                skipped += CountScopeOpcodes(op);
                op = op.AfterScope();
            } else {
                conditions.Visit(op);
                op = op.Next();
            }
        }
    }

private:
    // The count of opcodes stepped over so far is what tells the controls of a page apart across boots.
    void AddControl(IfrOp op, ControlType type, IfrOp condition, uint16_t skipped) {
        ControlRecord& control = parsed_.controls.emplace_back();
        control.hiiHandle = package_.hiiHandle;
        control.ifrOwner = package_.bytes;
        control.type = type;
        control.flags = ControlFlag::kVisible | (locked_ ? ControlFlag::kReadOnly : 0);
        control.key = skipped;
        control.condition = condition;
        if (IsCheck(op)) {
            if (!condition) control.condition = op;
            return;
        }
        control.ifr = op;
        if (op.Is(Rule)) {
            control.questionId = op.U8(IfrField::kOperand);
            control.condition = op.Next();
        } else if (op.Is(Subtitle)) {
            control.prompt = GetTitleToken(op);
        } else if (IsQuestion(op) || op.Is(Text)) {
            ReadStatement(control);
        }
    }

    void ReadStatement(ControlRecord& control) {
        const IfrOp op = control.ifr;
        control.prompt = op.U16(IfrField::kPrompt);
        control.help = GetHelpToken(op);
        if (IsQuestion(op)) control.questionId = op.U16(IfrField::kQuestionId);
        if (op.Is(Ref)) control.targetQuestionId = op.U16(IfrField::kRefQuestionId);
        ReadQuestionScope(control, stores_);
        if ((parsed_.page.flags & PageFlag::kStandardFormMap) &&
            (op.FindInScope(Map) || op.FindInScope(Read) || op.FindInScope(Write))) {
            control.flags |= ControlFlag::kMapExpressions;
        }
    }

    // The checks of a question follow it as controls of their own, whatever conditions enclose the question.
    void AddChecksOf(IfrOp question) {
        ConditionTracker conditions;
        uint16_t skipped = 0;
        for (const IfrOp op : question.Scope()) {
            if (IsCheck(op)) {
                AddControl(op, *ControlTypeOf(op), conditions.Outermost(), skipped);
                skipped += CountScopeOpcodes(op);
            }
            conditions.Visit(op);
        }
    }

    ParsedForm& parsed_;
    const FormPackage& package_;
    VarStoreBindings& stores_;
    bool locked_ = false;
};

}  // namespace

void ConditionTracker::Visit(IfrOp op) {
    if (!outermost_ && !(IsCondition(op) && op.OpensScope())) return;
    if (!outermost_) outermost_ = op;
    depth_ = depth_ + op.OpensScope() - op.Is(End);
    if (depth_ == 0) outermost_ = {};
}

void ParseFormBody(ParsedForm& parsed, IfrOp form, IfrOp outerCondition, const FormPackage& package,
                   VarStoreBindings& stores) {
    BodyParser(parsed, package, stores).Parse(form, outerCondition);
}
