#include "frontend/bridge/display_texts.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/boot/options/boot_options.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"
#include "engine/values/variables.h"
#include "frontend/advanced/tabs.h"
#include "frontend/board_info/live_memory.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/dialogs/progress_panel.h"
#include "frontend/pages/node_widgets.h"
#include "uefi/base/format.h"

namespace {

constexpr uint8_t kNumericDisplayMask = 0x30;

WidgetValue TextOrNothing(const std::optional<std::u16string>& text) {
    return text ? WidgetValue::OfText(*text) : WidgetValue{};
}

WidgetValue TokenText(EFI_HII_HANDLE handle, uint16_t token) {
    return token == 0 || token == kNoToken ? WidgetValue{} : TextOrNothing(GetHiiString(handle, token));
}

WidgetValue PayloadText(const NodePayload& payload) {
    if (payload.text) return WidgetValue::OfText(*payload.text);
    return TokenText(gEngineHiiHandle, static_cast<uint16_t>(payload.textId));
}

// The prompt comes from a form, so nothing in it but the first number placeholder has a meaning.
std::u16string NumberedPrompt(std::u16string prompt, uint32_t number) {
    for (size_t at = prompt.find(u'%'); at != prompt.npos; at = prompt.find(u'%', at + 1)) {
        const size_t end = prompt.find_first_not_of(u"0123456789", at + 1);
        const bool isPlaceholder = end != prompt.npos && prompt[end] == u'd' && end - at <= 3;
        if (isPlaceholder) return prompt.replace(at, end + 1 - at, Format(prompt.substr(at, end + 1 - at), number));
    }
    return prompt;
}

WidgetValue PromptText(const WidgetBinding& model) {
    if (WidgetValue own = PayloadText(model.payload)) return own;
    const ControlRecord& control = *model.control;
    if (model.payload.number == 0) return TokenText(control.hiiHandle, PromptTokenOf(control));
    const auto prompt = GetHiiString(control.hiiHandle, PromptTokenOf(control)).value_or(u" ");
    return WidgetValue::OfText(NumberedPrompt(prompt, model.payload.number));
}

// Lists of one form share most option texts, and each look-up walks the whole string package. A redraw reads each once.
std::u16string OptionText(EFI_HII_HANDLE handle, uint16_t token) {
    static uint32_t redraw = 0;
    static std::map<std::pair<EFI_HII_HANDLE, uint16_t>, std::u16string> texts;
    const uint32_t current = RedrawUnderWay();
    if (current == 0) return HiiText(handle, token);
    if (std::exchange(redraw, current) != current) texts.clear();
    const auto [entry, added] = texts.try_emplace({handle, token});
    if (added) entry->second = HiiText(handle, token);
    return entry->second;
}

// Each text is read when a widget first shows it: a closed combo box shows only the chosen option. The rows that share
// a list read it through the same copy.
OptionTexts OptionTextsOf(std::shared_ptr<const SharedOptions> offered) {
    const size_t count = offered->offered.options.size();
    return {.entries = {}, .unread = {count, [offered = std::move(offered)](size_t index) {
                                          const ControlOptions& list = offered->offered;
                                          if (index < list.texts.size()) return list.texts[index];
                                          return OptionText(list.hiiHandle, list.options[index].text);
                                      }}};
}

}  // namespace

// A value that holds none of the entries is an order not chosen yet, as a driver leaves a list that it builds when its
// form opens: the entries then stand in the order of the form.
ControlOptions OrderedEntries(const ControlRecord& list, ByteView stored) {
    const ControlOptions offered = GetOptionList(list);
    const size_t width = GetOptionValueWidth(list);
    ControlOptions entries{.hiiHandle = offered.hiiHandle};
    for (size_t at = 0; at + width <= stored.size(); at += width) {
        const uint64_t value = LoadLittleEndian(ByteView{stored}.subspan(at, width));
        const auto option = std::ranges::find(offered.options, value, &Option::value);
        if (option != offered.options.end() && std::ranges::count(entries.options, value, &Option::value) == 0)
            entries.options.push_back(*option);
    }
    return entries.options.empty() ? offered : entries;
}

