#include "update/pages/styles.h"

#include "frontend/theme/styles.h"

namespace {

using namespace theme;

// The file page's three cards share their columns. resources/art/update/file_page.svg draws the cards.
constexpr int kCardLeft = 35;
constexpr int kVersionLeft = 380;
constexpr int kDateLeft = 690;

constexpr StyleRow kCardIcon[] = {Size(18, 18), {Attr::X, kCardLeft}};
constexpr StyleRow kCardHeading[] = {kHeadingText, {Attr::X, kCardLeft + 28}, {Attr::Width, 600}};
constexpr StyleRow kModel[] = {kBodyText, {Attr::X, kCardLeft}, {Attr::Width, 330}};
constexpr StyleRow kVersion[] = {kBodyText, {Attr::X, kVersionLeft}, {Attr::Width, 290}};
constexpr StyleRow kDate[] = {kBodyText, {Attr::X, kDateLeft}, {Attr::Width, 290}};
constexpr StyleRow kBottomCard[] = {Box(0, 622, kScreenWidth, 72), {Attr::NavigationMode, NavigationMode::Through}};

using enum FileStyle;

constexpr StyleGroup kFilePage[] = {
    {Root, {kFullScreen}},
    {Backdrop, {kFullScreen, {Attr::Image, Picture::UpdaterFilePage}}},
    {CornerImage, {kLogo}},
    {TitleImage, {Box(19, 46, 22, 22), {Attr::Image, Picture::UpdaterEmblem}}},
    {Title, {kTitleText, At(52, 44), {Attr::Width, 900}}},

    {FlashIcon, {kCardIcon, {Attr::Y, 106}, {Attr::Image, Picture::UpdaterChip}}},
    {FlashHeading, {kCardHeading, {Attr::Y, 104}}},
    {RunningModel, {kModel, {Attr::Y, 136}}},
    {RunningVersion, {kVersion, {Attr::Y, 136}}},
    {RunningDate, {kDate, {Attr::Y, 136}}},

    {Path, {kBodyText, Box(22, 184, 980, 22), {Attr::AutoHeight, false}}},
    {DriveHeading, {kCaptionText, At(22, 214), {Attr::Width, 250}}},
    {FolderHeading, {kCaptionText, At(296, 214), {Attr::Width, 250}}},
    {Internet, {kButton, Box(16, 234, 268, 40)}},
    {Rule, {kSeparator, Box(19, 283, 262, 1)}},
    {StorageIcon, {Box(22, 296, 16, 16), {Attr::Image, Picture::UpdaterDrive}}},
    {StorageHeading, {kBodyText, At(46, 294), {Attr::Width, 235}, {Attr::Foreground, kTextSoft}}},
    {Drives, {kListBox, Box(16, 320, 268, 200), {Attr::ListAutoSize, false}}},
    {Files, {kListBox, Box(290, 234, 718, 286), {Attr::ListAutoSize, false}}},

    {FileIcon, {kCardIcon, {Attr::Y, 550}, {Attr::Image, Picture::UpdaterFile}}},
    {FileHeading, {kCardHeading, {Attr::Y, 548}}},
    {ChosenModel, {kModel, {Attr::Y, 580}}},
    {ChosenVersion, {kVersion, {Attr::Y, 580}}},
    {ChosenDate, {kDate, {Attr::Y, 580}}},

    {HelpBox, {kBottomCard}},
    {HelpIcon, {kCardIcon, {Attr::Y, 12}, {Attr::Image, Picture::UpdaterHelp}}},
    {HelpHeading, {kCardHeading, {Attr::Y, 10}}},
    {HelpText,
     {kBodyText, At(kCardLeft, 40), {Attr::Width, 954}, {Attr::TextSize, kTextHelp}, {Attr::Foreground, kTextSoft}}},
    {ProgressBox, {kBottomCard}},
    {Status, {kHeadingText, At(kCardLeft, 10), {Attr::Width, 600}}},
    {Bar, {kProgressBar, Box(kCardLeft, 40, 954, 18)}},
    {Exit, {kDialogButton, At(878, 717)}},
};

// The card is 640 x 400, in the middle of the screen.
constexpr int kLeft = 228;
constexpr int kInnerWidth = 568;
constexpr int kBodyTop = 310;
constexpr int kButtonTop = 524;
constexpr int kFieldLeft = 470;
constexpr int kLineHeight = 46;
constexpr int kOctetWidth = 70;
constexpr int kOctetPitch = 86;

constexpr StyleRow kTile[] = {
    kControlFrame,
    {Attr::X, kLeft - 3},
    {Attr::Width, kInnerWidth + 6},
    {Attr::TextSize, kTextHeading},
    {Attr::TextX, 92},
    {Attr::TextVAlign, Align::Center},
    {Attr::Fill, kRaised},
    {Attr::HoverFill, kRaised},
    {Attr::FocusedFill, kAccentDeep},
    {Attr::HoverFocusedFill, kAccentDeep},
};
constexpr StyleRow kTallTile[] = {kTile, {Attr::Height, 96}};
constexpr StyleRow kLowTile[] = {kTile, {Attr::Height, 64}};
constexpr StyleRow kLabel[] = {kBodyText, {Attr::X, kLeft}, {Attr::Width, kFieldLeft - kLeft - 10}};
constexpr StyleRow kAccountField[] = {kEditBox, {Attr::X, kFieldLeft}, Size(329, 38)};
constexpr StyleRow kNoteText[] = {kBodyText, {Attr::X, kLeft + 96}, {Attr::Width, kInnerWidth - 96}};

constexpr StyleGroup kCard[] = {
    {CardStyle::Root, {kFullScreen}},
    {CardStyle::Backdrop, {kFullScreen, {Attr::Image, Picture::UpdaterCard}}},
    {CardStyle::Title, {kTitleText, At(kLeft, 210), {Attr::Width, kInnerWidth}}},
    {CardStyle::Prompt, {kBodyText, At(kLeft, 244), {Attr::Width, kInnerWidth}, {Attr::Foreground, kTextSoft}}},
    {CardStyle::LeftButton, {kDialogButton, At(529, kButtonTop)}},
    {CardStyle::RightButton, {kDialogButton, At(669, kButtonTop)}},

    {CardStyle::ViaStorage, {kTallTile, {Attr::Y, kBodyTop}, {Attr::Image, Picture::TileStorage}}},
    {CardStyle::ViaInternet, {kTallTile, {Attr::Y, kBodyTop + 102}, {Attr::Image, Picture::TileInternet}}},
    {CardStyle::Dhcp, {kLowTile, {Attr::Y, kBodyTop}, {Attr::Image, Picture::TileDhcp}}},
    {CardStyle::Pppoe, {kLowTile, {Attr::Y, kBodyTop + 67}, {Attr::Image, Picture::TilePppoe}}},
    {CardStyle::FixedIp, {kLowTile, {Attr::Y, kBodyTop + 134}, {Attr::Image, Picture::TileFixedIp}}},
    {CardStyle::Mark, {Size(22, 22), {Attr::X, kLeft + kInnerWidth - 44}, {Attr::Image, Picture::TileMark}}},

    {CardStyle::AccountLabel, {kLabel, {Attr::Y, 349}}},
    {CardStyle::Account, {kAccountField, {Attr::Y, 340}}},
    {CardStyle::PasswordLabel, {kLabel, {Attr::Y, 409}}},
    {CardStyle::Password, {kAccountField, {Attr::Y, 400}}},

    {CardStyle::NoteIcon, {Box(kLeft, 330, 72, 72), {Attr::Image, Picture::UpdaterDownload}}},
    {CardStyle::FileName, {kNoteText, {Attr::Y, 326}, {Attr::TextSize, kTextHeading}, {Attr::Foreground, kAccent}}},
    {CardStyle::Question, {kNoteText, {Attr::Y, 366}}},
    {CardStyle::Waiting, {kNoteText, {Attr::Y, 440}, {Attr::Foreground, kTextMuted}}},
    {CardStyle::ResultIcon, {Box(464, 350, 96, 96), {Attr::Image, Picture::UpdaterFailure}}},
    {CardStyle::GoodResultIcon, {Box(464, 350, 96, 96), {Attr::Image, Picture::UpdaterUpToDate}}},
};

constexpr StyleRow kOctet[] = {kEditBox, Size(kOctetWidth, 36), {Attr::Immediate, true}};
constexpr StyleRow kDot[] = {kBodyText, kCentredText, {Attr::Width, kOctetPitch - kOctetWidth}};

}  // namespace

StyleTable FilePageStyles() { return kFilePage; }

StyleTable CardStyles() {
    StyleTable table{kCard};
    for (size_t line = 0; line < kAddressLines; ++line) {
        const int top = kBodyTop + static_cast<int>(line) * kLineHeight;
        table.Add(CardStyleAt(CardStyle::AddressLabel, line), {kLabel, {Attr::Y, top + 8}});
        for (size_t column = 0; column < kOctetsPerLine; ++column) {
            const size_t index = line * kOctetsPerLine + column;
            const int left = kFieldLeft + static_cast<int>(column) * kOctetPitch;
            table.Add(CardStyleAt(CardStyle::Octet, index), {kOctet, At(left, top)});
            table.Add(CardStyleAt(CardStyle::Dot, index), {kDot, At(left + kOctetWidth, top + 10)});
        }
    }
    return table;
}
