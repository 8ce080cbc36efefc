// The dialog that saves the settings to a USB drive and loads them back. Another driver owns the file's format.
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "frontend/board_info/tuning_mode.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/pages/run_time_text.h"
#include "frontend/session/session.h"
#include "frontend/tools/profile_style.h"
#include "frontend/tools/settings_list.h"
#include "frontend/tools/volumes.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/text_item.h"
#include "uefi/base/format.h"
#include "uefi/build_settings.h"

namespace {

using Part = ProfilePart;

constexpr NameFilters kProfileFilters{u".cmo", u".CMO"};
constexpr size_t kLongestName = 20;

PageNode* gProfilePage = nullptr;
ProfileSerializer gSerializer = nullptr;
std::u16string gFolder;  // Ends with a backslash.

void Tell(Str text) { ShowMessageByIds(Str::ProfileTitle, text, MessageBoxType::Ok); }

void BuildOcProfileFileList() {
    SetHiiStringAllLanguages(Str::ProfilePathLine, EngineText(Str::ProfilePathLabel) + gFolder);
    PageNode& files = *FindNodeById(gProfilePage, Part::FileList);
    files.model.payload.list.columns = kDirectoryColumns;
    std::vector<std::u16string>& lines = files.model.payload.list.texts;
    lines.clear();
    for (const DirectoryEntry& entry :
         ListDirectory(gVolumeList, gFolder, kProfileFilters).value_or(DirectoryListing{})) {
        lines.push_back(FormatDirectoryLine(entry));
    }
    if (!files.widget) return;
    // Broken between words, a long path would vanish whole from its one line.
    FindNodeById(gProfilePage, Part::Path)->WidgetAs<CTextItem>()->GetLabel().SetWordWrap(false);
    UpdateNodeTexts(*gProfilePage);
    ShowPage(gProfilePage, &files.model);
    files.widget->SetValue(WidgetValue::OfNumber(0));
}

void ChangeFolder(std::u16string folder) {
    if (!OpenVolumeFile(gVolumeList, folder, FileAccess::Read)) return Tell(Str::ProfileReadFailed);
    gFolder = std::move(folder);
    BuildOcProfileFileList();
}

void ConfirmOcProfileExit() {
    if (ShowMessageByIds(Str::ProfileExitQuestion, Str::ProfileNoText, MessageBoxType::YesNo)) EndDialog();
}

void LoadProfile(std::u16string_view name) {
    if (!ShowMessageByIds(Str::ProfileTitle, Str::ProfileLoadQuestion, MessageBoxType::YesNo)) return;
    File file = OpenVolumeFile(gVolumeList, gFolder + std::u16string{name}, FileAccess::Read);
    Bytes profile = ReadWholeFile(file);
    file = {};
    if (profile.empty()) return Tell(Str::ProfileReadFailed);
    uint64_t size = profile.size();
    void* buffer = profile.data();
    if (EFI_ERROR(gSerializer(ProfileMode::Load, &size, &buffer))) return Tell(Str::ProfileLoadFailed);
    // The profile brings its tuning mode along, so its overclock settings are no change by hand.
    RememberOcSettings();
    Tell(Str::ProfileLoaded);
}

// The drive may have changed, or gone, since the list was filled.
void OpenEntry(size_t index) {
    const auto listing = ListDirectory(gVolumeList, gFolder, kProfileFilters);
    if (!listing) return Tell(Str::ProfileReadFailed);
    if (index >= listing->size()) return BuildOcProfileFileList();
    const DirectoryEntry& entry = (*listing)[index];
    if (!entry.isFolder) return LoadProfile(entry.name);
    std::u16string folder = EnterFolder(gFolder, entry.name);
    if (folder == gFolder) return Tell(Str::ProfileReadFailed);
    ChangeFolder(std::move(folder));
}

std::u16string AskForName(Str prompt) {
    char16_t name[kLongestName + 1] = {};
    ShowEditBoxDialog(gEngineHiiHandle, static_cast<uint16_t>(Str::ProfileTitle), static_cast<uint16_t>(prompt), name,
                      kLongestName);
    return name;
}

void SaveInFolder(const std::u16string& name, ByteView contents) {
    // A separator would put the file somewhere else.
    if (contents.empty() || name.find_first_of(u"\\/:") != name.npos) return Tell(Str::ProfileSaveFailed);
    const std::u16string path = gFolder + name;
    switch (SaveVolumeFile(gVolumeList, path, contents)) {
        case SaveResult::Saved:
            ShowMessageById(Str::ProfileSaved, Format(EngineText(Str::ProfileSavedIn), path), MessageBoxType::Ok);
            break;
        case SaveResult::NotCreated: Tell(Str::CannotCreateFile); break;
        case SaveResult::NotWritten: Tell(Str::ProfileSaveFailed); break;
    }
}

void SaveProfile() {
    const std::u16string name = AskForName(Str::ProfileSavePrompt);
    if (name.empty()) return;
    uint64_t size = 0;
    void* buffer = nullptr;  // It stays the serializer's.
    const bool made = !EFI_ERROR(gSerializer(ProfileMode::Save, &size, &buffer)) && buffer;
    SaveInFolder(name + u".CMO", made ? ViewBytes(buffer, size) : ByteView{});
}

void SaveSettingsList() {
    const std::u16string name = AskForName(Str::ProfileListPrompt);
    const std::u16string text = name.empty() ? u"" : BuildShownSettingsText();
    if (!text.empty()) SaveInFolder(name + u"_setting.txt", BytesOfElements(text));
}

void OnOcProfileKey(WidgetBinding&, NodeEvent event) {
    if (event.action == NodeAction::Cancelled) return ConfirmOcProfileExit();
    const KeyRecord key = GetEventLoop().GetKeyRecord();
    if (event.action != NodeAction::Key || key.scanCode != SCAN_F2) return;
    if (key.shiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) {
        SaveSettingsList();
    } else {
        SaveProfile();
    }
    BuildOcProfileFileList();
}

void OnOcProfileDriveSelect(WidgetBinding& list, NodeEvent event) {
    if (event.action == NodeAction::Cancelled) return ConfirmOcProfileExit();
    std::vector<std::u16string>& drives = list.payload.list.texts;
    if (event.action == NodeAction::Activated) {
        // The names are refilled from the volume list, which a pulled drive shortens.
        return event.value < drives.size() ? ChangeFolder(drives[event.value]) : void();
    }
    drives.clear();
    for (const UsbVolume& drive : gVolumeList.usbVolumes) drives.push_back(drive.name);
}

void OnOcProfileFileSelect(WidgetBinding&, NodeEvent event) {
    if (event.action == NodeAction::Cancelled) ConfirmOcProfileExit();
    if (event.action == NodeAction::Activated) OpenEntry(event.value);
}

constexpr PageTemplateRow Item(Part part, WidgetKind kind, Str text = {}, NodeHandler handler = {},
                               ModelCode model = ModelCode::None) {
    return {.id = part,
            .parent = Part::Root,
            .kind = kind,
            .style = part,
            .text = text,
            .handler = handler,
            .model = model};
}
constexpr PageTemplateRow Image(Part part) { return Item(part, WidgetKind::StateImage); }
constexpr PageTemplateRow Text(Part part, Str text) { return Item(part, WidgetKind::TextItem, text); }

constexpr PageTemplateRow kProfileRows[] = {
    {.id = Part::Root,
     .kind = WidgetKind::Page,
     .style = Part::Root,
     .handler = OnOcProfileKey,
     .model = ModelCode::ProfilePage},
    Image(Part::Background),
    Image(Part::Header),
    Image(Part::Footer),
    Image(Part::Logo),
    Text(Part::Title, Str::ProfileTitle),
    Text(Part::Introduction, Str::ProfileIntroduction),

    Image(Part::InfoPanel),
    Image(Part::InfoIcon),
    Text(Part::InfoHeading, Str::ProfileFlash),
    Text(Part::Model, Str::ProfileModelLine),
    Text(Part::Version, Str::ProfileVersionLine),
    Text(Part::Date, Str::ProfileDateLine),
    Text(Part::Path, Str::ProfilePathLine),

    Image(Part::DrivePanel),
    Text(Part::DriveHeading, Str::ProfileDrive),
    Item(Part::DriveList, WidgetKind::ListBox, {}, OnOcProfileDriveSelect, ModelCode::CancelList),
    Image(Part::FolderPanel),
    Text(Part::FolderHeading, Str::ProfileFolder),
    Item(Part::FileList, WidgetKind::ListBox, {}, OnOcProfileFileSelect, ModelCode::CancelList),

    Image(Part::HelpPanel),
    Image(Part::HelpIcon),
    Text(Part::HelpHeading, Str::ProfileHelp),
    Text(Part::HelpText, Str::ProfileKeys),
    Item(Part::Exit, WidgetKind::Button, Str::ProfileExit, ConfirmOcProfileExit),
};

void FillBoardLines() {
    const BuildSettings& build = gBuildSettings;
    SetHiiStringAllLanguages(Str::ProfileModelLine,
                             Format(u"%s %a", EngineText(Str::ProfileModelLabel), build.boardModel));
    SetHiiStringAllLanguages(Str::ProfileVersionLine, Format(u"%s %a%a", EngineText(Str::ProfileVersionLabel),
                                                             build.versionPart1, build.versionPart2));
    SetHiiStringAllLanguages(Str::ProfileDateLine,
                             Format(u"%s%a", EngineText(Str::ProfileDateLabel), build.releaseDate));
}

void OpenOcProfileDialog() {
    BuildPage(gProfilePage, kProfileRows, ProfileStyles());
    if (gOmitHeaderImage) FreeNode(*FindNodeById(gProfilePage, Part::Logo));
    FillBoardLines();
    gFolder = gVolumeList.usbVolumes.front().name;
    BuildOcProfileFileList();
}

}  // namespace

EFI_STATUS LaunchOcProfileBrowser(ProfileSerializer serializer) {
    if (!serializer) return EFI_INVALID_PARAMETER;
    if (gProfilePage) return EFI_ALREADY_STARTED;
    if (EFI_ERROR(ScanVolumes()) || gVolumeList.usbVolumes.empty()) {
        FreeVolumeList();
        ShowMessageByIds(Str::ProfileNotStarted, Str::ProfileNoDrive, MessageBoxType::Ok);
        return EFI_LOAD_ERROR;
    }
    gSerializer = serializer;
    OpenOcProfileDialog();
    RunDialog(gProfilePage);
    FreeNodeTree(gProfilePage);
    FreeVolumeList();
    return EFI_SUCCESS;
}
