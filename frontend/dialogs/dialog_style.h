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

    Heading,  // These three stand in a column, which places them.
    Explanation,
    Rule,

    SelectionBand,
    SelectionArea,
    SelectionList,
    SelectionButtons,
    SelectionOk,
    SelectionCancel,

    ReviewBand,
    ReviewColumn,
    ReviewList,
    ReviewOk,
    ReviewCancel,

    ProgressTitle,
    ProgressText,
    ProgressPercent,
    ProgressBar,

    EditBand,
    EditTitle,
    EditPrompt,
    EditField,
    EditOk,
    EditCancel,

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
