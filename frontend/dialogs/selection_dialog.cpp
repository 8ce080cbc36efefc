#include "frontend/dialogs/selection_dialog.h"

#include "engine/hii_strings.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "gui/widgets/widget_host.h"

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Column, Title, Text, Area, List, Buttons };

// Only a row of the list chooses; both buttons just close.
constexpr PageTemplateRow kDialogPage[] = {
    {.id = Row::Root, .kind = ScrollPage, .style = Style::Root, .model = ModelCode::SelectionDialog},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::SelectionBand},
    {.id = Row::Column, .parent = Row::Root, .kind = SetupRow, .style = Style::SelectionColumn},
    {.id = Row::Title, .parent = Row::Column, .kind = TextItem, .style = Style::Heading, .text = Str::SelectFileSystem},
    {.id = Row::Text, .parent = Row::Column, .kind = TextItem, .style = Style::Explanation},
    {.parent = Row::Column, .kind = Separator, .style = Style::Rule},
    {.id = Row::Area, .parent = Row::Column, .kind = Page, .style = Style::SelectionArea},
    {.id = Row::List,
     .parent = Row::Area,
     .kind = ListBox,
     .style = Style::SelectionList,
     .model = ModelCode::SelectionList},
    {.id = Row::Buttons, .parent = Row::Area, .kind = Page, .style = Style::SelectionButtons},
    {.parent = Row::Buttons, .kind = Button, .style = Style::SelectionOk, .text = Str::Ok, .handler = EndDialog},
    {.parent = Row::Buttons,
     .kind = Button,
     .style = Style::SelectionCancel,
     .text = Str::Cancel,
     .handler = EndDialog},
};

std::optional<uint16_t> gSelection;

bool IsOffered(MenuItem& item) {
    if (item.kind == MenuItemKind::HotKeyOnly || item.kind == MenuItemKind::ExitHotKey) return false;
    if (item.label == kNotOfferedToken) item.kind = MenuItemKind::HotKeyOnly;
    return item.label != kNotOfferedToken;
}

std::optional<uint16_t> ShowEngineMessageBox(EFI_HII_HANDLE handle, uint16_t title, uint16_t text,
                                             std::vector<std::u16string> entries) {
    if (entries.empty()) {
        OpenConfirmBox(Str::Error, Str::NoValidFile, ConfirmAction::NothingToSelect);
        return std::nullopt;
    }
    PageNode* dialog = nullptr;
    BuildPage(dialog, kDialogPage, DialogStyles());
    if (title != kNoToken) FindNodeById(dialog, Row::Title)->model.payload.text = HiiText(handle, title);
    if (text != kNoToken) FindNodeById(dialog, Row::Text)->model.payload.text = HiiText(handle, text);
    FindNodeById(dialog, Row::List)->model.payload.list.texts = std::move(entries);
    RunDialog(dialog);
    FreeNodeTree(dialog);
    return std::exchange(gSelection, std::nullopt);
}

}  // namespace

bool TakeListChoice(uint16_t index) {
    if (!gShownPage || gShownPage->model.code != ModelCode::SelectionDialog) return false;
    gSelection = index;
    EndDialog();
    return true;
}

EFI_STATUS GuiSelectionMenu(EFI_HII_HANDLE handle, uint16_t title, uint16_t legend, MenuItem* items, uint16_t itemCount,
                            uint16_t* selected) {
    if (!items || !selected) return EFI_INVALID_PARAMETER;
    if (!handle) handle = gEngineHiiHandle;

    std::vector<uint16_t> positions;
    std::vector<std::u16string> entries;
    for (uint16_t position = 0; position < itemCount; ++position) {
        if (!IsOffered(items[position])) continue;
        positions.push_back(position);
        entries.push_back(HiiText(handle, items[position].label));
    }
    const auto choice = ShowEngineMessageBox(handle, title, legend, std::move(entries));
    *selected = choice ? positions[*choice] : 0;
    return choice ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
