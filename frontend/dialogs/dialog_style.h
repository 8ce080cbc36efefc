// The looks of the dialogs. They share one table, as they share most of their parts.
#pragma once

#include "gui/framework/style.h"

enum class DialogStyle {
    Root,
    Dimmer,
    Band,
    Title,
    Text,
    Ok,
    LoneOk,
    Cancel,
    QuestionSign,
    InformationSign,
    WarningSign,

    Heading,  // These three stand in a column, which places them.
    Explanation,
    Rule,

    SelectionBand,
    SelectionColumn,
    SelectionArea,
    SelectionList,
    SelectionButtons,
    SelectionOk,
    SelectionCancel,

    ReviewBand,
    ReviewSign,
    ReviewColumn,
    ReviewList,
    ReviewOk,
    ReviewCancel,

    ProgressSign,
    ProgressTitle,
    ProgressText,
    ProgressPercent,
    ProgressBar,

    EditBand,
    EditSign,
    EditTitle,
    EditPrompt,
    EditField,
    EditOk,
    EditCancel,

    PasswordSign,
    PasswordTitle,
    PasswordSubject,
    CurrentLabel,
    CurrentField,
    NewLabel,
    NewField,
    ConfirmLabel,
    ConfirmField,
    PasswordOk,
    PasswordCancel,
};

StyleTable DialogStyles();
