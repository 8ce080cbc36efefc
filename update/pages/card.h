// The updater's dialogs: one card at a time over a quiet backdrop.
#pragma once

#include "frontend/pages/page_template.h"
#include "update/pages/styles.h"

/// A row on the card. Its style is its id too.
constexpr PageTemplateRow CardRow(WidgetKind kind, CardStyle style, Str text = {}, NodeHandler handler = {}) {
    return {.id = style, .parent = CardStyle::Root, .kind = kind, .style = style, .text = text, .handler = handler};
}

constexpr PageTemplateRow CardField(CardStyle style, ModelCode model, uint32_t number = 0) {
    PageTemplateRow row = CardRow(WidgetKind::EditBox, style);
    row.model = model;
    row.number = number;
    return row;
}

/// Replaces the card with a new one, which is not shown yet.
void BuildCard(Str title, Str prompt, PageTemplate rows);
PageNode& CardNode(CardStyle id);
void ShowCard(CardStyle focus);

/// A choice among tiles. The first press of a tile marks it, and a second one, or Next, takes it.
struct Tile {
    CardStyle style;
    Str text;
    void (*take)();
};
void ShowChoice(Str title, Str prompt, std::span<const Tile> tiles, bool canCancel);
