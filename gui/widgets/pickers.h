// The date and the time picker: a line of text that Enter turns into three spinner columns.
#pragma once

#include <array>
#include <string>

#include "gui/widgets/control.h"

class CButton;
class CPackingLayout;

// Its value, and what it commits, is an EFI_TIME. Its Cancel button commits no value.
class CPicker : public CControl {
public:
    static constexpr size_t kColumns = 3;
    using Numbers = std::array<int, kColumns>;

    bool IsOpen() const { return open_; }
    CTextLabel& GetLabel() const { return *valueLabel_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnHover(const PointerEvent&) override {}
    void OnLeave(const PointerEvent&) override {}
    void OnReleaseOutside(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnWidthChanged() override;

protected:
    struct Range {
        int lowest;
        int highest;
    };

    CPicker(CView* parent, raster::Color textColor);

    virtual Numbers ReadColumns(const EFI_TIME& time) const = 0;
    virtual void WriteColumns(const Numbers& numbers, EFI_TIME& time) const = 0;
    virtual Range RangeOf(size_t column, const Numbers& numbers) const = 0;
    virtual std::u16string_view LastColumnFormat() const = 0;

private:
    CButton* CreateButton(std::function<void()> action);
    void StyleButtons(const AttributeList& attributes);
    void StyleColumns(const AttributeList& attributes);
    void FitToValue();
    std::array<CView*, kColumns> ColumnViews() const;
    void Open();
    void Close();
    void Commit();
    void Cancel();
    void ShowColumn(size_t column);
    void FocusColumn(size_t column);
    void Spin(size_t column, int step);

    CTextLabel* const valueLabel_;
    CView* const popupView_;
    CPackingLayout* const layout_;
    std::array<CButton*, kColumns> upButtons_ = {};
    std::array<CTextLabel*, kColumns> columns_ = {};
    std::array<CButton*, kColumns> downButtons_ = {};
    CButton* setButton_ = nullptr;
    CButton* cancelButton_ = nullptr;
    Numbers numbers_ = {};
    size_t focusedColumn_ = 0;
    int closedHeight_ = 0;  // The least height of the line of text.
    bool open_ = false;
};

// Day, month and year. A day that a new month makes too large stays until it is stepped.
class CDatePicker final : public CPicker {
public:
    explicit CDatePicker(CView* parent) : CPicker{parent, raster::kWhite} {}

private:
    Numbers ReadColumns(const EFI_TIME& time) const override { return {time.Day, time.Month, time.Year}; }
    void WriteColumns(const Numbers& numbers, EFI_TIME& time) const override;
    Range RangeOf(size_t column, const Numbers& numbers) const override;
    std::u16string_view LastColumnFormat() const override { return u"%04d"; }
};

class CTimePicker final : public CPicker {
public:
    explicit CTimePicker(CView* parent);

private:
    Numbers ReadColumns(const EFI_TIME& time) const override { return {time.Hour, time.Minute, time.Second}; }
    void WriteColumns(const Numbers& numbers, EFI_TIME& time) const override;
    Range RangeOf(size_t column, const Numbers& numbers) const override;
    std::u16string_view LastColumnFormat() const override { return u"%02d"; }
};
