#include "frontend/bridge/engine_rows.h"

#include <bit>

#include "engine/forms/records.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/refresh.h"
#include "frontend/pages/node_widgets.h"

namespace {

struct ValueWidget {
    ControlType type;
    ItemClass itemClass;
    DataFormat format;
    WidgetKind kind;
    RowStyle style;
    bool selectable;
};

// clang-format off
constexpr ValueWidget kValueWidgets[] = {
    {ControlType::PageLink,        ItemClass::Text,     DataFormat::Plain,      WidgetKind::TextItem,   RowStyle::Link,      true},
    {ControlType::Action,          ItemClass::Text,     DataFormat::Plain,      WidgetKind::TextItem,   RowStyle::Link,      true},
    {ControlType::Label,           ItemClass::Text,     DataFormat::Plain,      WidgetKind::TextItem,   RowStyle::Prompt,    false},
    {ControlType::Text,            ItemClass::Text,     DataFormat::None,       WidgetKind::TextItem,   RowStyle::TextValue, false},
    {ControlType::Date,            ItemClass::Date,     DataFormat::Plain,      WidgetKind::DatePicker, RowStyle::Date,      true},
    {ControlType::Time,            ItemClass::Time,     DataFormat::Plain,      WidgetKind::TimePicker, RowStyle::Time,      true},
    {ControlType::OneOf,           ItemClass::OneOf,    DataFormat::OptionList, WidgetKind::ComboBox,   RowStyle::OneOf,     true},
    {ControlType::OrderedList,     ItemClass::OneOf,    DataFormat::OptionList, WidgetKind::ComboBox,   RowStyle::OneOf,     true},
    {ControlType::Checkbox,        ItemClass::CheckBox, DataFormat::None,       WidgetKind::Switch,     RowStyle::CheckBox,  true},
    {ControlType::CheckboxVariant, ItemClass::CheckBox, DataFormat::None,       WidgetKind::Switch,     RowStyle::CheckBox,  true},
    {ControlType::Numeric,         ItemClass::None,     DataFormat::None,       WidgetKind::EditBox,    RowStyle::EditBox,   true},
    {ControlType::Password,        ItemClass::Password, DataFormat::Plain,      WidgetKind::EditBox,    RowStyle::Password,  true},
    {ControlType::String,          ItemClass::Text,     DataFormat::Plain,      WidgetKind::EditBox,    RowStyle::EditBox,   true},
};
// clang-format on

// The item classes and the data formats of numbers each run through the widths 1, 2, 4 and 8.
void MapNumericWidth(PageNode& node, const ControlRecord& control) {
    if (!std::has_single_bit(control.storageWidth) || control.storageWidth > sizeof(uint64_t)) return;
    const uint32_t step = std::countr_zero(control.storageWidth);
    const bool isSigned = DisplayFormOf(control) == DisplayForm::SignedDecimal;
    node.itemClass = ItemClass{static_cast<uint32_t>(isSigned ? ItemClass::Signed8 : ItemClass::Unsigned8) + step};
    node.format = DataFormat{static_cast<uint32_t>(isSigned ? DataFormat::Signed8 : DataFormat::Unsigned8) + step};
}

// The monitor page's one-ofs stand for readings, which their driver renews when it is called.
bool ShowsReading(const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    return control.type == ControlType::OneOf && control.IsInteractive() && control.RefreshCount() == 0 && page &&
           page->formId == kMonitorFormId;
}

}  // namespace

PageNode& AppendControlNode(PageNode& parent, ControlRecord& control, ModelCode code, WidgetKind kind, NodeId style) {
    PageNode& node = AppendChildNode(parent, std::make_unique<PageNode>());
    node.kind = kind;
    node.style = style;
    node.model.origin = ModelOrigin::Engine;
    node.model.code = code;
    node.model.control = &control;
    if (code == ModelCode::Prompt || code == ModelCode::Help || code == ModelCode::EngineItem) {
        node.itemClass = ItemClass::Text;
        node.format = DataFormat::Plain;
    }
    return node;
}

void MapControlToNode(PageNode& node, const ControlRecord& control) {
    node.RaiseDirty(DirtyLevel::Content);
    for (const ValueWidget& widget : kValueWidgets) {
        if (widget.type != control.type) continue;
        node.itemClass = widget.itemClass;
        node.format = widget.format;
        node.kind = widget.kind;
        node.style = widget.style;
        node.selectable = widget.selectable;
    }
    if (control.type == ControlType::Numeric) MapNumericWidth(node, control);
}

PageNode& AppendValueNode(PageNode& row, ControlRecord& control) {
    PageNode& node = AppendControlNode(row, control, ModelCode::Value, WidgetKind::None, {});
    MapControlToNode(node, control);
    if (ShowsReading(control)) node.model.refreshInterval = kReadingRefreshTicks;
    node.model.refreshCountdown = RefreshTicks(node.model);
    return node;
}

PageNode* FindPageBody(PageNode& node) { return FindNodeByCode(&node, ModelCode::PageBody); }
