#include "gui/framework/style.h"

#include <algorithm>
#include <array>

float gXScale = 1;
float gYScale = 1;

namespace {

enum class Treatment : uint8_t { Whole, Byte, Word, ScaledX, ScaledY };

struct IdRange {
    uint16_t first;
    uint16_t last = first;
};

constexpr IdRange kScaledX[] = {{301},      {303},      {322}, {333, 334}, {350, 351},
                                {362, 365}, {403, 404}, {513}, {527},      {537}};
constexpr IdRange kScaledY[] = {{302}, {304}, {310}, {323}, {402}, {512}, {528}, {538}};
constexpr IdRange kBytes[] = {{312}, {328, 332}, {335},      {348, 349}, {352, 355}, {366},
                              {388}, {390, 395}, {398, 401}, {405, 406}, {408, 409}};
constexpr IdRange kWords[] = {{372, 373}, {375, 376}, {382, 386}, {549, 558}, {562, 564}, {582, 597}, {599, 605}};
constexpr IdRange kNumbers[] = {{305, 306}, {314, 317}, {336, 347}, {389}, {397}, {407}, {517, 518}, {1000, 1025}};
constexpr IdRange kPointers[] = {{356, 361}, {387}};
constexpr IdRange kGuids[] = {{309},      {313},      {324},      {326, 327}, {367, 368}, {370, 371},
                              {377, 379}, {381},      {501, 510}, {514, 516}, {519, 526}, {529, 536},
                              {539, 548}, {559, 561}, {565, 571}, {573, 581}};

// An id that none of these lists has is dropped.
constexpr std::pair<std::span<const IdRange>, Treatment> kTreatments[] = {
    {kScaledX, Treatment::ScaledX}, {kScaledY, Treatment::ScaledY}, {kNumbers, Treatment::Whole},
    {kBytes, Treatment::Byte},      {kWords, Treatment::Word},      {kGuids, Treatment::Whole},
    {kPointers, Treatment::Whole},
};

// The lists above, looked up by id: every attribute of every styled node passes through here.
constexpr uint16_t kTreatedIdEnd = 1026;
constexpr uint8_t kDropped = UINT8_MAX;
constexpr auto kTreatmentById = [] {
    std::array<uint8_t, kTreatedIdEnd> table{};
    table.fill(kDropped);
    for (const auto& [ranges, treatment] : kTreatments) {
        for (const IdRange& range : ranges) {
            for (uint16_t id = range.first; id <= range.last; ++id) {
                if (table[id] == kDropped) table[id] = static_cast<uint8_t>(treatment);
            }
        }
    }
    return table;
}();

std::optional<Treatment> TreatmentOf(Attr attribute) {
    const auto id = static_cast<uint16_t>(attribute);
    if (id >= kTreatedIdEnd || kTreatmentById[id] == kDropped) return std::nullopt;
    return static_cast<Treatment>(kTreatmentById[id]);
}

void AppendScaled(AttributeList& list, const Attribute& attribute) {
    const auto treatment = TreatmentOf(attribute.id);
    if (!treatment) return;
    switch (*treatment) {
        case Treatment::Whole: list.push_back(attribute); break;
        case Treatment::Byte: list.emplace_back(attribute.id, attribute.As<uint8_t>()); break;
        case Treatment::Word: list.emplace_back(attribute.id, attribute.As<uint16_t>()); break;
        case Treatment::ScaledX: list.emplace_back(attribute.id, ScaleX(attribute.Int())); break;
        case Treatment::ScaledY: list.emplace_back(attribute.id, ScaleY(attribute.Int())); break;
    }
}

}  // namespace

int ScaleX(int pixels) { return static_cast<int>(static_cast<float>(pixels) * gXScale); }
int ScaleY(int pixels) { return static_cast<int>(static_cast<float>(pixels) * gYScale); }

const Attribute* FindAttribute(const AttributeList& list, Attr id) {
    const auto last = std::find_if(list.rbegin(), list.rend(), [id](const Attribute& entry) { return entry.id == id; });
    return last == list.rend() ? nullptr : &*last;
}

void StyleRow::AppendTo(AttributeList& list) const {
    if (kind_ == Kind::Attribute) return AppendScaled(list, attribute_);
    if (kind_ == Kind::Shared) {
        for (const StyleRow& row : std::span{shared_.rows, shared_.count}) row.AppendTo(list);
        return;
    }
    if (geometry_.hasPosition) {
        AppendScaled(list, {Attr::X, geometry_.x});
        AppendScaled(list, {Attr::Y, geometry_.y});
    }
    if (geometry_.hasSize) {
        AppendScaled(list, {Attr::Width, geometry_.width});
        AppendScaled(list, {Attr::Height, geometry_.height});
    }
}

AttributeList BuildAttributeList(std::initializer_list<StyleRow> rows) {
    AttributeList list;
    list.reserve(rows.size());
    for (const StyleRow& row : rows) row.AppendTo(list);
    return list;
}

void StyleTable::Set(StyleClass styleClass, const Attribute& attribute) {
    std::erase_if(patches_, [&](const Patch& patch) {
        return patch.styleClass == styleClass && patch.attribute.id == attribute.id;
    });
    patches_.push_back({styleClass, attribute});
}

void StyleTable::Add(StyleClass styleClass, std::initializer_list<StyleRow> rows) {
    for (const StyleRow& row : rows) added_.emplace_back(styleClass, row);
}

std::optional<AttributeList> StyleTable::BuildAttributeList(StyleClass styleClass) const {
    std::optional<AttributeList> list;
    const auto group = std::ranges::find(groups_, styleClass, &StyleGroup::styleClass);
    if (group != groups_.end()) list = ::BuildAttributeList(group->rows);
    for (const auto& [addedClass, row] : added_) {
        if (addedClass == styleClass) row.AppendTo(list ? *list : list.emplace());
    }

    for (const Patch& patch : patches_) {
        if (patch.styleClass != styleClass) continue;
        if (!list) list.emplace();
        std::erase_if(*list, [&patch](const Attribute& entry) { return entry.id == patch.attribute.id; });
        AppendScaled(*list, patch.attribute);
    }
    return list;
}
