#include "engine/forms/options.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"

namespace {

std::vector<IfrOp> CollectVisibleOptions(const ControlRecord& control) {
    ControlRecord probe{.hiiHandle = control.hiiHandle, .questionId = control.questionId, .page = control.page};
    std::vector<IfrOp> options;
    size_t suppressDepth = 0;  // Scopes open inside the outermost SUPPRESS_IF, its own included.
    for (const IfrOp op : control.ifr.Scope()) {
        if (op.Is(IfrOpcode::OneOfOption)) {
            probe.ifr = op;
            if (!suppressDepth || EvaluateControlCondition(probe) != ConditionState::Hidden) options.push_back(op);
        }
        if (suppressDepth) {
            suppressDepth = suppressDepth + op.OpensScope() - op.Is(IfrOpcode::End);
        } else if (op.Is(IfrOpcode::SuppressIf) && op.OpensScope()) {
            probe.condition = op;
            suppressDepth = 1;
        }
    }
    return options;
}

// The bytes from the control's outermost condition up to its own opcode.
ByteView ConditionBytes(const ControlRecord& control) {
    if (!control.condition || control.condition.Address() >= control.ifr.Address()) return {};
    return {control.condition.Address(), control.ifr.Address()};
}

// Points the control at a new copy of its conditions followed by the statement, and returns that copy.
MutableByteView AdoptIfr(ControlRecord& control, ByteView statement) {
    const ByteView conditions = ConditionBytes(control);
    const auto copy = std::make_shared<Bytes>(ByteWriter().Append(conditions).Append(statement).Take());
    control.condition = conditions.empty() ? IfrOp() : IfrOp(*copy);
    control.ifr = IfrOp(ByteView{*copy}.subspan(conditions.size()));
    control.ifrOwner = copy;
    return *copy;
}

// The opcode is the control's own or one of its conditions'.
void PatchField(ControlRecord& control, IfrOp op, size_t field, uint16_t value) {
    if (op.Length() < field + sizeof value) return;
    const size_t offset = op.Address() - (control.ifr.Address() - ConditionBytes(control).size());
    WriteAt(AdoptIfr(control, control.ifr.WithScope()), offset + field, value);
}

}  // namespace

SharedOptions::SharedOptions(ControlOptions list, bool indexed) : offered{std::move(list)} {
    if (!indexed) return;
    for (size_t i = 0; i < offered.options.size(); ++i) byValue_.try_emplace(offered.options[i].value, i);
}

std::optional<size_t> SharedOptions::Find(uint64_t value) const {
    if (!byValue_.empty()) {
        const auto found = byValue_.find(value);
        return found == byValue_.end() ? std::nullopt : std::optional{found->second};
    }
    const auto found = std::ranges::find(offered.options, value, &Option::value);
    return found == offered.options.end() ? std::nullopt : std::optional<size_t>(found - offered.options.begin());
}

std::u16string OptionText(const ControlOptions& list, size_t index) {
    if (index < list.texts.size()) return list.texts[index];
    return index < list.options.size() ? HiiText(list.hiiHandle, list.options[index].text) : std::u16string{};
}

std::shared_ptr<const SharedOptions> GetSharedOptionList(const ControlRecord& control) {
    return control.sharedOptions ? control.sharedOptions : std::make_shared<SharedOptions>(GetOptionList(control));
}

ControlOptions GetOptionList(const ControlRecord& control) {
    if (control.sharedOptions) return control.sharedOptions->offered;
    if (control.ifr.Is(IfrOpcode::Checkbox)) {
        return {gEngineHiiHandle,
                {{static_cast<uint16_t>(Str::Disabled), 0}, {static_cast<uint16_t>(Str::Enabled), 1}}};
    }
    ControlOptions list{control.hiiHandle, {}};
    for (const IfrOp op : CollectVisibleOptions(control)) {
        list.options.push_back({.text = op.U16(IfrField::kOptionText),
                                .value = op.Number(IfrField::kOptionValue, GetOptionWidth(op)),
                                .preselected = (op.U8(IfrField::kOptionFlags) & EFI_IFR_OPTION_DEFAULT) != 0});
    }
    return list;
}

size_t GetOptionValueWidth(const ControlRecord& control) {
    if (control.sharedOptions) return sizeof(uint16_t);  // As ReplaceOptions writes them.
    const auto options = CollectVisibleOptions(control);
    return options.empty() ? 1 : GetOptionWidth(options.front());
}

size_t GetValueSize(const ControlRecord& control) {
    if (!control.ifr.Is(IfrOpcode::OrderedList)) return GetStorageWidth(control.ifr);
    return control.ifr.U8(IfrField::kMaxContainers) * GetOptionValueWidth(control);
}

void CloneControlIfr(ControlRecord& control) {
    if (control.ifr) AdoptIfr(control, control.ifr.WithScope());
}

void SetPromptToken(ControlRecord& control, uint16_t token) {
    control.prompt = token;
    if (IsQuestion(control.ifr)) PatchField(control, control.ifr, IfrField::kPrompt, token);
}

void SetHelpToken(ControlRecord& control, uint16_t token) {
    control.help = token;
    if (IsQuestion(control.ifr)) PatchField(control, control.ifr, IfrField::kHelp, token);
}

void SetStorageOffset(ControlRecord& control, uint16_t offset) {
    if (IsQuestion(control.ifr)) PatchField(control, control.ifr, IfrField::kVarStoreInfo, offset);
}

void SetSpecialValue(ControlRecord& control, uint16_t value) {
    const auto special = FindSpecialCondition(control);
    if (!special) return;
    const bool isList = special->comparison.Is(IfrOpcode::EqIdValList);
    PatchField(control, special->comparison, isList ? IfrField::kValueList : IfrField::kSecondOperand, value);
}

void ReplaceOptions(ControlRecord& control, std::span<const Option> options) {
    if (!control.ifr) return;
    constexpr auto kType = static_cast<uint8_t>(IfrType::Uint16);
    constexpr uint8_t kOptionLength = IfrField::kOptionValue + sizeof(uint16_t);

    ByteWriter out;
    out.Append(control.ifr.From(0)).View()[1] |= kIfrScopeBit;
    for (const Option& option : options) {
        const uint8_t flags = kType | (option.preselected ? EFI_IFR_OPTION_DEFAULT : 0);
        out.Write(IfrOpcode::OneOfOption).U8(kOptionLength).U16(option.text).U8(flags).U8(kType);
        out.U16(static_cast<uint16_t>(option.value));
    }
    out.Write(IfrOpcode::End).U8(kIfrHeaderSize);
    AdoptIfr(control, out.View());
    control.sharedOptions = nullptr;
}

void ShareOptions(ControlRecord& control, std::shared_ptr<const SharedOptions> options) {
    ReplaceOptions(control, {});
    control.sharedOptions = std::move(options);
}
