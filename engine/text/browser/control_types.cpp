#include "engine/text/browser/control_types.h"

#include "engine/text/browser/controls/date_time.h"
#include "engine/text/browser/controls/numeric.h"
#include "engine/text/browser/controls/ordered_list.h"
#include "engine/text/browser/controls/password.h"
#include "engine/text/browser/controls/simple_controls.h"
#include "engine/text/browser/controls/string.h"
#include "engine/text/controls/memo.h"

namespace {

template <class Control>
std::unique_ptr<ControlObject> Make(const ControlRecord& record) {
    return std::make_unique<Control>(record);
}

constexpr struct {
    ControlType type;
    std::unique_ptr<ControlObject> (*make)(const ControlRecord&);
} kControlTypeTable[] = {
    {ControlType::PageLink, Make<SubmenuControl>},
    {ControlType::Label, Make<LabelControl>},
    {ControlType::Text, Make<TextControl>},
    {ControlType::String, Make<StringControl>},
    {ControlType::Date, Make<DateControl>},
    {ControlType::Time, Make<TimeControl>},
    {ControlType::OneOf, Make<PopupSelectControl>},
    {ControlType::Checkbox, Make<PopupSelectControl>},
    {ControlType::Subtitle, Make<MemoControl>},
    {ControlType::Numeric, Make<NumericControl>},
    {ControlType::OrderedList, Make<OrderedListControl>},
    {ControlType::Password, Make<PasswordControl>},
    {ControlType::Action, Make<ActionButtonControl>},
    {ControlType::ResetButton, Make<ResetButtonControl>},
};

}  // namespace

std::unique_ptr<ControlObject> CreateControl(const ControlRecord& record) {
    const bool hasStatement = record.ifr || record.type == ControlType::Label;
    if (!hasStatement || !(record.flags & ControlFlag::kVisible)) return nullptr;
    for (const auto& row : kControlTypeTable) {
        if (row.type == record.type) return row.make(record);
    }
    return nullptr;
}
