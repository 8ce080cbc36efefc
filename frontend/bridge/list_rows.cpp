// Controls that stand for a list, such as the boot priorities or the drivers' pages, get a row for each element.
#include <algorithm>

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/boot/security/drive_security.h"
#include "engine/driver_health.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/options.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/advanced/tabs.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/pages/page_template.h"
#include "uefi/protocol/legacy_bios.h"

namespace {

constexpr uint16_t kListExpandingQuestion = 0xFFFE;

constexpr std::u16string_view kLanguageListVariable = u"PlatformLangCodes";

#pragma pack(push, 1)
struct LinkTableEntry {
    EFI_HII_HANDLE handle;
    uint16_t prompt;
    uint16_t help;
};
#pragma pack(pop)
static_assert(sizeof(LinkTableEntry) == 12);

// What an element's row shows in place of the control's own prompt and help. Keeping these out of the string packages
// saves a new token each time that a page is shown.
struct ElementTexts {
    NodePayload prompt;
    std::optional<std::u16string> help;
};

uint16_t gDriverPageParent = 0;

uint16_t CountElements(uint32_t variable) {
    if (variable == VariableIndex::kLinkTable) RefreshCacheEntry(variable);
    if (gVariableList[variable].Name() == kLanguageListVariable) return 1;
    return static_cast<uint16_t>(ReadVariableNumber(variable, 0, sizeof(uint16_t)).value_or(0));
}

bool CountsBootOptions(uint32_t variable) {
    return variable == VariableIndex::kBootManager || variable == VariableIndex::kBootNowCount;
}

bool IsHiddenOption(const ControlRecord& control, uint32_t countVariable, size_t element) {
    const bool drivers = countVariable == VariableIndex::kDriverManager;
    if (!drivers && !CountsBootOptions(countVariable)) return false;
    if (IsDeleteOptionQuestion(control) || control.variableIndex == VariableIndex::kAddBootOption ||
        control.variableIndex == VariableIndex::kAddDriverOption) {
        return false;
    }
    const OptionTable& table = drivers ? gDriverOptions : gBootOptions;
    return element < table.size() && table[element].IsHidden();
}

void FillElementOptions(ControlRecord& copy, SpecialKind kind, uint16_t position, size_t element) {
    SetStorageOffset(copy, position * sizeof(uint16_t));
    switch (kind) {
        case SpecialKind::BootOptions: return BuildBootPriorityOneOf(copy, element);
        case SpecialKind::DriverOptions: return BuildDriverPriorityOneOf(copy, element);
        case SpecialKind::LegacyGroups: return BuildLegacyGroupOneOf(copy, element);
        case SpecialKind::Languages: return gLanguages.empty() ? void() : BuildLanguageOneOf(copy);
        default: return;
    }
}

Str LegacyGroupTitle(size_t index) {
    const auto found = std::ranges::find_if(gBootOptions, [&](const BootOptionRecord& option) {
        return !option.IsHidden() && option.IsLegacy() && index-- == 0;
    });
    if (found == gBootOptions.end()) return {};
    switch (BbsDeviceType{*found->BbsType()}) {
        case BbsDeviceType::Floppy: return Str::FloppyPriorities;
        case BbsDeviceType::HardDisk:
            return found->description == u"USB" ? Str::UsbPriorities : Str::HardDrivePriorities;
        case BbsDeviceType::CdRom: return Str::CdRomPriorities;
        case BbsDeviceType::Pcmcia: return Str::PcmciaPriorities;
        case BbsDeviceType::Usb: return Str::UsbPriorities;
        case BbsDeviceType::EmbeddedNetwork: return Str::NetworkPriorities;
        case BbsDeviceType::Bev: return Str::BevPriorities;
        default: return Str::UnknownPriorities;
    }
}

ElementTexts LinkTableTexts(ControlRecord& link, size_t index) {
    const Bytes table = CopyCacheEntry(VariableIndex::kLinkTable);
    const auto entry = ReadAt<LinkTableEntry>(table, sizeof(uint16_t) + index * sizeof(LinkTableEntry));
    if (!entry || index >= ReadAt<uint16_t>(table)) return {};
    link.hiiHandle = entry->handle;
    SetPromptToken(link, entry->prompt);
    SetHelpToken(link, entry->help);
    return {};
}

ElementTexts LinkToDriverPage(ControlRecord& link, size_t index) {
    gDriverPageParent = link.page;
    const auto page = std::ranges::find_if(gPageList, [&](const PageRecord& candidate) {
        return candidate.flags & PageFlag::kDriverPage && candidate.IsLive() && index-- == 0;
    });
    if (page == gPageList.end()) return {};
    link.destinationPage = page->number;
    page->parent = gDriverPageParent;

    ElementTexts texts{.prompt = {.text = HiiText(page->hiiHandle, page->title)}, .help = {}};
    const auto formSet = GetFormSetTitleTokens(page->hiiHandle);
    if (formSet && formSet->help != 0) texts.help = GetHiiString(page->hiiHandle, formSet->help);
    return texts;
}

ElementTexts SetDynamicItemText(ControlRecord& link, SpecialKind kind, size_t index) {
    const auto prompt = [](std::optional<std::u16string> text) {
        return ElementTexts{.prompt = {.text = std::move(text)}, .help = {}};
    };
    switch (kind) {
        case SpecialKind::BootOptions: return prompt(GetBootNowEntryName(index));
        case SpecialKind::LinkTable: return LinkTableTexts(link, index);
        case SpecialKind::LegacyGroups: return {.prompt = {.textId = LegacyGroupTitle(index)}, .help = {}};
        case SpecialKind::SecuredDrives: {
            const uint16_t token = UpdateDriveSecurityVariable(index);
            return token == 0 ? ElementTexts{} : prompt(GetHiiString(gEngineHiiHandle, token));
        }
        case SpecialKind::DriverPages: return LinkToDriverPage(link, index);
        case SpecialKind::DriverHealth: return prompt(BuildDriverHealthList(index));
        case SpecialKind::ControllerHealth: return prompt(BuildControllerHealthList(index));
        default: return {};
    }
}

void AppendElementRow(PageNode& body, std::shared_ptr<ControlRecord> copy, ElementTexts texts) {
    PageNode& row = AppendControlRow(body, *copy);
    row.ownedControl = std::move(copy);
    row.model.payload.text = std::move(texts.help);
    if (PageNode* prompt = FindNodeByCode(&row, ModelCode::Prompt)) prompt->model.payload = std::move(texts.prompt);
}

bool IsControlRow(const PageNode& node) { return node.model.code == ModelCode::Row && node.model.control; }

std::vector<PageNode*> ControlRows(const PageNode& body, bool ofElements) {
    std::vector<PageNode*> rows;
    for (const auto& child : body.children) {
        if (IsControlRow(*child) && (child->ownedControl != nullptr) == ofElements) rows.push_back(child.get());
    }
    return rows;
}

// Points the rows at the page's new control records. False, with nothing changed, when they no longer fit.
bool RebindRows(const PageNode& body, const PageRecord& record) {
    const std::vector<PageNode*> rows = ControlRows(body, false);
    std::vector<ControlRecord*> controls = record.controls;
    std::erase_if(controls, [](const ControlRecord* control) { return !HasRow(*control) || IsListValued(*control); });
    const auto fits = [](const PageNode* row, const ControlRecord* control) {
        return row->model.control->type == control->type && row->model.control->storageWidth == control->storageWidth;
    };
    if (!std::ranges::equal(rows, controls, fits)) return false;

    for (size_t i = 0; i < rows.size(); ++i) {
        ForEachNode(*rows[i], [&](PageNode& node) {
            if (node.model.control) node.model.control = controls[i];
        });
    }
    return true;
}

void RebuildRows(PageNode& page, PageNode& body, const PageRecord& record) {
    for (PageNode* row : ControlRows(body, false)) FreeNode(*row);
    for (ControlRecord* control : record.controls) {
        if (HasRow(*control) && !IsListValued(*control)) AppendControlRow(body, *control);
    }
    ApplyRowStyles(body);
    page.dirty = DirtyLevel::Widgets;
}

}  // namespace

