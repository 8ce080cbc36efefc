#include "frontend/dialogs/question_box.h"

#include "engine/hii_strings.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/pages/page_template.h"
#include "uefi/base/text.h"

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Title, Text };

constexpr PageTemplateRow kQuestionBox[] = {
    {.id = Row::Root, .kind = ScrollPage, .style = Style::Root, .model = ModelCode::Question},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Band},
    {.id = Row::Title, .parent = Row::Root, .kind = TextItem, .style = Style::Title},
    {.id = Row::Text, .parent = Row::Root, .kind = TextItem, .style = Style::Text},
};

// Other drivers say how grave a message is only by its title.
Style SignOf(const Question& question) {
    for (const Str grave : {Str::Error, Str::Warning}) {
        if (EqualsIgnoringCase(question.title, EngineText(grave))) return Style::WarningSign;
    }
    return question.buttons == MessageBoxType::Ok ? Style::InformationSign : Style::QuestionSign;
}

}  // namespace

void BuildQuestionBox(PageNode*& box, const Question& question) {
    BuildPage(box, kQuestionBox, {});
    FindNodeById(box, Row::Title)->model.payload.text = question.title;
    FindNodeById(box, Row::Text)->model.payload.text = question.text;
    AppendNode(*box, {.kind = StateImage, .style = SignOf(question)});

    const auto addButton = [&](Style style, Str text, NodeHandler handler) {
        AppendNode(*box, {.kind = Button, .style = style, .text = text, .handler = handler, .number = question.number});
    };
    const bool yesNo = question.buttons == MessageBoxType::YesNo;
    if (question.buttons == MessageBoxType::Ok) {
        addButton(Style::LoneOk, Str::Ok, question.onOk);
    } else {
        addButton(Style::Ok, yesNo ? Str::Yes : Str::Ok, question.onOk);
        addButton(Style::Cancel, yesNo ? Str::No : Str::Cancel, question.onCancel);
    }
    ApplyStyleTable(*box, DialogStyles());
}
