#include "frontend/dialogs/save_review.h"

#include "engine/boot/options/boot_options.h"
#include "engine/hii_strings.h"
#include "engine/values/changes.h"
#include "frontend/advanced/favourites.h"
#include "frontend/board_info/tuning_mode.h"
#include "frontend/dashboard/tuning_carousel.h"
#include "frontend/dialogs/change_list.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/exit_actions.h"
#include "frontend/session/session.h"

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Column, Title, Text, Ok };

PageNode* gReviewPage = nullptr;
ChangeLines gListedLines;

void FillList(WidgetBinding& list, NodeEvent event) {
    if (event.action != NodeAction::FillList) return;
    list.payload.list.texts = gListedLines.empty() ? ChangeLines{EngineText(Str::NoChanges)} : gListedLines;
}

void SaveChangeLog() {
    FreeNodeTree(gReviewPage);
    RefusedParts refused;
    if (!SaveEverything(refused)) return ShowCurrentPage();
    refused.Note(Str::ChangeLogPart, WriteChangeLog(gListedLines));
    refused.Note(Str::FavouritesPart, SaveFavourites());
    gResetRequired = true;
    LeaveUnlessRefused(refused);
}

constexpr PageTemplateRow kReviewBox[] = {
    {.id = Row::Root, .kind = ScrollPage, .style = Style::Root, .model = ModelCode::Popup},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::ReviewBand},
    {.parent = Row::Root, .kind = StateImage, .style = Style::ReviewSign},
    {.id = Row::Column, .parent = Row::Root, .kind = SetupRow, .style = Style::ReviewColumn},
    {.id = Row::Title, .parent = Row::Column, .kind = TextItem, .style = Style::Heading},
    {.id = Row::Text, .parent = Row::Column, .kind = TextItem, .style = Style::Explanation},
    {.parent = Row::Column, .kind = Separator, .style = Style::Rule},
    {.parent = Row::Column, .kind = ListBox, .style = Style::ReviewList, .handler = FillList, .model = ModelCode::List},
    {.id = Row::Ok,
     .parent = Row::Root,
     .kind = Button,
     .style = Style::ReviewOk,
     .text = Str::Ok,
     .handler = SaveChangeLog},
    {.parent = Row::Root,
     .kind = Button,
     .style = Style::ReviewCancel,
     .text = Str::Cancel,
     .handler = ShowCurrentPage},
};

void OpenListBox(PageTemplate rows, Str title, Str text, ChangeLines lines) {
    gListedLines = std::move(lines);
    BuildPage(gReviewPage, rows, DialogStyles());
    FindNodeById(gReviewPage, Row::Title)->model.payload.textId = title;
    FindNodeById(gReviewPage, Row::Text)->model.payload.textId = text;
    PageNode* ok = FindNodeById(gReviewPage, Row::Ok);
    ShowPage(gReviewPage, ok ? &ok->model : nullptr);
}

// The boot options in an order, by their names.
std::u16string BootOrderText(ByteView order) {
    std::u16string text;
    for (const uint16_t number : ElementsOf<uint16_t>(order)) {
        const BootOptionRecord* option = FindBootOption(number);
        if (!option || option->IsHidden()) continue;
        text += (text.empty() ? u"" : u", ") + option->description;
    }
    return text;
}

// What the save would write besides the forms' questions: the dashboard's tuning mode and a changed boot order.
ChangeLines ReviewedChanges() {
    ChangeLines lines = BuildChangeList();
    const auto stored = GetTuningMode();
    if (IsOnDashboard() && stored && *stored != ChosenTuningMode()) {
        lines.push_back(FormatChangeLine(EngineText(Str::TuningTitle), EngineText(TuningModeName(*stored)),
                                         EngineText(TuningModeName(ChosenTuningMode()))));
    }
    const Bytes startOrder = SessionStartValue(VariableIndex::kBootOrder);
    const Bytes order = CopyCacheEntry(VariableIndex::kBootOrder);
    if (!startOrder.empty() && startOrder != order) {
        lines.push_back(
            FormatChangeLine(EngineText(Str::DashboardBootTitle), BootOrderText(startOrder), BootOrderText(order)));
    }
    return lines;
}

}  // namespace

void OpenSaveReview() { OpenListBox(kReviewBox, Str::SaveAndResetTitle, Str::SaveAndResetQuestion, ReviewedChanges()); }

void OpenChangeLogPopup() {
    OpenListBox(DeleteTemplateRows(kReviewBox, Row::Ok), Str::ChangeLogTitle, Str::ChangeLogHelp, ReadChangeLog());
}
