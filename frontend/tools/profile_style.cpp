#include "frontend/tools/profile_style.h"

#include "frontend/theme/styles.h"
#include "gui/widgets/page_container.h"

namespace {

using namespace theme;
using Part = ProfilePart;

constexpr StyleRow kHeading[] = {kHeadingText, {Attr::Width, 190}};
constexpr StyleRow kInfoLine[] = {kBodyText, {Attr::Width, 280}};
constexpr StyleRow kTallList[] = {
    kListBox, {Attr::Height, 330}, {Attr::ListAutoSize, false}, {Attr::FocusedBorder, kAccent}};

constexpr StyleGroup kStyles[] = {
    {Part::Root, {kFullScreen, {Attr::NavigationMode, NavigationMode::TabRing}}},
    {Part::Background, {kPageBackground}},
    {Part::Header, {kHeaderBand}},
    {Part::Footer, {kFooterBand}},
    {Part::Logo, {kLogo}},
    {Part::Title, {kTitleText, At(100, 8), {Attr::Width, 600}}},
    {Part::Introduction, {kBodyText, At(19, 46), {Attr::Width, 986}, {Attr::Foreground, kTextSoft}}},

    {Part::InfoPanel, {Box(16, 92, 992, 68), {Attr::Image, Picture::ProfileInfoPanel}}},
    {Part::InfoIcon, {Box(30, 106, 40, 40), {Attr::Image, Picture::ProfileChipIcon}}},
    {Part::InfoHeading, {kHeading, At(84, 100)}},
    {Part::Model, {kInfoLine, At(84, 128)}},
    {Part::Version, {kInfoLine, At(400, 128)}},
    {Part::Date, {kInfoLine, At(700, 128)}},
    {Part::Path, {kBodyText, {Attr::AutoHeight, false}, Box(20, 170, 984, 18), {Attr::ItemVAlign, Align::Start}}},

    {Part::DrivePanel, {Box(16, 198, 220, 384), {Attr::Image, Picture::ProfileDrivePanel}}},
    {Part::DriveHeading, {kHeading, At(30, 206)}},
    {Part::DriveList, {kTallList, At(26, 234), {Attr::Width, 200}}},
    {Part::FolderPanel, {Box(248, 198, 760, 384), {Attr::Image, Picture::ProfileFolderPanel}}},
    {Part::FolderHeading, {kHeading, At(262, 206)}},
    {Part::FileList, {kTallList, At(258, 234), {Attr::Width, 740}}},

    {Part::HelpPanel, {Box(16, 592, 992, 100), {Attr::Image, Picture::ProfileHelpPanel}}},
    {Part::HelpIcon, {Box(30, 622, 40, 40), {Attr::Image, Picture::ProfileHelpIcon}}},
    {Part::HelpHeading, {kHeading, At(84, 600)}},
    {Part::HelpText,
     {kBodyText, At(84, 627), {Attr::Width, 910}, {Attr::TextSize, kTextHelp}, {Attr::Foreground, kTextSoft}}},
    {Part::Exit, {kDialogButton, At(881, 718)}},
};

}  // namespace

StyleTable ProfileStyles() { return kStyles; }
