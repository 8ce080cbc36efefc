#include "frontend/bridge/shown_state.h"

#include <string>

#include "engine/boot/security/passwords.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "frontend/pages/row_window.h"

namespace {

struct SeenValues {
    ValueCache values;
    std::string language;
    AccessLevel access = {};
};
SeenValues gSeen;
uint64_t gValuesNumber = 0;

// The values are compared as a whole: they are few, and they are written in many places, some outside setup. The
// access level decides what the user may change.
uint64_t ValuesNumber() {
    if (gSeen.values != gVariableCache || gSeen.language != gCurrentLanguageCode || gSeen.access != gAccessLevel) {
        ++gValuesNumber;
        gSeen = {gVariableCache, gCurrentLanguageCode, gAccessLevel};
    }
    return gValuesNumber;
}

// Whether what the node shows follows from the forms, the values and the strings alone, with its widget bound.
bool ShowsFormState(const PageNode& node) {
    if (node.dirty != DirtyLevel::None || IsWindowedRowList(node)) return false;
    const WidgetBinding& model = node.model;
    // Questions that their forms have refreshed, or whose expressions read more than values.
    constexpr uint32_t kReadAgain =
        ControlFlag::kRefreshMask | ControlFlag::kRefreshEvent | ControlFlag::kMapExpressions;
    if (model.refreshInterval != 0 || (model.control && (model.control->flags & kReadAgain))) return false;
    switch (model.code) {
        case ModelCode::Value: {
            const ControlType type = model.control ? model.control->type : ControlType{};
            return type != ControlType::Date && type != ControlType::Time;
        }
        case ModelCode::None:
        case ModelCode::Prompt:
        case ModelCode::Help:
        case ModelCode::EngineItem:
        case ModelCode::EnginePage:
        case ModelCode::PageBody:
        case ModelCode::Row:
        case ModelCode::StaticText:
        case ModelCode::Button:
        case ModelCode::HoverButton:
        case ModelCode::FocusButton:
        case ModelCode::ArrowButton:
        case ModelCode::Marker:
        case ModelCode::ControlItem: return true;
        default: return false;
    }
}

// A sum of the counts of the packages whose strings the node reads, which grows whenever one of those counts does.
uint64_t TextsNumber(const PageNode& node) {
    const WidgetBinding& model = node.model;
    uint64_t number = 0;
    if (model.control) number += HiiStringsSet(model.control->hiiHandle);
    if (model.page) number += HiiStringsSet(model.page->hiiHandle);
    if (model.payload.textId != Str{} && !model.payload.text) number += HiiStringsSet(gEngineHiiHandle);
    return number;
}

}  // namespace

ShownState CurrentShownState(PageNode& page, std::vector<PageNode*>& changing) {
    ShownState state{.values = ValuesNumber()};
    const auto visit = [&](const auto& self, PageNode& node) -> void {
        state.texts += TextsNumber(node);
        if (!ShowsFormState(node)) return changing.push_back(&node);  // Which refreshes its subtree too.
        for (const auto& child : node.children) self(self, *child);
    };
    visit(visit, page);
    return state;
}
