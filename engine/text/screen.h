// The off-screen character image that all text is drawn into, and its flush to the console.
#pragma once

#include <array>
#include <memory>

#include "uefi/protocol/simple_text_output.h"
#include "uefi/types.h"

constexpr int kWideScreenColumns = 100;
constexpr int kWideScreenRows = 31;
constexpr int kNarrowScreenColumns = 80;
constexpr int kNarrowScreenRows = 24;

constexpr uint8_t kBlankAttribute = EFI_LIGHTGRAY | EFI_BACKGROUND_BLACK;
constexpr uint8_t kHighlightAttribute = EFI_WHITE | EFI_BACKGROUND_BLACK;

/// Cell (x, y) has the index y * gScreenColumns + x. A wide glyph is stored in the first of its two cells.
struct TextScreenBuffer {
    static constexpr int kCells = kWideScreenColumns * kWideScreenRows;
    enum class Signature : uint32_t { None = 0, Active = 0x54434153 /* SACT */, Saved = 0x56415353 /* SSAV */ };

    Signature signature = Signature::None;
    std::array<uint8_t, kCells> attributes{};
    std::array<char16_t, kCells> cells{};
};
static_assert(sizeof(TextScreenBuffer) == 9304);

using SavedTextScreen = std::unique_ptr<TextScreenBuffer>;

/// What is drawn, and what the console shows at present. They exist from AllocateTextScreens on.
extern TextScreenBuffer* gActiveScreen;
extern TextScreenBuffer* gShadowScreen;

/// Changed only through SetTextScreenSize.
extern int gScreenColumns;
extern int gScreenRows;

/// A console with more cells than the image has is used up to 100 x 31.
void SetTextScreenSize(size_t columns, size_t rows);

EFI_STATUS AllocateTextScreens();
void FreeTextScreens();

/// Blanks the active image.
void InitTextScreen();
/// Blanks the image and the console.
void ClearTextScreen();
void ClearGraphicsScreen();
/// Zeroes the shadow, so that a flush sends every dirty row whole.
void ForgetConsoleContents();

/// Null when there is no memory.
SavedTextScreen SaveTextScreen();
/// Puts the copy back and shows it; ignores null.
void RestoreTextScreen(SavedTextScreen saved);

/// Puts the copy back for the next flush, and leaves it with the caller.
void CopyToActiveScreen(const TextScreenBuffer& saved);

/// Widens the range of rows that the next flush examines. Drawing never does that by itself.
void MarkRowsDirty(int first, int last);
void MarkAllRowsDirty();

/// Sends the console what differs from the shadow in the dirty rows.
void FlushTextScreen();
/// Sends every cell of the rows; needs no memory.
void FlushTextRowsByCell(int first, int last);

/// Sets the console mode of the screen's size, or falls back to 80 x 24 in mode 0.
EFI_STATUS SelectTextMode();
/// Lays the POST messages out for a narrower screen; the caller then sets the new size.
void RepackTextScreen(int columns);

/// Stores one white-on-black character.
void PutScreenChar(char16_t character, int cellIndex);
bool IsWideGlyph(char16_t character);
