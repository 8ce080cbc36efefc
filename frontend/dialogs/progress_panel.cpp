#include "frontend/dialogs/progress_panel.h"

#include "engine/hii_strings.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/pointer.h"
#include "gui/framework/event_loop.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/system_table.h"

uint32_t gProgressValue = 0;

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Title, Text, Percent };

constexpr PageTemplateRow kProgressPanel[] = {
    {.id = Row::Root, .kind = Page, .style = Style::Root},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Band},
    {.parent = Row::Root, .kind = StateImage, .style = Style::ProgressSign},
    {.id = Row::Title, .parent = Row::Root, .kind = TextItem, .style = Style::ProgressTitle},
    {.id = Row::Text, .parent = Row::Root, .kind = TextItem, .style = Style::ProgressText},
    {.id = Row::Percent, .parent = Row::Root, .kind = TextItem, .style = Style::ProgressPercent},
    {.parent = Row::Root, .kind = Slider, .style = Style::ProgressBar, .model = ModelCode::ProgressBar},
};

PageNode* gProgressPanel = nullptr;

void ShowProgress(std::u16string_view title, std::u16string_view text, std::u16string percentLine, size_t percent) {
    if (!gProgressPanel) BuildPage(gProgressPanel, kProgressPanel, DialogStyles());
    gProgressPanel->selectable = false;
    FindNodeById(gProgressPanel, Row::Title)->model.payload.text = title;
    FindNodeById(gProgressPanel, Row::Text)->model.payload.text = text;
    FindNodeById(gProgressPanel, Row::Percent)->model.payload.text = std::move(percentLine);
    gProgressValue = static_cast<uint32_t>(percent);
    UpdateNodeTexts(*gProgressPanel);
    ShowPage(gProgressPanel);
    RunProgressPass();
}

}  // namespace

EFI_STATUS GuiProgressCallback(ProgressAction action, const char16_t* title, const char16_t* text, const char16_t*,
                               size_t percent, void** window, DialogKey* key) {
    if (!gST->ConOut) return EFI_NOT_READY;
    switch (action) {
        case ProgressAction::Open:
            ShowPointerCursor(false);
            ShowProgress(TextView(title), TextView(text), u"", percent);
            break;
        case ProgressAction::Update: {
            if (!window) return EFI_UNSUPPORTED;
            const uint64_t keysBefore = GetEventLoop().GetKeyCount();
            ShowProgress(TextView(title), TextView(text),
                         Format(EngineText(Str::ProgressPercent), static_cast<uint8_t>(percent)), percent);
            // As the text-mode window does, it tells the caller of a key that came meanwhile, such as Esc.
            const KeyRecord& pressed = GetEventLoop().GetKeyRecord();
            if (key && GetEventLoop().GetKeyCount() != keysBefore) {
                *key = {.scanCode = pressed.scanCode, .character = pressed.character, .shiftState = pressed.shiftState};
            }
            break;
        }
        case ProgressAction::Close:
            ShowPointerCursor(true);
            FreeNodeTree(gProgressPanel);
            ShowCurrentPage();
            break;
    }
    return EFI_SUCCESS;
}
