// The control of a one-of question: the chosen option's text, a button, and a list that drops down.
#pragma once

#include <string_view>

#include "gui/widgets/control.h"

class CButton;
class CListBox;

// Its value, and what it commits, is the index of an option.
class CComboBox final : public CControl {
public:
    explicit CComboBox(CView* parent);
    ~CComboBox() override;

    bool IsOpen() const { return open_; }
    CTextLabel& GetLabel() const { return *label_; }
    // The drop-down. Its rows are made only now, as most combo boxes of a page are never opened.
    CListBox& GetList();

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetItemClass(ItemClass itemClass) override;
    void SetData(WidgetData data) override;
    void SetValue(const WidgetValue& value) override;
    void SetVisualState(VisualState state) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnReleaseOutside(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusLost() override;
    void OnEvent(ViewEvent) override {}

private:
    void ApplyComboAttribute(const Attribute& attribute);
    void PlaceParts();
    // Gives the text to show, and the colours and frame that the markups ask for.
    std::u16string_view ApplyMarkups(const OptionTexts& options, size_t index);
    void SetDisplayMode(bool on);
    void OnButtonEvent(const WidgetEvent& event);
    void OnListEvent(WidgetEvent& event);
    void FillList();
    void Open();
    void Close();
    void ShowList(bool shown);
    int ListY() const;

    CTextLabel* const label_;
    CButton* const button_;
    CListBox* const list_;
    bool listFilled_ = false;
    LookStyles plainStyles_;  // As the attributes left them, before any markup.
    bool plainShadow_ = true;
    bool plainBorder_ = true;
    bool open_ = false;
    bool displayMode_ = false;
    bool keepOnScreen_ = true;
};
