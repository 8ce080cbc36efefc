// The dialog that asks for one line of text.
#include <algorithm>

#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/page_template.h"
#include "gui/widgets/widget_host.h"
#include "uefi/base/text.h"
#include "uefi/vendor/key_action.h"

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Title, Prompt, Field };

// The field commits as it does for Enter, which ends the dialog.
void OnEditBoxOk(WidgetBinding& button) {
    FindNodeById(&button.node->Root(), Row::Field)->View()->OnKey(KeyActionCode::Select);
}

constexpr PageTemplateRow kEditBoxDialog[] = {
    {.id = Row::Root, .kind = ScrollPage, .style = Style::Root, .model = ModelCode::Popup},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::EditBand},
    {.parent = Row::Root, .kind = StateImage, .style = Style::EditSign},
    {.id = Row::Title, .parent = Row::Root, .kind = TextItem, .style = Style::EditTitle, .text = Str::EditBoxTitle},
    {.id = Row::Prompt, .parent = Row::Root, .kind = TextItem, .style = Style::EditPrompt, .text = Str::EditBoxPrompt},
    {.id = Row::Field,
     .parent = Row::Root,
     .kind = EditBox,
     .style = Style::EditField,
     .handler = EndDialog,
     .model = ModelCode::DialogEditBox},
    {.parent = Row::Root, .kind = Button, .style = Style::EditOk, .text = Str::Ok, .handler = OnEditBoxOk},
    {.parent = Row::Root, .kind = Button, .style = Style::EditCancel, .text = Str::Cancel, .handler = EndDialog},
};

}  // namespace

void ShowEditBoxDialog(EFI_HII_HANDLE handle, uint16_t title, uint16_t prompt, char16_t* buffer, size_t maximumLength) {
    if (!buffer) return;
    PageNode* dialog = nullptr;
    BuildPage(dialog, kEditBoxDialog, DialogStyles());
    if (handle) {
        FindNodeById(dialog, Row::Title)->model.payload.text = HiiText(handle, title);
        FindNodeById(dialog, Row::Prompt)->model.payload.text = HiiText(handle, prompt);
    }
    NodePayload& field = FindNodeById(dialog, Row::Field)->model.payload;
    const std::u16string before = Ucs2Field(ViewBytes(buffer, maximumLength * sizeof *buffer));
    field.text = before;
    field.number = static_cast<uint32_t>(std::min<size_t>(maximumLength, UINT16_MAX));

    RunDialog(dialog);

    if (field.text != before) buffer[field.text->copy(buffer, maximumLength)] = u'\0';
    FreeNodeTree(dialog);
}

uint64_t GetEditCommitFlags() { return static_cast<uint64_t>(gEditCommitFlags); }