namespace {

const std::shared_ptr<const SharedOptions>& BuildOptionStore(WidgetBinding& model) {
    model.options = model.control->type == ControlType::OrderedList
                        ? std::make_shared<SharedOptions>(
                              OrderedEntries(*model.control, ReadControlValue(*model.control).value_or(Bytes{})))
                        : GetSharedOptionList(*model.control);
    return model.options;
}

// Stores the default, or else the smallest option, and returns its index.
size_t RepairOneOf(const ControlRecord& control, const SharedOptions& offered) {
    const std::vector<Option>& options = offered.offered.options;
    if (options.empty()) return 0;
    ForgetControlConditions();  // Other questions' conditions may depend on the value written.
    if (!control.standardDefault.empty()) {
        uint64_t value = 0;
        const size_t width = std::min({control.standardDefault.size(), size_t{control.storageWidth}, sizeof value});
        ReadVariableField(control.variableIndex, GetStorageOffset(control), MutableBytesOf(value).first(width), true);
        const auto index = offered.Find(value);
        if (index && !EFI_ERROR(WriteControlNumber(control, value))) return *index;
    }
    const auto smallest = std::ranges::min_element(options, {}, &Option::value);
    WriteControlNumber(control, smallest->value);
    return smallest - options.begin();
}

WidgetValue CurrentOption(WidgetBinding& model) {
    const ControlRecord& control = *model.control;
    const ConditionState condition = ControlCondition(control);
    if (condition != ConditionState::Shown && condition != ConditionState::GreyedOut) return {};

    const SharedOptions& offered = *BuildOptionStore(model);
    if (IsDeleteOptionQuestion(control)) return WidgetValue::OfNumber(0);
    if (const auto index = offered.Find(ReadControlNumber(control).value_or(0))) return WidgetValue::OfNumber(*index);
    const bool isOrder =
        control.variableIndex == VariableIndex::kBootOrder || control.variableIndex == VariableIndex::kDriverOrder;
    return WidgetValue::OfNumber(isOrder ? 0 : RepairOneOf(control, offered));
}

WidgetValue ControlValue(WidgetBinding& model) {
    const ControlRecord& control = *model.control;
    switch (control.type) {
        case ControlType::Text:
            if (!control.ifr.Is(IfrOpcode::Text)) return {};
            return TokenText(control.hiiHandle, control.ifr.U16(IfrField::kTextTwo));
        case ControlType::Date:
        case ControlType::Time: {
            EFI_TIME time = {};
            ReadDateTime(control, time);
            return WidgetValue::OfTime(time);
        }
        case ControlType::OneOf: return CurrentOption(model);
        case ControlType::OrderedList:
            // Its box shows the first entry; choosing another puts that one first.
            BuildOptionStore(model);
            return WidgetValue::OfNumber(0);
        case ControlType::Checkbox:
        case ControlType::CheckboxVariant:
        case ControlType::Numeric: return WidgetValue::OfNumber(ReadControlNumber(control).value_or(0));
        case ControlType::String: return WidgetValue::OfText(ReadControlText(control));
        case ControlType::Password: return WidgetValue::OfText(u"");
        default: return {};
    }
}

TextLimits LengthBounds(const ControlRecord& control) {
    return {static_cast<uint16_t>(GetMinimum(control.ifr)), static_cast<uint16_t>(GetMaximum(control.ifr))};
}

WidgetData ControlData(WidgetBinding& model) {
    const ControlRecord& control = *model.control;
    switch (control.type) {
        case ControlType::OneOf:
        case ControlType::OrderedList: return OptionTextsOf(BuildOptionStore(model));
        case ControlType::Numeric:
            return NumberRange{GetMinimum(control.ifr), GetMaximum(control.ifr), GetStep(control.ifr),
                               DisplayFormOf(control)};
        case ControlType::Password:
        case ControlType::String: return LengthBounds(control);
        default: return {};
    }
}

OptionTexts ListEntries(const ListSource& source) {
    OptionTexts list{.entries = source.texts, .columns = source.columns};
    for (const Str id : source.textIds) list.entries.push_back(EngineText(id));
    if (source.titleId != Str{}) list.title = EngineText(source.titleId);
    return list;
}

ItemOrder ListedBootOptions(const PageNode& list) {
    ItemOrder order;
    for (const auto& item : list.children) order.push_back(static_cast<uint16_t>(item->model.payload.number));
    return order;
}

WidgetValue TabTitle(const TabTarget& tab) {
    const PageRecord* page = FindPageByFormId(tab.formId, tab.formSet);
    return page ? TokenText(page->hiiHandle, page->title) : WidgetValue{};
}

WidgetValue BootOptionName(uint16_t number) {
    const BootOptionRecord* option = FindBootOption(number);
    return option ? TextOrNothing(GetBootOptionName(*option)) : WidgetValue{};
}

// Reading the memory controller is slow, so only the page on the screen does it.
WidgetValue LiveValue(const WidgetBinding& model) {
    if (model.formId != gLastFormId) return {};
    const auto column = static_cast<uint8_t>(model.payload.number);
    return WidgetValue::OfText(FormatLiveMemoryValue(GetPromptToken(model.control->ifr), column));
}

}  // namespace

