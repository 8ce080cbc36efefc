// Draws text, rectangles and windows into the active screen image. The caller marks the rows dirty and flushes.
#pragma once

#include <string_view>

#include "uefi/types.h"

/// As an attribute: the cells keep the colours that they have.
constexpr uint8_t kKeepAttribute = 0;

/// The cells that a border takes of a box's width, and of its height.
constexpr int kBorders = 2;
/// Stands for each character of a password.
constexpr char16_t kPasswordMask = u'*';

enum class TextAlignment : uint8_t { Center = 0, Left = 1, Right = 2 };

/// Understands colour escapes. Text that passes the end of the row goes on in the next one.
void DrawText(int column, int row, std::u16string_view text, uint8_t attribute);
void DrawGlyph(int column, int row, char16_t glyph, uint8_t attribute);
void DrawTextAligned(int startColumn, int endColumn, int row, TextAlignment alignment, std::u16string_view text,
                     uint8_t attribute);
/// Wraps the text to the width.
void DrawMultilineText(int column, int row, int width, int maximumLines, std::u16string_view text, uint8_t attribute);

/// Never touches the last row or the last column of the screen.
void FillTextRect(int column, int row, int width, int height, uint8_t attribute);
void DrawBoxBorder(int column, int row, int width, int height);
void DrawTextWindow(int column, int row, int width, int height, uint8_t attribute, bool border, bool shadow);
/// A horizontal line that joins the two sides of a border.
void DrawBoxDivider(int column, int row, int width);

/// Blanks cells of one row; unlike FillTextRect it reaches the edges of the screen.
void DrawBlanks(int column, int row, int count, uint8_t attribute);
