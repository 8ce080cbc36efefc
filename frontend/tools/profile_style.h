// The parts of the overclock profile page, and their looks.
#pragma once

#include "gui/framework/style.h"

enum class ProfilePart {
    Root,
    Background,
    Header,
    Footer,
    Logo,
    Title,
    Introduction,
    InfoPanel,
    InfoIcon,
    InfoHeading,
    Model,
    Version,
    Date,
    Path,
    DrivePanel,
    DriveHeading,
    DriveList,
    FolderPanel,
    FolderHeading,
    FileList,
    HelpPanel,
    HelpIcon,
    HelpHeading,
    HelpText,
    Exit,
};

StyleTable ProfileStyles();
