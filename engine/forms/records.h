// What setup shows, as records: a page for each form, a control for each statement, a variable for each storage.
#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/forms/ifr_op.h"

enum class ControlType : uint16_t {
    None = 0,
    PageLink = 1,
    Label = 2,
    Text = 3,
    Date = 4,
    Time = 5,
    OneOf = 6,
    Subtitle = 8,
    InconsistentIf = 9,
    Checkbox = 10,
    Numeric = 11,
    Password = 13,
    OrderedList = 15,
    String = 19,
    NoSubmitIf = 22,
    Action = 27,
    ResetButton = 28,
    Rule = 29,
    MenuLink = 30,
    CheckboxVariant = 31,
};

namespace ControlFlag {
constexpr uint32_t kVisible = 0x01;
constexpr uint32_t kAccessMask = 0x06;
constexpr uint32_t kResetRequired = 0x08;
constexpr uint32_t kReadOnly = 0x10;
constexpr uint32_t kInteractive = 0x20;
constexpr uint32_t kComputedDefault = 0x40;  // The default is an expression, or there is none.
constexpr uint32_t kRefreshMask = 0xFF00;
constexpr uint32_t kRefreshEvent = 0x10000;
constexpr uint32_t kMapExpressions = 0x20000;
}  // namespace ControlFlag

namespace PageFlag {
constexpr uint32_t kTopLevel = 0x01;  // The first page of a form set that the build did not know.
constexpr uint32_t kModal = 0x10;
constexpr uint32_t kDriverPage = 0x20;
constexpr uint32_t kStandardFormMap = 0x40;
}  // namespace PageFlag

namespace VariableFlag {
constexpr uint32_t kNeverWritten = 0x02;
constexpr uint32_t kCacheOnly = 0x04;
constexpr uint32_t kEfiVariable = 0x1000;
constexpr uint32_t kNameValue = 0x2000;
constexpr uint32_t kScratch = 0x80000000;  // Holds the value of one question that has no storage.
}  // namespace VariableFlag

constexpr uint16_t kNoPage = 0xFFFF;
constexpr uint16_t kStandardDefaultId = 0x00;
constexpr uint16_t kManufacturingDefaultId = 0x20;

struct DefaultEntry {
    uint16_t id = 0;
    Bytes value;
};

struct SharedOptions;

// A statement, question, check or rule. Copies are cheap and stay valid on their own: they share the IFR.
struct ControlRecord {
    EFI_HII_HANDLE hiiHandle = nullptr;  // nullptr once its page is removed.
    uint32_t variableIndex = 0;
    uint16_t questionId = 0;
    uint16_t devicePathToken = 0;
    uint16_t targetQuestionId = 0;
    ControlType type = ControlType::None;
    uint16_t page = 0;
    uint16_t destinationPage = kNoPage;
    uint32_t flags = 0;
    uint16_t prompt = 0;
    uint16_t help = 0;
    uint16_t subKey = 0;  // With the key, names the control among those of its page.
    uint16_t key = 0;
    uint16_t storageWidth = 0;

    IfrOp ifr;        // Absent for checks.
    IfrOp condition;  // The outermost condition around the control; for a check or a rule, what it evaluates.
    std::shared_ptr<const Bytes> ifrOwner;
    // The options of a row that offers the same list as others, such as every boot priority row, in place of any in
    // its IFR.
    std::shared_ptr<const SharedOptions> sharedOptions;

    Bytes standardDefault;  // Both defaults have the same size; empty when the control has none.
    Bytes manufacturingDefault;
    std::vector<DefaultEntry> defaultEntries;

    bool IsInteractive() const { return flags & ControlFlag::kInteractive; }
    bool IsReadOnly() const { return flags & ControlFlag::kReadOnly; }
    bool NeedsReset() const { return flags & ControlFlag::kResetRequired; }
    bool IsCheck() const { return type == ControlType::InconsistentIf || type == ControlType::NoSubmitIf; }
    // Five for each second between refreshes; 0 when the control is not refreshed.
    uint8_t RefreshCount() const { return static_cast<uint8_t>(flags >> 8); }
};

// The handle of a page whose form set has gone, until it is clear that the form set is not just being replaced.
inline const EFI_HII_HANDLE kRemovalPending = reinterpret_cast<EFI_HII_HANDLE>(uintptr_t{0xFFFF});

struct PageRecord {
    EFI_HII_HANDLE hiiHandle = nullptr;  // nullptr for the root page and for removed pages.
    uint16_t formSetIndex = 0;
    uint16_t formId = 0;
    uint16_t heading = 0;  // Takes the place of the title line in the text-mode browser. Only the blob gives one.
    uint16_t title = 0;
    uint16_t number = 0;
    uint16_t parent = 0;
    uint32_t flags = 0;
    std::vector<ControlRecord*> controls;  // In display order; valid until the engine data is freed.

    bool IsLive() const { return hiiHandle && hiiHandle != kRemovalPending; }
};

struct FormSetRecord {
    EFI_GUID guid = {};
    uint16_t formSetClass = 0;
    uint16_t subclass = 0;

    bool operator==(const FormSetRecord&) const = default;
};
static_assert(sizeof(FormSetRecord) == 20);

// Stored in the setup-data blob and handed to other drivers in this layout.
struct VariableRecord {
    EFI_GUID guid = {};
    char16_t name[40] = {};  // Always terminated.
    uint32_t attributes = 0;
    uint32_t varStoreId = 0;
    uint32_t flags = 0;
    uint16_t nameToken = 0;
    uint16_t scratchQuestionId = 0;
    EFI_HII_HANDLE hiiHandle = nullptr;
    uint16_t size = 0;
    uint8_t reserved[6] = {};

    std::u16string_view Name() const { return name; }
    void SetName(std::u16string_view text);
};
static_assert(sizeof(VariableRecord) == 128);

// The setup-data blob's tables until ParseAllFormSets has run, the merged ones from then on. Page 0 is the root page.
// A page keeps its address, also when its form set is replaced, until the engine data is freed.
extern std::deque<PageRecord> gPageList;
extern std::vector<VariableRecord> gVariableList;
extern std::vector<FormSetRecord> gFormSetList;

// nullptr when there is no such page, control or form set.
PageRecord* GetPageRecord(size_t page);
ControlRecord* GetPageControl(size_t page, size_t position);
size_t GetPageControlCount(size_t page);
const FormSetRecord* GetFormSet(const PageRecord& page);

PageRecord* FindPageByFormSet(const EFI_GUID& formSet, uint16_t formId);
PageRecord* FindPageByFormSetGuid(const EFI_GUID& formSet);
// The position of a question on its page.
std::optional<size_t> FindControlByQuestionId(size_t page, uint16_t questionId);

// The question on that page or, failing that, on another page of its form set.
const ControlRecord* FindQuestion(const PageRecord& page, uint16_t questionId);

std::optional<uint32_t> FindVariable(std::u16string_view name, const EFI_GUID& guid);
std::optional<uint32_t> FindVariableByVarStoreId(uint16_t varStoreId, EFI_HII_HANDLE handle);

// Where a question's value lies in its variable.
uint16_t GetStorageOffset(const ControlRecord& control);
// As GetStorageWidth, but 2 for a text and the container count for an ordered list.
uint16_t GetControlStorageWidth(const ControlRecord& control);
