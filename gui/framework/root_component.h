// The objects that every screen has: the page area, the tooltip and the pointer's cursor.
#pragma once

#include <string_view>

#include "gui/framework/component.h"

class CTextLabel;

enum class CursorShape : uint16_t { Arrow = 2560, Hand = 2561 };

class CTooltip final : public CComponent {
public:
    // It starts hidden.
    explicit CTooltip(CView* parent);

    // Fits the box around the text.
    void SetTooltipText(std::u16string_view text);
    CTextLabel* GetLabel() const { return label_; }

    void OnXChanged() override;
    void OnYChanged() override;
    void OnWidthChanged() override;

private:
    CTextLabel* const label_;
};

// Its view is the page area, under which pages are built.
class CRootComponent final : public CComponent {
public:
    CRootComponent(CView* screenView, int width, int height);

    CView* GetScreenView() const { return GetView()->GetParent(); }
    CTooltip* GetTooltip() const { return tooltip_; }
    CComponent* GetCursor() const { return cursor_; }
    int GetScreenWidth() const { return GetView()->GetWidth(); }
    int GetScreenHeight() const { return GetView()->GetHeight(); }

private:
    CTooltip* const tooltip_;
    CComponent* const cursor_;
};

CComponent* CreateCursorComponent(CView* parent);
void SetCursorShape(CursorShape shape);

// Makes the screen objects at the display's size, with the cursor in the middle, and hands them to the compositor and
// the window manager. A screen that was open waits on the window stack.
void OpenScreen();
// Frees the screen with every view on it, and returns to the one before.
void CloseScreen();

// Opens a screen if there is none.
CRootComponent& GetRootComponent();
