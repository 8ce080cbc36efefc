// Controls that stand for a list, such as the boot priorities or the drivers' pages, get a row for each element.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/legacy_names.h"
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
#include "frontend/pages/row_window.h"
#include "uefi/base/device_path.h"
#include "uefi/base/format.h"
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

// The element's own record is made once, and its row takes it over.
struct Element {
    const ControlRecord* source;
    std::shared_ptr<ControlRecord> control;
    ElementTexts texts = {};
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

// A list with a row for each boot option, boot-now entry or driver option.
bool ListsOptions(const ControlRecord& control) {
    const auto special = FindSpecialCondition(control);
    return special &&
           (CountsBootOptions(special->variableIndex) || special->variableIndex == VariableIndex::kDriverManager);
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

// Something other than setup may have put a hidden option anywhere in an order. Its place keeps it but gets no row,
// so that each row edits the place of the option that it shows.
class ShownPlaces {
public:
    ShownPlaces(const ControlRecord& control, uint32_t countVariable)
        : order_{ElementsOf<uint16_t>(ReadVariableCached(control.variableIndex))} {
        // Once for all places, since each row asks for one.
        for (const BootOptionRecord& option :
             countVariable == VariableIndex::kDriverManager ? gDriverOptions : gBootOptions) {
            if (option.IsHidden()) hidden_.push_back(option.number);
        }
        std::ranges::sort(hidden_);
    }

    uint16_t Next() {
        while (next_ < order_.size() && std::ranges::binary_search(hidden_, order_[next_])) ++next_;
        return next_++;
    }

private:
    std::vector<uint16_t> order_;
    std::vector<uint16_t> hidden_;  // Numbers of hidden options.
    uint16_t next_ = 0;
};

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

// The pages of other drivers' form sets that a list links to, with their titles, read once for all rows of the list.
class DriverPageList {
public:
    size_t Count() { return Pages().size(); }
    PageRecord& Page(size_t index) { return *Pages()[index]; }

    // Form sets that share a title, such as those of two network cards, are told apart by their device.
    std::u16string Name(size_t index) {
        Pages();
        const std::u16string& title = titles_[index];
        const bool shared = std::ranges::count(titles_, title) > 1;
        const auto mac =
            shared ? DevicePath::Of(DriverHandleOf(pages_[index]->hiiHandle)).Find<MacAddressNode>() : std::nullopt;
        return mac ? Format(u"%s (%s)", title, MacName(*mac)) : title;
    }

private:
    const std::vector<PageRecord*>& Pages() {
        if (std::exchange(listed_, true)) return pages_;
        pages_ = ListDriverPages();
        for (const PageRecord* page : pages_) titles_.push_back(HiiText(page->hiiHandle, page->title));
        return pages_;
    }

    bool listed_ = false;
    std::vector<PageRecord*> pages_;
    std::vector<std::u16string> titles_;
};

ElementTexts LinkToDriverPage(ControlRecord& link, size_t index, DriverPageList& driverPages) {
    gDriverPageParent = link.page;
    if (index >= driverPages.Count()) return {};
    PageRecord& page = driverPages.Page(index);
    link.destinationPage = page.number;
    page.parent = gDriverPageParent;

    ElementTexts texts{.prompt = {.text = driverPages.Name(index)}, .help = {}};
    const auto formSet = GetFormSetTitleTokens(page.hiiHandle);
    if (formSet && formSet->help != 0) texts.help = GetHiiString(page.hiiHandle, formSet->help);
    return texts;
}

ElementTexts SetDynamicItemText(ControlRecord& link, SpecialKind kind, size_t index,
                                std::span<const BootNowTarget> bootEntries, DriverPageList& driverPages) {
    const auto prompt = [](std::optional<std::u16string> text) {
        return ElementTexts{.prompt = {.text = std::move(text)}, .help = {}};
    };
    switch (kind) {
        case SpecialKind::BootOptions:
            return prompt(index < bootEntries.size() ? BootNowEntryName(bootEntries[index]) : std::nullopt);
        case SpecialKind::LinkTable: return LinkTableTexts(link, index);
        case SpecialKind::LegacyGroups: return {.prompt = {.textId = LegacyGroupTitle(index)}, .help = {}};
        case SpecialKind::SecuredDrives: {
            const uint16_t token = UpdateDriveSecurityVariable(index);
            return token == 0 ? ElementTexts{} : prompt(GetHiiString(gEngineHiiHandle, token));
        }
        case SpecialKind::DriverPages: return LinkToDriverPage(link, index, driverPages);
        case SpecialKind::DriverHealth: return prompt(BuildDriverHealthList(index));
        case SpecialKind::ControllerHealth: return prompt(BuildControllerHealthList(index));
        default: return {};
    }
}

std::vector<Element> ExpandDynamicControl(const ControlRecord& control) {
    const auto special = FindSpecialCondition(control);
    if (!special || !control.ifr) return {};
    const SpecialKind kind = special->record->kind;
    const uint32_t variable = special->variableIndex;
    if (special->record->flags & SpecialFlag::kNotifiesDriver) {
        NotifyDriverChanged(control.hiiHandle, kListExpandingQuestion, special->record);
    }

    RenewPriorityLists();  // The rows below share one list, read anew for them.
    const bool isOneOf = control.ifr.Is(IfrOpcode::OneOf);
    const bool isOrder = variable == VariableIndex::kBootManager || variable == VariableIndex::kDriverManager;
    const bool listsBootEntries = !isOneOf && CountsBootOptions(variable);
    const uint16_t count = CountElements(variable);
    std::optional<ShownPlaces> places;
    if (isOneOf && isOrder) places.emplace(control, variable);
    const std::vector<BootNowTarget> bootEntries =
        listsBootEntries || kind == SpecialKind::BootOptions ? ListBootNowEntries() : std::vector<BootNowTarget>{};
    const auto isShownEntry = [&](size_t entry) {
        return entry < bootEntries.size() && !IsBootNowTargetDisabled(bootEntries[entry]) &&
               BootNowEntryName(bootEntries[entry]);
    };
    DriverPageList driverPages;
    std::vector<Element> elements;
    for (uint16_t element = 0; element < count; ++element) {
        // Boot-now entries are numbered in boot order, so the option table cannot say which of them are hidden.
        if (listsBootEntries ? !isShownEntry(element) : IsHiddenOption(control, variable, element)) continue;
        const uint16_t position = isOneOf && isOrder ? static_cast<uint16_t>(elements.size()) : element;

        auto& [source, record, texts] = elements.emplace_back(&control, std::make_shared<ControlRecord>(control));
        ControlRecord& copy = *record;
        SetSpecialValue(copy, position);
        if (isOneOf) {
            texts.prompt.number = static_cast<uint32_t>(elements.size());
            FillElementOptions(copy, kind, places ? places->Next() : position, element);
        } else if (control.type == ControlType::PageLink) {
            texts = SetDynamicItemText(copy, kind, position, bootEntries, driverPages);
        }
    }
    gVariableEdited = false;
    return elements;
}

void ShowElementTexts(PageNode& row, Element& element) {
    row.model.payload.text = std::move(element.texts.help);
    PageNode* prompt = FindNodeByCode(&row, ModelCode::Prompt);
    if (prompt) {
        prompt->model.payload = std::move(element.texts.prompt);
    } else if (row.heldPrompt) {
        NodePayload& shown = element.texts.prompt;
        *row.heldPrompt = {.textId = shown.textId, .text = std::move(shown.text), .number = shown.number};
    }
}

// An element's prompt shows only these of its payload.
std::unique_ptr<HeldPrompt> HoldPrompt(PageNode& row) {
    auto held = std::make_unique<HeldPrompt>();
    if (PageNode* prompt = FindNodeByCode(&row, ModelCode::Prompt)) {
        NodePayload& shown = prompt->model.payload;
        *held = {.textId = shown.textId, .text = std::move(shown.text), .number = shown.number};
    }
    return held;
}

void ShowElement(PageNode& row, Element& element) {
    *row.ownedControl = std::move(*element.control);
    ShowElementTexts(row, element);
}

// A row of a list too long to be made whole keeps only its own node from the start, styled and with its shape known, so
// that the nodes below it are made and freed one row at a time instead of for every row at once.
void AppendElementRow(PageNode& body, Element& element, bool windowed) {
    PageNode& row = AppendControlRow(body, *element.control);
    row.ownedControl = std::move(element.control);
    ShowElementTexts(row, element);
    if (!windowed) return;
    ApplyRowStyles(row);
    NoteRowShape(row);
    row.heldPrompt = HoldPrompt(row);
    row.children.clear();  // They never had widgets.
}

void AppendElementRows(PageNode& body, std::span<Element> elements) {
    const bool windowed = IsWindowedRowCount(elements.size());
    for (Element& element : elements) AppendElementRow(body, element, windowed);
}

bool FitsRow(const PageNode* row, const Element& element) {
    const ControlRecord& shown = *row->ownedControl;
    return shown.type == element.control->type && shown.questionId == element.control->questionId;
}

bool IsControlRow(const PageNode& node) { return node.model.code == ModelCode::Row && node.model.control; }

std::vector<PageNode*> ControlRows(const PageNode& body, bool ofElements) {
    std::vector<PageNode*> rows;
    for (const auto& child : body.children) {
        if (IsControlRow(*child) && (child->ownedControl != nullptr) == ofElements) rows.push_back(child.get());
    }
    return rows;
}

// Each element's row goes where its control stands among the page's others.
void InsertElementRows(PageNode& body, std::span<ControlRecord* const> controls, std::span<Element> elements) {
    auto& rows = body.children;
    size_t position = std::ranges::find_if(rows, [](const auto& row) { return IsControlRow(*row); }) - rows.begin();
    auto element = elements.begin();
    const bool windowed = IsWindowedRowCount(rows.size() + elements.size());
    for (const ControlRecord* control : controls) {
        if (position < rows.size() && rows[position]->model.control == control) ++position;
        for (; element != elements.end() && element->source == control; ++element) {
            AppendElementRow(body, *element, windowed);
            std::rotate(rows.begin() + position++, rows.end() - 1, rows.end());
        }
    }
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
    while (!body.children.empty() && IsControlRow(*body.children.back())) FreeNode(*body.children.back());
    AppendPageRows(body, record);
    ApplyRowStyles(body);
    page.dirty = DirtyLevel::Widgets;
}

}  // namespace

uint16_t DriverPageParent() { return gDriverPageParent; }

void ForgetDriverPageParent() { gDriverPageParent = 0; }

bool HasRow(const ControlRecord& control) {
    return control.ifr && !control.IsCheck() && control.type != ControlType::Rule && control.type != ControlType::None;
}

void AppendPageRows(PageNode& body, const PageRecord& page) {
    for (ControlRecord* control : page.controls) {
        if (IsListValued(*control)) {
            std::vector<Element> elements = ExpandDynamicControl(*control);
            AppendElementRows(body, elements);
        } else if (HasRow(*control)) {
            AppendControlRow(body, *control);
        }
    }
}

void AppendPageRowsButOptionLists(PageNode& body, const PageRecord& page) {
    for (ControlRecord* control : page.controls) {
        if (!IsListValued(*control)) {
            if (HasRow(*control)) AppendControlRow(body, *control);
        } else if (!ListsOptions(*control)) {
            std::vector<Element> elements = ExpandDynamicControl(*control);
            AppendElementRows(body, elements);
        }
    }
}

bool SyncDynamicRows(PageNode& page) {
    PageNode* body = FindPageBody(page);
    if (!body || !page.model.page) return false;
    const std::vector<ControlRecord*> controls = page.model.page->controls;
    std::vector<Element> elements;
    for (const ControlRecord* control : controls) {
        if (IsListValued(*control)) std::ranges::move(ExpandDynamicControl(*control), std::back_inserter(elements));
    }

    // Keeping the rows keeps the page's focus and scroll position too.
    const std::vector<PageNode*> rows = ControlRows(*body, true);
    if (std::ranges::equal(rows, elements, FitsRow)) {
        for (size_t i = 0; i < rows.size(); ++i) ShowElement(*rows[i], elements[i]);
        return false;
    }
    for (PageNode* row : rows) FreeNode(*row);
    InsertElementRows(*body, controls, elements);
    ApplyRowStyles(*body);
    // At the page's first showing the option lists' rows join the widgets that the others got while setup was idle:
    // the refresh makes them in their places (KeepRowsInReach). Rows that replace others take new widgets for all.
    if (!rows.empty() || !body->widget) page.dirty = DirtyLevel::Widgets;
    return true;
}

void LetElementPartsGo(PageNode& row) {
    if (!row.ownedControl || row.heldPrompt) return;
    row.heldPrompt = HoldPrompt(row);
    FreeChildNodes(row);
}

void MakeElementParts(PageNode& row) {
    if (!row.heldPrompt) return;
    AppendRowParts(row, *row.ownedControl);
    if (PageNode* prompt = FindNodeByCode(&row, ModelCode::Prompt)) {
        HeldPrompt& held = *row.heldPrompt;
        prompt->model.payload = {.textId = held.textId, .text = std::move(held.text), .number = held.number};
    }
    row.heldPrompt = nullptr;
    ApplyRowStyles(row);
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
