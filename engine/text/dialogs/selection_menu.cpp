// The selection menu: a pop-up menu over a caller's items, which the items' callbacks may change while it is open.
#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/text/controls/popup_menu.h"
#include "engine/text/dialogs.h"

namespace {

// This token is the name of the language in every package, so as a label it stands for an item without one.
constexpr uint16_t kHiddenItemLabel = 1;

bool BehavesAlike(const MenuItem& a, const MenuItem& b) {
    return a.label == b.label && a.kind == b.kind && a.callback == b.callback && a.context == b.context &&
           SameBytes(BytesOf(a.hotKey), BytesOf(b.hotKey));
}

class SelectionMenu {
public:
    SelectionMenu(EFI_HII_HANDLE handle, uint16_t title, uint16_t legend, std::span<MenuItem> items)
        : setup_{handle ? handle : kEnginePackage, title, legend}, items_(items) {}

    EFI_STATUS Run(uint16_t& selected) {
        CopyItems();
        if (!SelectStartEntry(selected)) return EFI_UNSUPPORTED;
        for (ActionSource source; !result_;) {
            menu_.Draw();
            FlushTextScreen();
            if (source.NextAction() && source.action.Key()) HandleKey(source.action);
            selected = origins_[endingEntry_.value_or(menu_.Selected())];
        }
        return *result_;
    }

private:
    void CopyItems() {
        setup_.items.clear();
        origins_.clear();
        for (const bool shown : {true, false}) {
            for (size_t i = 0; i < items_.size(); ++i) {
                if (items_[i].label == kHiddenItemLabel) items_[i].kind = MenuItemKind::HotKeyOnly;
                if (IsShownInMenu(items_[i]) != shown) continue;
                setup_.items.push_back(items_[i]);
                origins_.push_back(static_cast<uint16_t>(i));
            }
        }
        title_ = HiiText(setup_.handle, setup_.title);
        menu_.SetItems(setup_);
    }

    bool SelectStartEntry(uint16_t item) {
        const auto& entries = menu_.Items();
        const bool usable = item < items_.size() && IsSelectable(items_[item]);
        const auto entry = usable ? std::ranges::find(origins_, item) - origins_.begin()
                                  : std::ranges::find_if(entries, IsSelectable) - entries.begin();
        menu_.Select(static_cast<int>(entry));
        return entry < std::ssize(entries);
    }

    void HandleKey(Action& action) {
        menu_.HandleAction(action);
        const auto report = menu_.TakeReport();
        if (report && report->chosen) Choose(*report->chosen);

        bool hasExitKeys = false;
        for (const MenuItem& item : menu_.Items()) {
            if (item.kind != MenuItemKind::ExitHotKey) continue;
            hasExitKeys = true;
            if (IsHotKeyOf(item, *action.Key())) result_ = EFI_ABORTED;
        }
        if (action.Code() == KeyActionCode::Escape && !hasExitKeys) result_ = EFI_ABORTED;
    }

    void Choose(int entry) {
        const MenuItem item = menu_.Items()[entry];
        if (!item.callback) {
            endingEntry_ = entry;
            result_ = EFI_SUCCESS;
            return;
        }
        auto index = static_cast<uint16_t>(entry);
        item.callback(item.context, &menu_, &index, nullptr);
        if (index != entry && index < menu_.Items().size()) menu_.Select(index);
        RefreshItems();
    }

    void RefreshItems() {
        const int selected = menu_.Selected();
        const auto isUnchanged = [this](const MenuItem& entry, uint16_t origin) {
            return BehavesAlike(entry, items_[origin]);
        };
        if (!std::ranges::equal(menu_.Items(), origins_, isUnchanged) ||
            title_ != HiiText(setup_.handle, setup_.title)) {
            CopyItems();
            menu_.Select(selected);
        }
        const MenuItem& highlighted = menu_.Items()[selected];
        if (IsSelectable(highlighted)) return;
        if (!IsShownInMenu(highlighted) && !highlighted.callback) {
            result_ = EFI_SUCCESS;
        } else {
            menu_.MoveSelection(false);
        }
    }

    MenuSetup setup_;
    std::span<MenuItem> items_;
    std::vector<uint16_t> origins_;  // For each entry of the menu, the caller's item.
    std::u16string title_;
    PopupMenuControl menu_{PopupMenuControl::Mode::Items};
    std::optional<int> endingEntry_;
    std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS TextSelectionMenu(EFI_HII_HANDLE handle, uint16_t title, uint16_t legend, MenuItem* items,
                             uint16_t itemCount, uint16_t* selected) {
    if (!items || !selected) return EFI_INVALID_PARAMETER;
    return SelectionMenu{handle, title, legend, {items, itemCount}}.Run(*selected);
}
