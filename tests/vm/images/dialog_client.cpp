// Another maker's driver, as far as the setup driver can tell: it shows each boot-time dialog with strings of its own,
// and logs what came of it.
#include "board/platform/debug_log.h"
#include "uefi/base/bytes.h"
#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/hii_string.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/post_services.h"

namespace {

constexpr EFI_GUID kClientGuid = "3B0E6F1A-52C4-4D7E-8A19-6C2F90D4B7E3"_guid;
constexpr uint16_t kYesToken = 0x3A, kNoToken = 0x3B, kCancelToken = 0x39;
constexpr uint32_t kRed = 4;

PostServicesProtocol* gDialogs;
EFI_HII_HANDLE gStrings;

template <typename... Arguments>
void Log(std::string_view format, const Arguments&... arguments) {
    for (const char c : "client: " + Format(format, arguments...) + '\n') hw::WritePort8(board::kDebugLogPort, c);
}

void PublishStrings(EFI_HANDLE image) {
    const EFI_HII_PACKAGE_HEADER end{sizeof end, EFI_HII_PACKAGE_END};
    const Bytes list =
        ByteWriter{}
            .Write(EFI_HII_PACKAGE_LIST_HEADER{kClientGuid, sizeof(EFI_HII_PACKAGE_LIST_HEADER) + sizeof end})
            .Write(end)
            .Take();
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), image,
                             &gStrings);
}

uint16_t Token(const std::u16string& text) {
    const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
    uint16_t token = 0;
    strings->NewString(strings, gStrings, &token, "en-US", u"English", text.c_str(), nullptr);
    return token;
}

void ShowMessages() {
    uint8_t answer = 0;
    gDialogs->ShowMessage(u"Storage Controller", u"The array is degraded. Rebuild it now? This takes about an hour.",
                          MessageBoxType::YesNo, &answer);
    Log("message %d", answer);

    constexpr uint16_t kOptions[] = {kYesToken, kNoToken, kCancelToken};
    gDialogs->ShowMessageWithOptions(u"Warning", u"Keep the data on the spare disk?", nullptr, kRed,
                                     MessageBoxType::Options, kOptions, std::size(kOptions), nullptr, 0, &answer,
                                     nullptr);
    Log("option %d", answer);

    EFI_EVENT timer = nullptr;
    gDialogs->ShowTimedNotice(u"Notice", u"Spinning up the disks", 1, &timer);
    StallMilliseconds(2000);
}

void ShowProgress() {
    void* window = nullptr;
    DialogKey key{};
    gDialogs->RunProgressWindow(ProgressAction::Open, u"Rebuild", u"Reading the first disk of the array", u"Esc: Stop",
                                0, &window, &key);
    while (key.scanCode != SCAN_ESC)
        gDialogs->RunProgressWindow(ProgressAction::Update, nullptr, u"Copying", nullptr, 37, &window, &key);
    gDialogs->RunProgressWindow(ProgressAction::Close, nullptr, nullptr, nullptr, 0, &window, &key);
}

void ShowMenu() {
    std::vector<MenuItem> items{{.label = Token(u"Spare disk"), .kind = MenuItemKind::NotSelectable}, {}};
    for (int disk = 1; disk <= 24; ++disk) items.push_back({.label = Token(Format(u"Disk %d", disk))});
    uint16_t selected = 0;
    const EFI_STATUS status =
        gDialogs->ShowSelectionMenu(gStrings, Token(u"Choose a disk"), Token(u"Enter: Select\r\nEsc: Cancel"),
                                    items.data(), static_cast<uint16_t>(items.size()), &selected);
    Log("menu %r %d", status, selected);
}

void ShowForm() {
    char16_t name[13] = u"Data", size[5] = u"", password[9] = u"";
    InputFormField fields[] = {{Token(u"Name"), 12, InputClass::Any, false, name},
                               {Token(u"Size in GB"), 4, InputClass::Digits, false, size},
                               {Token(u"Password"), 8, InputClass::Any, true, password}};
    const EFI_STATUS status =
        gDialogs->ShowInputForm(gStrings, Token(u"New Volume"), fields, std::size(fields), nullptr);
    Log("form %r %s %s %s", status, name, size, password);
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    gDialogs = Locate<PostServicesProtocol>();
    PublishStrings(image);
    ShowMessages();
    ShowProgress();
    ShowMenu();
    ShowForm();
    hw::Halt();
}
