// What the dashboard's panels share: finding their nodes, and adding rows to the page.
#pragma once

#include "frontend/dashboard/brisk_page.h"
#include "frontend/dashboard/brisk_style.h"
#include "frontend/pages/page_template.h"

// The first node of a class. The page must be built.
inline PageNode& BriskNode(BriskStyle style) { return *FindNodeByClass(gBriskPage, style); }

inline PageNode& AppendBriskText(PageNode& parent, BriskStyle style, Str text = Str::NotAvailable) {
    return AppendNode(parent, {.kind = WidgetKind::TextItem, .style = style, .text = text});
}