uint16_t PromptTokenOf(const ControlRecord& control) { return control.ifr.U16(IfrField::kPrompt); }

DisplayForm DisplayFormOf(const ControlRecord& numeric) {
    if (!numeric.ifr.Is(IfrOpcode::Numeric)) return DisplayForm::Hexadecimal;
    const uint8_t display = numeric.ifr.U8(IfrField::kKindFlags) & kNumericDisplayMask;
    return display == kNumericDisplayMask ? DisplayForm::UnsignedDecimal : DisplayForm{display};
}

std::u16string ControlHelpText(const WidgetBinding& model) {
    if (model.code == ModelCode::Row && model.payload.text) return *model.payload.text;
    return std::u16string{TokenText(model.control->hiiHandle, model.control->help).Text()};
}

WidgetData BuildOptionList(PageNode& node) {
    WidgetBinding& model = node.model;
    switch (model.code) {
        case ModelCode::List:
        case ModelCode::CancelList:
            model.payload.handler(model, {NodeAction::FillList});
            return ListEntries(model.payload.list);
        case ModelCode::Selector:
        case ModelCode::SelectionList: return ListEntries(model.payload.list);
        case ModelCode::DialogEditBox: return TextLimits{0, static_cast<uint16_t>(model.payload.number)};
        case ModelCode::PppoeAccount:
        case ModelCode::PppoePassword: return TextLimits{0, kPppoeTextLength};
        case ModelCode::Value:
        case ModelCode::PasswordField: return ControlData(model);
        case ModelCode::Prompt: return model.control->type == ControlType::Password ? ControlData(model) : WidgetData{};
        default: return node.format == DataFormat::NumberBox ? NumberFieldRange(model) : WidgetData{};
    }
}

WidgetValue BuildControlTexts(WidgetBinding& model) {
    const NodePayload& payload = model.payload;
    if (IsNumberField(model.code)) return WidgetValue::OfNumber(ReadNumberField(model));
    switch (model.code) {
        case ModelCode::Prompt:
        case ModelCode::EngineItem: return PromptText(model);
        case ModelCode::Help: return WidgetValue::OfText(ControlHelpText(model));
        case ModelCode::Value:
        case ModelCode::PasswordField: return ControlValue(model);
        case ModelCode::LiveValue: return LiveValue(model);
        case ModelCode::ControlItem:
            return WidgetValue::OfText(
                StripColorEscapes(HiiText(model.control->hiiHandle, PromptTokenOf(*model.control))));
        case ModelCode::Marker: return {};
        case ModelCode::TabButton: return TabTitle(payload.tab);
        case ModelCode::BackButton: return WidgetValue::OfText(BuildPagePathTitle(model.pageNumber));
        case ModelCode::List:
        case ModelCode::CancelList:
        case ModelCode::Selector:
        case ModelCode::SelectionList: return WidgetValue::OfNumber(payload.list.selected);
        case ModelCode::Switch:
        case ModelCode::HoverSwitch: return WidgetValue::OfNumber(payload.number);
        case ModelCode::ProgressBar: return WidgetValue::OfNumber(gProgressValue);
        case ModelCode::PanelOrder: return WidgetValue::OfOrder(gPanelOrder);
        case ModelCode::BootOrderList:
        case ModelCode::BootOrderWindow: return WidgetValue::OfOrder(ListedBootOptions(*model.node));
        case ModelCode::BootOption: return BootOptionName(static_cast<uint16_t>(payload.number));
        case ModelCode::PppoeAccount: return WidgetValue::OfText(gPppoeAccount);
        case ModelCode::PppoePassword: return WidgetValue::OfText(gPppoePassword.View());
        default: return PayloadText(payload);
    }
}
