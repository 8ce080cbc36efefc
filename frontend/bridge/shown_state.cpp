#include "frontend/bridge/shown_state.h"

#include <algorithm>
#include <string>

#include "engine/boot/security/passwords.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "frontend/pages/row_window.h"
#include "uefi/base/bytes.h"

namespace {

// The values as last seen, each one's length and then its bytes, in one block: a block for each would hold on to as
// many of the heap's chunks of small blocks.
Bytes gSeenValues;
std::string gSeenLanguage;
AccessLevel gSeenAccess = {};
uint64_t gValuesNumber = 0;

bool ValuesAreAsSeen() {
    ByteReader seen{gSeenValues};
    for (const Bytes& value : gVariableCache) {
        const ByteView bytes = seen.Bytes(seen.U64());
        if (!seen.Ok() || !std::ranges::equal(bytes, value)) return false;
    }
    return seen.Remaining() == 0;
}

// The values are compared as a whole: they are few, and they are written in many places, some outside setup. The
// access level decides what the user may change.
uint64_t ValuesNumber() {
    if (ValuesAreAsSeen() && gSeenLanguage == gCurrentLanguageCode && gSeenAccess == gAccessLevel) return gValuesNumber;
    ByteWriter seen;
    for (const Bytes& value : gVariableCache) seen.U64(value.size()).Append(value);
    gSeenValues = seen.Take();
    gSeenLanguage = gCurrentLanguageCode;
    gSeenAccess = gAccessLevel;
    return ++gValuesNumber;
}

// Whether what the node shows follows from the forms, the values and the strings alone, with its widget bound.
bool ShowsFormState(const PageNode& node) {
    if (node.dirty != DirtyLevel::None || IsWindowedRowList(node)) return false;
    const WidgetBinding& model = node.model;
    // Questions that their forms have refreshed, whose expressions read more than values, or whose options are a list
    // that setup makes anew as it changes, such as the boot options.
    constexpr uint32_t kReadAgain =
        ControlFlag::kRefreshMask | ControlFlag::kRefreshEvent | ControlFlag::kMapExpressions;
    const ControlRecord* control = model.control;
    if (model.refreshInterval != 0 || (control && ((control->flags & kReadAgain) || control->sharedOptions)))
        return false;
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
