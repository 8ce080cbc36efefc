#include "frontend/tools/list_popup.h"

#include "frontend/pages/page_template.h"
#include "frontend/theme/styles.h"

namespace {

using namespace theme;
enum class Part { Root, Dimmer, Band, Column, Title, Rule, List, Cancel };

constexpr int kColumnWidth = 512;

constexpr StyleGroup kStyles[] = {
    {Part::Root, {kFullScreen}},
    {Part::Dimmer, {kDimmer}},
    {Part::Band, {kDialogBand}},
    {Part::Column, {Box(256, 243, kColumnWidth, 285), {Attr::GapY, 3}}},
    {Part::Title, {kTitleText, {Attr::Width, kColumnWidth}}},
    {Part::Rule, {Size(kColumnWidth, 10), {Attr::Foreground, kRule}}},
    {Part::List, {kListBox, Size(kColumnWidth, 230)}},
    {Part::Cancel, {kDialogButton, At(638, 534)}},
};

}  // namespace

void BuildListPopup(PageNode*& popup, Str title, std::vector<std::u16string> entries, NodeHandler onList,
                    NodeHandler onCancel, NodeHandler onEscape) {
    const ModelCode root = onEscape ? ModelCode::CancelPopup : ModelCode::Popup;
    const ModelCode list = onEscape ? ModelCode::CancelList : ModelCode::List;
    // clang-format off
    const PageTemplateRow rows[] = {
        {.id = Part::Root, .kind = WidgetKind::ScrollPage, .style = Part::Root, .handler = onEscape, .model = root},
        {.parent = Part::Root, .kind = WidgetKind::StateImage, .style = Part::Dimmer},
        {.parent = Part::Root, .kind = WidgetKind::StateImage, .style = Part::Band},
        {.id = Part::Column, .parent = Part::Root, .kind = WidgetKind::SetupRow, .style = Part::Column},
        {.parent = Part::Column, .kind = WidgetKind::TextItem, .style = Part::Title, .text = title},
        {.parent = Part::Column, .kind = WidgetKind::Separator, .style = Part::Rule},
        {.id = Part::List, .parent = Part::Column, .kind = WidgetKind::ListBox, .style = Part::List,
         .handler = onList, .model = list},
        {.parent = Part::Root, .kind = WidgetKind::Button, .style = Part::Cancel, .text = Str::Cancel,
         .handler = onCancel},
    };
    // clang-format on
    BuildPage(popup, rows, kStyles);
    FindNodeById(popup, Part::List)->model.payload.list.texts = std::move(entries);
}
