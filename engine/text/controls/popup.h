// A window in the middle of the text screen, with a title.
#pragma once

#include <string>

#include "engine/text/controls/control_object.h"

class PopupControl : public ControlObject {
public:
    enum class Layout {
        Plain,   ///< The title stands in the top border, and the window casts a shadow.
        Framed,  ///< The title has a box of its own above the window, and the footer one below.
    };

    /// In the pop-up colours.
    explicit PopupControl(Layout layout) : layout_(layout) { UsePopupColors(); }
    /// Restores the screen if it was saved.
    ~PopupControl() override;

    /// Centres the window first, and shrinks it when the screen is too small.
    EFI_STATUS Draw() override;

    void SetTitle(std::u16string title) { title_ = std::move(title); }
    /// Keeps what the screen shows now, unless that was done before.
    void SaveScreen();

protected:
    /// Columns left free by a window that had to be made narrower.
    static constexpr int kScreenMargin = 10;
    /// What a border and a blank on either side take.
    static constexpr int kTextMargins = 4;

    void Center();
    virtual void DrawTitle(int row) const { DrawCaption(row, title_); }
    /// Centred between two blanks, and cut to the window.
    void DrawCaption(int row, std::u16string_view text) const;

    std::u16string title_;
    std::u16string footer_;
    SavedTextScreen savedScreen_;

private:
    void UsePopupColors();
    int RowsAbove() const;
    int RowsBelow() const;
    void DrawFramed() const;

    Layout layout_;
};
