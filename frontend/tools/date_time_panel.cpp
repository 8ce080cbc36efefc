#include "frontend/tools/date_time_panel.h"

#include "frontend/bridge/edited_values.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/theme/styles.h"
#include "gui/widgets/page_container.h"
#include "uefi/system_table.h"

namespace {

using namespace theme;

// The date and the time are laid out alike, in three columns.
enum class Part {
    Root,
    Dimmer,
    Band,
    Title,
    Help,
    DateRow,
    TimeRow,
    ButtonRow,
    Label1,
    Label2,
    Label3,
    Field1,
    Field2,
    Field3,
    Slash1,
    Slash2,
    Colon1,
    Colon2,
    Save,
    Cancel,
};

constexpr int kTicksPerSecond = 10;
constexpr int kPageHeight = 786;

constexpr StyleRow kLine[] = {kBodyText, {Attr::Width, 512}};
constexpr StyleRow kLabel[] = {kCaptionText, {Attr::Width, 90}};
constexpr StyleRow kSign[] = {kBodyText, kCentredText, {Attr::Width, 22}, {Attr::TextSize, 24}};
constexpr StyleRow kNumberField[] = {
    kEditBox,
    Size(70, 46),
    {Attr::HMargin, 5},
    {Attr::VMargin, 10},
    {Attr::TextX, 0},
    {Attr::TextHAlign, Align::Center},
    {Attr::TextSize, kTextTitle},
    {Attr::FocusedForeground, kAccent},
    {Attr::HoverFocusedForeground, kAccent},
    {Attr::Immediate, true},
};

constexpr StyleGroup kStyles[] = {
    {Part::Root, {Box(0, 0, kScreenWidth, kPageHeight), {Attr::TickPeriod, kTicksPerSecond}}},
    {Part::Dimmer, {kDimmer}},
    {Part::Band, {kDialogBand, Box(0, 216, kScreenWidth, 351)}},
    {Part::Title, {kLine, kTitleText, At(254, 230)}},
    {Part::Help, {kLine, At(254, 260)}},
    {Part::DateRow, {Box(0, 306, kScreenWidth, 80), {Attr::NavigationMode, NavigationMode::FirstRow}}},
    {Part::TimeRow, {Box(0, 386, kScreenWidth, 80), {Attr::NavigationMode, NavigationMode::MiddleRow}}},
    {Part::ButtonRow, {Box(0, 512, kScreenWidth, 80), {Attr::NavigationMode, NavigationMode::LastRow}}},
    {Part::Label1, {kLabel, At(373, 14)}},
    {Part::Label2, {kLabel, At(465, 14)}},
    {Part::Label3, {kLabel, At(557, 14)}},
    {Part::Field1, {kNumberField, At(370, 34)}},
    {Part::Field2, {kNumberField, At(462, 34)}},
    {Part::Field3, {kNumberField, At(554, 34)}},
    {Part::Slash1, {kSign, At(440, 43)}},
    {Part::Slash2, {kSign, At(532, 43)}},
    {Part::Colon1, {kSign, At(440, 40)}},
    {Part::Colon2, {kSign, At(532, 40)}},
    {Part::Save, {kDialogButton, At(493, 10)}},
    {Part::Cancel, {kDialogButton, At(633, 10)}},
};

PageNode* gDateTimePanel = nullptr;
bool gFollowsClock = false;  // Until the user types.

void RefreshDateTimePanel() {
    if (!gFollowsClock) return;
    gRT->GetTime(&gEditedTime, nullptr);
    RedrawNodeTree(*gDateTimePanel);
}

void DateTimeFieldEdited(WidgetBinding&, NodeEvent event) {
    if (event.action == NodeAction::Typed) {
        gFollowsClock = false;
    } else {
        RedrawNodeTree(*gDateTimePanel);  // A new month or year changes the range of the day.
    }
}

void SaveDateTimePanel(WidgetBinding& button) {
    if (!EFI_ERROR(gRT->SetTime(&gEditedTime))) return ShowCurrentPage();
    ShowMessageByIds(Str::Error, Str::SetTimeFailed, MessageBoxType::Ok);
    ShowPage(gDateTimePanel, &button);
}

void CancelDateTimePanel() { ShowCurrentPage(); }

constexpr PageTemplateRow Text(Part parent, Part style, Str text) {
    return {.parent = parent, .kind = WidgetKind::TextItem, .style = style, .text = text};
}

constexpr PageTemplateRow Field(Part parent, Part style, ModelCode field) {
    return {
        .parent = parent, .kind = WidgetKind::EditBox, .style = style, .handler = DateTimeFieldEdited, .model = field};
}

constexpr PageTemplateRow Row(Part row) {
    return {.id = row, .parent = Part::Root, .kind = WidgetKind::Page, .style = row};
}

constexpr PageTemplateRow Button(Part style, Str text, NodeHandler handler) {
    return {.parent = Part::ButtonRow, .kind = WidgetKind::Button, .style = style, .text = text, .handler = handler};
}

constexpr PageTemplateRow kPanelRows[] = {
    {.id = Part::Root,
     .kind = WidgetKind::ScrollPage,
     .style = Part::Root,
     .handler = RefreshDateTimePanel,
     .model = ModelCode::Popup},
    {.parent = Part::Root, .kind = WidgetKind::StateImage, .style = Part::Dimmer},
    {.parent = Part::Root, .kind = WidgetKind::StateImage, .style = Part::Band},
    Text(Part::Root, Part::Title, Str::DateTimeTitle),
    Text(Part::Root, Part::Help, Str::DateTimeHelp),

    Row(Part::DateRow),
    Text(Part::DateRow, Part::Label1, Str::DateTimeMonth),
    Text(Part::DateRow, Part::Label2, Str::DateTimeDay),
    Text(Part::DateRow, Part::Label3, Str::DateTimeYear),
    Field(Part::DateRow, Part::Field1, ModelCode::Month),
    Text(Part::DateRow, Part::Slash1, Str::DateSeparator),
    Field(Part::DateRow, Part::Field2, ModelCode::Day),
    Text(Part::DateRow, Part::Slash2, Str::DateSeparator),
    Field(Part::DateRow, Part::Field3, ModelCode::Year),

    Row(Part::TimeRow),
    Text(Part::TimeRow, Part::Label1, Str::DateTimeHour),
    Text(Part::TimeRow, Part::Label2, Str::DateTimeMinute),
    Text(Part::TimeRow, Part::Label3, Str::DateTimeSecond),
    Field(Part::TimeRow, Part::Field1, ModelCode::Hour),
    Text(Part::TimeRow, Part::Colon1, Str::TimeSeparator),
    Field(Part::TimeRow, Part::Field2, ModelCode::Minute),
    Text(Part::TimeRow, Part::Colon2, Str::TimeSeparator),
    Field(Part::TimeRow, Part::Field3, ModelCode::Second),

    Row(Part::ButtonRow),
    Button(Part::Save, Str::DateTimeSave, SaveDateTimePanel),
    Button(Part::Cancel, Str::DateTimeCancel, CancelDateTimePanel),
};

}  // namespace

void OpenDateTimePanel() {
    gFollowsClock = true;
    gRT->GetTime(&gEditedTime, nullptr);
    BuildPage(gDateTimePanel, kPanelRows, kStyles);
    ShowPage(gDateTimePanel);
}
