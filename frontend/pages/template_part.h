// A short form of template row, for pages on which a part's style class also serves as its id.
#pragma once

#include "frontend/pages/page_template.h"

constexpr PageTemplateRow TemplatePart(NodeId parent, WidgetKind kind, NodeId style, Str text = {},
                                       NodeHandler handler = {}, ModelCode model = ModelCode::None) {
    return {
        .id = style, .parent = parent, .kind = kind, .style = style, .text = text, .handler = handler, .model = model};
}
