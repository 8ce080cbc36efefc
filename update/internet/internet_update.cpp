#include "update/internet/internet_update.h"

#include <algorithm>

#include "frontend/bridge/edited_values.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/tools/boot_menu.h"
#include "gui/framework/view.h"
#include "uefi/base/variable.h"
#include "uefi/build_settings.h"
#include "update/flashing.h"
#include "update/internet/connection.h"
#include "update/internet/download_window.h"
#include "update/internet/network_stack.h"
#include "update/net/http.h"
#include "update/pages/card.h"
#include "update/pages/file_page.h"

namespace {

using enum CardStyle;
using enum WidgetKind;

constexpr VariableId kServerChoice{u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

struct Server {
    const char* host;
    const char* indexFolder;
};

enum class Outcome { NoConnection, NoFile, UpToDate };

Server gServer;
std::u16string gDownloadPath;

void ShowConnectionTypes();

Server ChosenServer() {
    const bool upload = ReadVariableAs<uint8_t>(kServerChoice).value_or(1) == 1;
    return upload ? Server{gBuildSettings.uploadServer, "/AM4/private/"}
                  : Server{gBuildSettings.downloadServer, "/Z2/"};
}

void GoOffline() {
    NetUpdate_Disconnect();
    BriskFlash_ShowOnline(false);
}

void NetUpdate_Fail(Outcome outcome) {
    if (outcome != Outcome::UpToDate) GoOffline();
    const PageTemplateRow rows[] = {
        CardRow(StateImage, outcome == Outcome::UpToDate ? GoodResultIcon : ResultIcon),
        CardRow(Button, RightButton, Str::UpdaterOk, ShowCurrentPage),
    };
    switch (outcome) {
        case Outcome::NoConnection: BuildCard(Str::ConnectionFailed, Str::CheckNetwork, rows); break;
        case Outcome::NoFile: BuildCard(Str::FileNotFound, Str::ServerFailed, rows); break;
        case Outcome::UpToDate: BuildCard(Str::Smile, Str::UpToDate, rows); break;
    }
    ShowCard(RightButton);
}

EFI_STATUS Download(ByteView& image) {
    std::string path = ToAscii(gDownloadPath);
    std::ranges::replace(path, '\\', '/');
    const NetUpdate_ProgressBox window{*vexadownload.Session};
    const void* rom = nullptr;
    uint64_t size = 0;
    const EFI_STATUS status =
        vexadownload.Download_File(&vexadownload, gServer.host, path.c_str(), true, true, &rom, &size);
    if (!EFI_ERROR(status)) image = ViewBytes(rom, size);
    return status;
}

void NetUpdate_DownloadAndFlash() {
    PageNode& waiting = AppendNode(CardNode(Root), CardRow(TextItem, Waiting, Str::DownloadWait));
    ApplyStyleTable(waiting, CardStyles());
    CreateNodeWidgets(waiting);

    ByteView image;
    const EFI_STATUS status = Download(image);
    if (status == EFI_ABORTED) {
        // The user cancelled, and needs no message for it; the connection is gone, as after a failure.
        GoOffline();
        return ShowCurrentPage();
    }
    if (EFI_ERROR(status)) return NetUpdate_Fail(Outcome::NoFile);
    // The download has put the image on the USB drives.
    BriskFlash_RefreshFiles();
    BriskFlash_OfferImage(image, ImageOrigin::Download);
    ShowCurrentPage();
}

void OfferRelease(const IDX_DATA& release) {
    static constexpr PageTemplateRow kNote[] = {
        CardRow(StateImage, NoteIcon),
        {.id = FileName, .parent = Root, .kind = TextItem, .style = FileName, .model = ModelCode::StaticText},
        CardRow(TextItem, Question, Str::DownloadQuestion),
        CardRow(Button, LeftButton, Str::DownloadOk, NetUpdate_DownloadAndFlash),
        CardRow(Button, RightButton, Str::UpdaterCancel, ClosePopupPage),
    };
    gDownloadPath = release.ROMPath + u'/' + release.Name;
    BuildCard(Str::NoteTitle, Str::LatestFile, kNote);
    CardNode(FileName).model.payload.text = release.Name;
    ShowCard(LeftButton);
}

EFI_STATUS FetchIndex() {
    std::string board = gBuildSettings.boardModel;
    std::ranges::replace(board, ' ', '-');
    const std::string path = Format("/pub/VEXA/mb/idx%a%a.idx", gServer.indexFolder, board);
    return vexahttp.GET_Idx(&vexahttp, vexahttp.Session, gServer.host, path.c_str());
}

void NetUpdate_CheckIndex(EFI_STATUS fetched) {
    if (EFI_ERROR(fetched)) return NetUpdate_Fail(Outcome::NoFile);
    BriskFlash_ShowOnline(true);
    const IDX_DATA& newest = vexahttp.Session->IdexDataptr;
    const auto running = ParseUnsigned(Format(u"%a%a", gBuildSettings.versionPart1, gBuildSettings.versionPart2));
    newest.Version > running ? OfferRelease(newest) : NetUpdate_Fail(Outcome::UpToDate);
}

EFI_IPv4_ADDRESS EnteredAddress(size_t line) {
    return *ReadAt<EFI_IPv4_ADDRESS>(gAddressOctets, line * kOctetsPerLine);
}

template <ConnectionType kType>
void NetUpdate_ConnectButton() {
    // A click on the button may leave the last field with text that it has not committed.
    ForEachNode(CardNode(Root), [](PageNode& node) {
        if (node.kind == EditBox) node.View()->OnKey(KeyActionCode::Select);
    });
    EFI_STATUS connected = EFI_NOT_STARTED, fetched = EFI_NOT_STARTED;
    bool givenUp = false;
    {
        const NetUpdate_WaitBox wait;
        connected = NetUpdate_Connect({.type = kType,
                                       .server = gServer.host,
                                       .account = gPppoeAccount,
                                       .password = gPppoePassword.View(),
                                       .address = EnteredAddress(0),
                                       .subnetMask = EnteredAddress(1),
                                       .gateway = EnteredAddress(2),
                                       .dnsServer = EnteredAddress(3)});
        if (!EFI_ERROR(connected)) fetched = FetchIndex();
        givenUp = wait.GivenUp();
    }
    gPppoePassword.Clear();
    if (givenUp) {
        NetUpdate_Disconnect();
        return ShowConnectionTypes();
    }
    EFI_ERROR(connected) ? NetUpdate_Fail(Outcome::NoConnection) : NetUpdate_CheckIndex(fetched);
}

void AskForAccount() {
    static constexpr PageTemplateRow kAccount[] = {
        CardRow(TextItem, AccountLabel, Str::PppoeAccount),
        CardField(Account, ModelCode::PppoeAccount),
        CardRow(TextItem, PasswordLabel, Str::PppoePassword),
        CardField(Password, ModelCode::PppoePassword),
        CardRow(Button, LeftButton, Str::UpdaterBack, ShowConnectionTypes),
        CardRow(Button, RightButton, Str::UpdaterOk, NetUpdate_ConnectButton<ConnectionType::Pppoe>),
    };
    BuildCard(Str::PppoeTitle, Str::PppoePrompt, kAccount);
    ShowCard(Account);
}

void AskForAddresses() {
    constexpr Str kLabels[kAddressLines] = {Str::IpAddress, Str::SubnetMask, Str::DefaultGateway, Str::DnsServer};
    std::vector<PageTemplateRow> rows;
    for (uint32_t octet = 0; octet < gAddressOctets.size(); ++octet) {
        const size_t line = octet / kOctetsPerLine;
        rows.push_back(octet % kOctetsPerLine == 0 ? CardRow(TextItem, CardStyleAt(AddressLabel, line), kLabels[line])
                                                   : CardRow(TextItem, CardStyleAt(Dot, octet - 1), Str::OctetDot));
        PageTemplateRow& field =
            rows.emplace_back(CardField(CardStyleAt(Octet, octet), ModelCode::AddressOctet, octet));
        field.itemClass = ItemClass::Signed16;
        field.format = DataFormat::NumberBox;
    }
    rows.push_back(CardRow(Button, LeftButton, Str::UpdaterBack, ShowConnectionTypes));
    rows.push_back(CardRow(Button, RightButton, Str::UpdaterOk, NetUpdate_ConnectButton<ConnectionType::FixedAddress>));
    BuildCard(Str::FixedIpTitle, Str::FixedIpPrompt, rows);
    ShowCard(Octet);
}

void ShowConnectionTypes() {
    static constexpr Tile kTypes[] = {
        {Dhcp, Str::Dhcp, NetUpdate_ConnectButton<ConnectionType::Dhcp>},
        {Pppoe, Str::Pppoe, AskForAccount},
        {FixedIp, Str::FixedIp, AskForAddresses},
    };
    ShowChoice(Str::NetworkTitle, Str::NetworkPrompt, kTypes, true);
}

}  // namespace

void NetUpdate_Start() {
    if (!NetUpdate_EnableNetworkStack()) return;
    gServer = ChosenServer();
    gPppoeAccount.clear();
    gPppoePassword.Clear();
    if (!NetUpdate_IsConnected()) return ShowConnectionTypes();
    EFI_STATUS fetched = EFI_NOT_STARTED;
    bool givenUp = false;
    {
        const NetUpdate_WaitBox wait;
        fetched = FetchIndex();
        givenUp = wait.GivenUp();
    }
    givenUp ? ShowConnectionTypes() : NetUpdate_CheckIndex(fetched);
}
