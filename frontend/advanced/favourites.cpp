#include "frontend/advanced/favourites.h"

#include <algorithm>
#include <utility>

#include "engine/forms/conditions.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/pages/page_template.h"
#include "uefi/base/variable.h"

namespace {

constexpr EFI_GUID kFavouritesGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
constexpr VariableId kStoredList{u"MyFav", kFavouritesGuid};
constexpr VariableId kAllDeleted{u"CheckFavDelAll", kFavouritesGuid};

// Stored in this layout, back to back.
struct Favourite {
    uint16_t key;
    uint16_t subKey;
    uint16_t formId;

    bool operator==(const Favourite&) const = default;
};
static_assert(sizeof(Favourite) == 6);

// A setting of the board's forms, by the token of its prompt.
struct DefaultFavourite {
    uint16_t prompt;
    uint16_t formId;

    bool operator==(const DefaultFavourite&) const = default;
};

constexpr DefaultFavourite kDefaults[] = {
    {0x797, 10009}, {0x7C1, 10009}, {0x70F, 10009}, {0x713, 10009}, {0x712, 10009}, {0x716, 10009},
    {0x719, 10009}, {0x772, 10009}, {0x0C3, 10038}, {0x1F3, 10010}, {0xB06, 10010}, {0x027, 10015},
    {0x8E2, 10015}, {0x025, 10082}, {0x6CE, 10082}, {0x4A4, 10015},
};

// Read at the first visit and kept until the next reset, so that edits outlive a visit that saves nothing.
std::optional<std::vector<Favourite>> gFavourites;
bool gFavouritesChanged = false;
// Rows built while the page was made ready ahead of its first visit, which must open on the list itself.
bool gFavouriteRowsUnseen = false;

std::vector<Favourite>& Favourites() {
    if (!gFavourites) gFavourites = ElementsOf<Favourite>(ReadVariable(kStoredList).value_or(Bytes{}));
    return *gFavourites;
}

Favourite EntryFor(const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    return {control.key, control.subKey, page ? page->formId : uint16_t{0}};
}

bool HasOwnRow(const ControlRecord& control) { return HasRow(control) && !IsListValued(control); }

ControlRecord* FindControl(const Favourite& entry) {
    const PageRecord* page = FindPageByKey(entry.formId);
    if (!page) return nullptr;
    for (ControlRecord* control : page->controls) {
        if (control->key == entry.key && control->subKey == entry.subKey && HasOwnRow(*control)) return control;
    }
    return nullptr;
}

bool Append(const ControlRecord& control) {
    const Favourite entry = EntryFor(control);
    if (std::ranges::count(Favourites(), entry) > 0) return false;
    Favourites().push_back(entry);
    gFavouritesChanged = true;
    return true;
}

void AppendDefaults() {
    for (const PageRecord& page : gPageList) {
        if (!IsPageOffered(page)) continue;
        for (const ControlRecord* control : page.controls) {
            const DefaultFavourite candidate{GetPromptToken(control->ifr), page.formId};
            if (std::ranges::count(kDefaults, candidate) > 0 && HasOwnRow(*control)) Append(*control);
        }
    }
}

void StoreAllDeleted(bool deleted) { WriteFirmwareOnlyVariableAs(kAllDeleted, uint8_t{deleted}, kFirmwareVariable); }

void BuildFavouriteRows(PageNode& page) {
    if (PageNode* old = FindPageBody(page)) FreeNode(*old);
    PageNode& body = AppendRowList(page);
    for (ControlRecord* control : FavouriteControls()) AppendControlRow(body, *control);
    ApplyRowStyles(page);
    page.RaiseDirty(DirtyLevel::Widgets);
}

}  // namespace

void BuildFavouritesList() {
    if (ReadFirmwareOnlyVariableAs<uint8_t>(kAllDeleted).value_or(0) == 0 && !VariableExists(kStoredList))
        AppendDefaults();
}

void LoadFavourites() {
    BuildTreeMap();
    gFavouritesChanged = true;
}

EFI_STATUS SaveFavourites() {
    return gFavourites ? WriteVariable(kStoredList, kStoredVariable, BytesOfElements(*gFavourites)) : EFI_SUCCESS;
}

std::vector<ControlRecord*> FavouriteControls() {
    std::vector<ControlRecord*> controls;
    for (const Favourite& entry : Favourites()) {
        if (ControlRecord* control = FindControl(entry)) controls.push_back(control);
    }
    return controls;
}

bool AddFavourite(const ControlRecord& control) {
    if (!Append(control)) return false;
    StoreAllDeleted(false);
    return true;
}

bool RemoveFavourite(const ControlRecord& control) {
    if (std::erase(Favourites(), EntryFor(control)) == 0) return false;
    gFavouritesChanged = true;
    return true;
}

void DeleteAllFavourites() {
    StoreAllDeleted(true);
    for (const ControlRecord* control : FavouriteControls()) RemoveFavourite(*control);
}

void RecoverDefaultFavourites() {
    DeleteAllFavourites();
    AppendDefaults();
    StoreAllDeleted(false);
}

void BuildChangedFavouriteRows(PageNode& page) {
    if (!std::exchange(gFavouritesChanged, false)) return;
    BuildFavouriteRows(page);
    gFavouriteRowsUnseen = true;
}

void OpenFavouritesTab(WidgetBinding& tab) {
    gTreeNavigation = true;
    gTreeBackStep = TreeStep::Stay;
    if (PageNode* page = FindTabNode(tab.pageNumber)) {
        BuildChangedFavouriteRows(*page);
        if (std::exchange(gFavouriteRowsUnseen, false)) tab.payload.tab.pageToOpen = tab.pageNumber;
    }
    if (tab.payload.tab.pageToOpen == tab.pageNumber) gTreeBackDepth = 0;
    OpenTab(tab);
}
