// The looks of the updater's pages.
#pragma once

#include "gui/framework/style.h"

enum class FileStyle {
    Root,
    Backdrop,
    CornerImage,
    TitleImage,
    Title,
    FlashIcon,
    FlashHeading,
    RunningModel,
    RunningVersion,
    RunningDate,
    Path,
    DriveHeading,
    FolderHeading,
    Internet,
    Rule,
    StorageIcon,
    StorageHeading,
    Drives,
    Files,
    FileIcon,
    FileHeading,
    ChosenModel,
    ChosenVersion,
    ChosenDate,
    HelpBox,
    HelpIcon,
    HelpHeading,
    HelpText,
    ProgressBox,
    Status,
    Bar,
    Exit,
};

enum class CardStyle {
    Root,
    Backdrop,
    Title,
    Prompt,
    LeftButton,
    RightButton,
    ViaStorage,
    ViaInternet,
    Dhcp,
    Pppoe,
    FixedIp,
    Mark,
    AccountLabel,
    Account,
    PasswordLabel,
    Password,
    NoteIcon,
    FileName,
    Question,
    Waiting,
    ResultIcon,
    GoodResultIcon,
    // The address grid: each of these is the first of a run, and CardStyleAt gives the others.
    AddressLabel = 0x100,
    Octet = 0x200,
    Dot = 0x300,
};

constexpr size_t kAddressLines = 4;
constexpr size_t kOctetsPerLine = 4;

constexpr CardStyle CardStyleAt(CardStyle first, size_t index) {
    return static_cast<CardStyle>(static_cast<size_t>(first) + index);
}

StyleTable FilePageStyles();
StyleTable CardStyles();
