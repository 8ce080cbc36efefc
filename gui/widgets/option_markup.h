// The markups with which any driver's option texts ask for colours, or turn a combo box into a status display.
#pragma once

#include <optional>
#include <string_view>

#include "gui/raster/color.h"
#include "gui/widgets/widget_types.h"

// "[:C 05 FFFFFFFF FF003300]Hello": the length of the text and two colours, in hexadecimal.
struct ColourMarkup {
    std::u16string_view text;
    raster::Color foreground;
    raster::Color background;
};
std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view option);

// "[:Y 05 R    ]Hello" as the third of three options, which no list then offers. "N" for "Y" only hides that option.
struct DisplayMarkup {
    bool showsStatus;
    std::u16string_view text;
    raster::Color color;
};
std::optional<DisplayMarkup> ParseDisplayMarkup(const OptionTexts& options);

// Reads what a closed combo box needs of its entries: the chosen one, and the one that may hold a display markup.
void ReadShownEntries(OptionTexts& options, size_t chosen);