uint16_t DriverPageParent() { return gDriverPageParent; }

void ForgetDriverPageParent() { gDriverPageParent = 0; }

bool HasRow(const ControlRecord& control) {
    return control.ifr && !control.IsCheck() && control.type != ControlType::Rule && control.type != ControlType::None;
}

void ExpandDynamicControl(PageNode& body, ControlRecord& control) {
    const auto special = FindSpecialCondition(control);
    if (!special || !control.ifr) return;
    const SpecialKind kind = special->record->kind;
    const uint32_t variable = special->variableIndex;
    if (special->record->flags & SpecialFlag::kNotifiesDriver) {
        NotifyDriverChanged(control.hiiHandle, kListExpandingQuestion, special->record);
    }

    const bool isOneOf = control.ifr.Is(IfrOpcode::OneOf);
    const bool isOrder = variable == VariableIndex::kBootManager || variable == VariableIndex::kDriverManager;
    const bool listsBootEntries = !isOneOf && CountsBootOptions(variable);
    const uint16_t count = CountElements(variable);
    uint16_t shown = 0;
    for (uint16_t element = 0; element < count; ++element) {
        // Boot-now entries are numbered in boot order, so the option table cannot say which of them are hidden.
        if (listsBootEntries ? IsBootNowEntryDisabled(element) || !GetBootNowEntryName(element)
                             : IsHiddenOption(control, variable, element)) {
            continue;
        }
        const uint16_t position = isOneOf && isOrder ? shown : element;
        ++shown;

        auto copy = std::make_shared<ControlRecord>(control);
        SetSpecialValue(*copy, position);
        ElementTexts texts;
        if (isOneOf) {
            texts.prompt.number = shown;
            FillElementOptions(*copy, kind, position, element);
        } else if (control.type == ControlType::PageLink) {
            texts = SetDynamicItemText(*copy, kind, position);
        }
        AppendElementRow(body, std::move(copy), std::move(texts));
    }
    gVariableEdited = false;
}

