// The list pop-up of the text screen: a selection bar over the options of a question or over a caller's menu items.
#pragma once

#include <optional>
#include <vector>

#include "engine/text/controls/popup.h"
#include "engine/text/drawing.h"
#include "uefi/vendor/post_services.h"

struct MenuSetup {
    EFI_HII_HANDLE handle = nullptr;  ///< The package of all the tokens.
    uint16_t title = 0;
    uint16_t legend = 0;
    /// Those that are shown come first.
    std::vector<MenuItem> items{};
};

bool IsShownInMenu(const MenuItem& item);
/// Whether the selection bar can rest on it.
bool IsSelectable(const MenuItem& item);
bool IsHotKeyOf(const MenuItem& item, const KeyRecord& key);

class PopupMenuControl : public PopupControl {
public:
    enum class Mode {
        Options,  ///< A plain window; the page keys work.
        Items,    ///< A framed window with a legend; hot keys work.
    };

    /// What the last key has asked for.
    struct Report {
        std::optional<int> chosen;  ///< Nothing for Esc.
    };

    explicit PopupMenuControl(Mode mode);

    /// Lays the menu out anew, with the bar on the first entry.
    void SetItems(MenuSetup setup);
    /// The same for labels that lie in another package than the title.
    void SetOptions(std::u16string_view title, EFI_HII_HANDLE handle, const std::vector<uint16_t>& labels);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;
    std::optional<Report> TakeReport() { return std::exchange(report_, std::nullopt); }

    const std::vector<MenuItem>& Items() const { return items_; }
    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index; }
    /// To the next selectable entry, round the ends.
    void MoveSelection(bool up);
    void SwapEntries(int first, int second) { std::swap(items_[first], items_[second]); }
    /// The screen row of the selection bar.
    int SelectedRow() const { return bounds_.row + 1 + selected_ - firstVisible_; }

private:
    int VisibleCount() const { return bounds_.height - kBorders; }
    bool Scrolls() const { return shownCount_ > VisibleCount(); }
    bool IsChoosable(int index) const;
    void LayOut();
    void BringSelectionIntoView();
    void DrawScrollBar() const;
    void DrawEntry(int index) const;
    void HandleHotKey(const KeyRecord& key);

    Mode mode_;
    EFI_HII_HANDLE handle_ = nullptr;
    std::vector<MenuItem> items_;
    int shownCount_ = 0;
    int selected_ = 0;
    int firstVisible_ = 0;
    std::optional<Report> report_;
};
