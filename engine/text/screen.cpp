/*
 * Owns the active image, the shadow of what the console shows, and the size by which both are
 * indexed. AllocateTextScreens must come before blanking, saving or restoring, as those use the
 * images without testing the pointers; SelectTextMode can also run without them. A change of size
 * moves no cells, which is why RepackTextScreen has to run while the old width is still set.
 */
#include "engine/text/screen.h"

#include <algorithm>

#include "engine/boot/post/graphics.h"
#include "engine/text/post_message_area.h"
#include "engine/text/text_layout.h"
#include "uefi/base/pool.h"

TextScreenBuffer* gActiveScreen = nullptr;
TextScreenBuffer* gShadowScreen = nullptr;
int gScreenColumns = kWideScreenColumns;
int gScreenRows = kWideScreenRows;

namespace {

void Blank(TextScreenBuffer& screen) {
    screen.attributes.fill(kBlankAttribute);
    screen.cells.fill(u' ');
}

// MaxMode, which no console accepts, when there is none.
size_t FindModeOfScreenSize(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
    size_t mode = 0;
    // Mode numbers can have gaps, so a mode that fails the query is skipped and does not end the
    // search.
    for (; mode < static_cast<size_t>(console.Mode->MaxMode); ++mode) {
        size_t columns = 0, rows = 0;
        if (EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows))) continue;
        if (columns == static_cast<size_t>(gScreenColumns) && rows == static_cast<size_t>(gScreenRows)) break;
    }
    return mode;
}

}  // namespace

void SetTextScreenSize(size_t columns, size_t rows) {
    if (columns == 0 || rows == 0) return;
    // Dividing avoids an overflow of columns * rows. 80 x 50 does not fit, as 3100 / 80 is 38, and
    // each side is then limited by itself, to 80 x 31.
    const bool fits = rows <= TextScreenBuffer::kCells / columns;
    gScreenColumns = static_cast<int>(fits ? columns : std::min<size_t>(columns, kWideScreenColumns));
    gScreenRows = static_cast<int>(fits ? rows : std::min<size_t>(rows, kWideScreenRows));
}

EFI_STATUS AllocateTextScreens() {
    FreeTextScreens();
    // Asks for both images at once, so that a failure leaves both pointers null and not just one.
    if (!CanAllocate(2 * sizeof(TextScreenBuffer))) return EFI_OUT_OF_RESOURCES;
    gShadowScreen = new TextScreenBuffer;
    gActiveScreen = new TextScreenBuffer;
    InitTextScreen();
    return EFI_SUCCESS;
}

void FreeTextScreens() {
    delete std::exchange(gActiveScreen, nullptr);
    delete std::exchange(gShadowScreen, nullptr);
}

void InitTextScreen() {
    gActiveScreen->signature = TextScreenBuffer::Signature::Active;
    Blank(*gActiveScreen);
}

void ClearTextScreen() {
    InitTextScreen();
    // The attribute is set first because the console clears with the current one. The shadow is
    // blanked only if the console was, or it would claim contents that were never sent.
    if (auto* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, kBlankAttribute);
        console->ClearScreen(console);
        Blank(*gShadowScreen);
    }
    MarkAllRowsDirty();
}

void ClearGraphicsScreen() {
    if (!gGraphicsOutput) return;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
    const ImageSize size = GetGopResolution();
    gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, size.width, size.height, 0);
}

void ForgetConsoleContents() {
    gShadowScreen->attributes.fill(0);
    gShadowScreen->cells.fill(0);
}

SavedTextScreen SaveTextScreen() {
    if (!CanAllocate(sizeof(TextScreenBuffer))) return nullptr;
    auto saved = std::make_unique<TextScreenBuffer>(*gActiveScreen);
    // The copy brings the active signature along; RestoreTextScreen accepts only this one.
    saved->signature = TextScreenBuffer::Signature::Saved;
    return saved;
}

void CopyToActiveScreen(const TextScreenBuffer& saved) {
    // Copies the fields one by one, so that the active image keeps its own signature.
    gActiveScreen->attributes = saved.attributes;
    gActiveScreen->cells = saved.cells;
    MarkAllRowsDirty();
}

void RestoreTextScreen(SavedTextScreen saved) {
    if (!saved || saved->signature != TextScreenBuffer::Signature::Saved) return;
    CopyToActiveScreen(*saved);
    // With the shadow zeroed, the flush does not rely on what the console shows now and sends the
    // restored rows whole.
    ForgetConsoleContents();
    FlushTextScreen();
}

EFI_STATUS SelectTextMode() {
    auto* console = gST->ConOut;
    if (!console) return EFI_NOT_READY;
    console->Reset(console, false);
    if (gShadowScreen) Blank(*gShadowScreen);
    // When no mode has the wanted size, the number passed is MaxMode; SetMode refuses it and the
    // fallback below takes over.
    if (!EFI_ERROR(console->SetMode(console, FindModeOfScreenSize(*console)))) return EFI_SUCCESS;
    SetTextScreenSize(kNarrowScreenColumns, kNarrowScreenRows);
    return console->SetMode(console, 0);
}

void RepackTextScreen(int columns) {
    if (columns >= gScreenColumns) return;
    const int rows = std::min(gPostArea.cursorRow, gScreenRows);
    auto& [signature, attributes, cells] = *gActiveScreen;
    // Row 0 is already in place. Going from 100 to 80 columns, cell 205 (row 2, column 5) moves to
    // 165; targets lie before their sources, so going upwards overwrites nothing that is still
    // needed.
    for (int row = 1; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            attributes[row * columns + column] = attributes[row * gScreenColumns + column];
            cells[row * columns + column] = cells[row * gScreenColumns + column];
        }
    }
    // Blanks the characters left behind the packed rows: cells 800 to 999 for ten rows in that
    // case.
    std::fill(cells.begin() + rows * columns, cells.begin() + rows * gScreenColumns, u' ');
}

void PutScreenChar(char16_t character, int cellIndex) {
    if (cellIndex < 0 || cellIndex >= TextScreenBuffer::kCells) return;
    gActiveScreen->cells[cellIndex] = character;
    gActiveScreen->attributes[cellIndex] = kHighlightAttribute;
}

// A zeroed cell counts as narrow without being measured.
bool IsWideGlyph(char16_t character) { return character != 0 && TextWidthInCells({&character, 1}) == 2; }