bool SyncDynamicRows(PageNode& page) {
    PageNode* body = FindPageBody(page);
    if (!body || !page.model.page) return false;
    const std::vector<ControlRecord*> controls = page.model.page->controls;
    if (std::ranges::none_of(controls, [](const ControlRecord* control) { return IsListValued(*control); }))
        return false;

    for (PageNode* row : ControlRows(*body, true)) FreeNode(*row);
    auto& rows = body->children;
    size_t position = std::ranges::find_if(rows, [](const auto& row) { return IsControlRow(*row); }) - rows.begin();
    for (ControlRecord* control : controls) {
        if (IsListValued(*control)) {
            const size_t oldCount = rows.size();
            ExpandDynamicControl(*body, *control);
            std::rotate(rows.begin() + position, rows.begin() + oldCount, rows.end());
            position += rows.size() - oldCount;
        } else if (position < rows.size() && rows[position]->model.control == control) {
            ++position;
        }
    }
    ApplyRowStyles(*body);
    page.dirty = DirtyLevel::Widgets;
    return true;
}

void RebindFormsetPages() {
    for (PageRecord& record : gPageList) {
        PageNode* page = record.IsLive() ? FindTabNode(record.number) : nullptr;
        if (!page || page->model.formId != record.formId || &record == FindPageByKey(kFavouritesFormId)) continue;
        PageNode* body = FindPageBody(*page);
        if (!body) continue;
        if (!RebindRows(*body, record)) RebuildRows(*page, *body, record);
    }
}
