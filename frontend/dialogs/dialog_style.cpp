#include "frontend/dialogs/dialog_style.h"

#include "frontend/theme/styles.h"
#include "gui/widgets/page_container.h"

namespace {

using namespace theme;
using Style = DialogStyle;

constexpr int kColumnX = 256;
constexpr int kColumnWidth = 512;

constexpr StyleRow kSign[] = {Box(170, 246, 36, 36)};
constexpr StyleRow kColumnWide[] = {{Attr::Width, kColumnWidth}};
constexpr StyleRow kPasswordLabel[] = {kBodyText, {Attr::TextSize, 15}, {Attr::Width, 245}};
constexpr StyleRow kPasswordField[] = {kEditBox, {Attr::TextSize, 15}, Size(286, 36)};
constexpr StyleRow kPasswordButton[] = {kButton, Size(130, 36)};

constexpr StyleGroup kStyles[] = {
    {Style::Root, {kFullScreen, {Attr::Height, 786}}},
    {Style::Dimmer, {kDimmer}},
    {Style::Band, {kDialogBand}},
    {Style::Title, {kTitleText, At(225, 251), {Attr::Width, 600}}},
    {Style::Text, {kBodyText, At(225, 289), {Attr::Width, 600}}},
    {Style::Ok, {kDialogButton, At(520, 534)}},
    {Style::LoneOk, {kDialogButton, At(480, 534)}},
    {Style::Cancel, {kDialogButton, At(660, 534)}},
    {Style::QuestionSign, {kSign, {Attr::Image, Picture::DialogQuestion}}},
    {Style::InformationSign, {kSign, {Attr::Image, Picture::DialogInformation}}},
    {Style::WarningSign, {kSign, {Attr::Image, Picture::DialogWarning}}},

    {Style::Heading, {kTitleText, kColumnWide}},
    {Style::Explanation, {kBodyText, kColumnWide, {Attr::Foreground, kTextSoft}}},
    {Style::Rule, {Size(kColumnWidth, 10), {Attr::Foreground, kRule}}},

    {Style::SelectionBand, {kDialogBand, {Attr::Height, 510}}},
    {Style::SelectionColumn, {Box(kColumnX, 243, kColumnWidth, 490), {Attr::GapY, 4}}},
    {Style::SelectionArea, {Size(kColumnWidth, 350), {Attr::NavigationMode, NavigationMode::TabRing}}},
    {Style::SelectionList, {kListBox, Box(0, 0, kColumnWidth, 300)}},
    {Style::SelectionButtons, {Box(0, 300, kColumnWidth, 50), {Attr::NavigationMode, NavigationMode::ClosedRow}}},
    {Style::SelectionOk, {kDialogButton, At(240, 15)}},
    {Style::SelectionCancel, {kDialogButton, At(380, 15)}},

    {Style::ReviewBand, {kDialogBand, {Attr::Height, 410}}},
    {Style::ReviewSign, {kSign, {Attr::X, 202}, {Attr::Image, Picture::DialogChanges}}},
    {Style::ReviewColumn, {Box(kColumnX, 243, kColumnWidth, 348), {Attr::GapY, 4}}},
    {Style::ReviewList, {kListBox, Size(kColumnWidth, 240)}},
    {Style::ReviewOk, {kDialogButton, At(498, 594)}},
    {Style::ReviewCancel, {kDialogButton, At(638, 594)}},

    {Style::ProgressSign, {kSign, {Attr::Image, Picture::DialogProgress}}},
    {Style::ProgressTitle, {kTitleText, At(225, 251), {Attr::Width, 600}}},
    {Style::ProgressText, {kBodyText, At(225, 304), {Attr::Width, 600}}},
    {Style::ProgressPercent, {kBodyText, At(300, 404), {Attr::Width, 400}}},
    {Style::ProgressBar, {kProgressBar, Box(300, 450, 400, 30)}},

    {Style::EditBand, {kDialogBand, {Attr::Height, 400}}},
    {Style::EditSign, {kSign, {Attr::Image, Picture::DialogEdit}}},
    {Style::EditTitle, {kTitleText, At(222, 251), kColumnWide}},
    {Style::EditPrompt, {kBodyText, At(222, 289), kColumnWide}},
    {Style::EditField, {kEditBox, Box(219, 472, 521, 36), {Attr::TextSize, kTextHeading}}},
    {Style::EditOk, {kDialogButton, At(470, 526)}},
    {Style::EditCancel, {kDialogButton, At(610, 526)}},

    {Style::PasswordSign, {kSign, {Attr::X, 176}, {Attr::Image, Picture::DialogPassword}}},
    {Style::PasswordTitle, {kTitleText, At(230, 244), {Attr::Width, 600}, {Attr::TextSize, 25}}},
    {Style::PasswordSubject, {kBodyText, At(230, 286), {Attr::Width, 600}, {Attr::Foreground, kTextMuted}}},
    {Style::CurrentLabel, {kPasswordLabel, At(230, 337)}},
    {Style::CurrentField, {kPasswordField, At(480, 330)}},
    {Style::NewLabel, {kPasswordLabel, At(230, 392)}},
    {Style::NewField, {kPasswordField, At(480, 385)}},
    {Style::ConfirmLabel, {kPasswordLabel, At(230, 447)}},
    {Style::ConfirmField, {kPasswordField, At(480, 440)}},
    {Style::PasswordOk, {kPasswordButton, At(500, 526)}},
    {Style::PasswordCancel, {kPasswordButton, At(636, 526)}},
};

}  // namespace

StyleTable DialogStyles() { return kStyles; }
