#include "update/pages/file_page.h"

#include "engine/boot/platform/setup_service.h"
#include "engine/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/progress_panel.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/tools/volumes.h"
#include "gui/framework/event_loop.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/build_settings.h"
#include "uefi/vendor/setup_variable.h"
#include "update/flashing.h"
#include "update/internet/internet_update.h"
#include "update/pages/styles.h"
#include "update/updater.h"

namespace {

using enum WidgetKind;
using enum FileStyle;

constexpr NameFilters kCapsuleNames{u".cap", u".CAP"};
constexpr uint64_t kFullPercent = 100;

void BriskFlash_PageKeyCallback(WidgetBinding&, NodeEvent event);
void BriskFlash_DriveListCallback(WidgetBinding& list, NodeEvent event);
void BriskFlash_FileListCallback(WidgetBinding& list, NodeEvent event);

// Each row's style is its id too.
constexpr PageTemplateRow Row(FileStyle parent, WidgetKind kind, FileStyle style, Str text = {},
                              NodeHandler handler = {}, ModelCode model = {}) {
    return {
        .id = style, .parent = parent, .kind = kind, .style = style, .text = text, .handler = handler, .model = model};
}

constexpr PageTemplateRow Line(FileStyle parent, FileStyle style) {
    return Row(parent, TextItem, style, {}, {}, ModelCode::StaticText);
}

constexpr PageTemplateRow kFilePage[] = {
    {.id = Root,
     .kind = ScrollPage,
     .style = Root,
     .handler = BriskFlash_PageKeyCallback,
     .model = ModelCode::UpdaterPage},
    Row(Root, StateImage, Backdrop),
    Row(Root, StateImage, CornerImage),
    Row(Root, StateImage, TitleImage),
    Row(Root, TextItem, Title, Str::UpdaterTitle),
    Row(Root, StateImage, FlashIcon),
    Row(Root, TextItem, FlashHeading, Str::FlashHeading),
    Line(Root, RunningModel),
    Line(Root, RunningVersion),
    Line(Root, RunningDate),
    Line(Root, Path),
    Row(Root, TextItem, DriveHeading, Str::DriveHeading),
    Row(Root, TextItem, FolderHeading, Str::FolderHeading),
    Row(Root, Button, Internet, Str::InternetOffline, NetUpdate_Start),
    Row(Root, Separator, Rule),
    Row(Root, StateImage, StorageIcon),
    Row(Root, TextItem, StorageHeading, Str::StorageDevices),
    Row(Root, ListBox, Drives, {}, BriskFlash_DriveListCallback, ModelCode::CancelList),
    Row(Root, ListBox, Files, {}, BriskFlash_FileListCallback, ModelCode::CancelList),
    Row(Root, StateImage, FileIcon),
    Row(Root, TextItem, FileHeading, Str::FileHeading),
    Line(Root, ChosenModel),
    Line(Root, ChosenVersion),
    Line(Root, ChosenDate),
    Row(Root, Page, HelpBox),
    Row(HelpBox, StateImage, HelpIcon),
    Row(HelpBox, TextItem, HelpHeading, Str::UpdaterHelp),
    Row(HelpBox, TextItem, HelpText, Str::UpdaterKeyHelp),
    Row(Root, Button, Exit, Str::UpdaterExit, BriskFlash_Leave),
};

constexpr PageTemplateRow kProgressBox[] = {
    Row(Root, Page, ProgressBox),
    Row(ProgressBox, TextItem, Status, Str::Processing),
    Row(ProgressBox, Slider, Bar, {}, {}, ModelCode::ProgressBar),
};

PageNode* gFilePage;
std::u16string gFolder;

PageNode* Node(FileStyle style) { return FindNodeById(gFilePage, style); }

std::optional<SetupVariable> StoredSetup() {
    return ReadVariableAs<SetupVariable>({kSetupVariableName, kSetupVariableGuid});
}

void SetLine(FileStyle style, std::u16string text) {
    PageNode* node = Node(style);
    if (!node) return;
    node->model.payload.text = std::move(text);
    UpdateNodeTexts(*node);
    if (node->View()) RefreshNodeTree(*node);
}

void ShowInfo(const ImageInfo& info, FileStyle model, FileStyle version, FileStyle date) {
    SetLine(model, EngineText(Str::ImageModel) + info.model);
    SetLine(version, EngineText(Str::ImageVersion) + info.version);
    SetLine(date, EngineText(Str::ImageDate) + info.date);
}

void BriskFlash_ShowCurrentInfo() {
    const auto* flash = Locate<VEXA_FLASH_PROTOCOL>();
    if (!flash) return;
    ShowInfo({Format(u" %a", +flash->DataBlock->ModelText),
              Format(u" %a%a", gBuildSettings.versionPart1, gBuildSettings.versionPart2),
              ToUcs2(gBuildSettings.releaseDate)},
             RunningModel, RunningVersion, RunningDate);
}

void ShowWithFocus(FileStyle style) {
    PageNode* node = Node(style);
    gCurrentFocus = node ? &node->model : nullptr;
    ShowPage(gFilePage, gCurrentFocus);
}

/// A folder that cannot be listed leaves the page as it was, and gives false.
bool FillFileList(const std::u16string& folder) {
    const auto listing = ListDirectory(gVolumeList, folder, kCapsuleNames);
    PageNode* files = Node(Files);
    if (!listing || !files) return false;
    gFolder = folder;
    BriskFlash_ShowPath(gFolder);

    ListSource& list = files->model.payload.list = {.columns = kDirectoryColumns};
    for (const DirectoryEntry& entry : *listing) list.texts.push_back(FormatDirectoryLine(entry));
    files->RaiseDirty(DirtyLevel::Content);
    return true;
}

void BriskFlash_ListFiles(const std::u16string& folder) {
    if (!FillFileList(folder) || !Node(Files)->View()) return;
    ShowWithFocus(Node(Files)->model.payload.list.texts.empty() ? Drives : Files);
}

bool TpmHoldsDiskKeys() {
    const auto current = ReadAt<SetupVariable>(FindSetupVariable(kSetupVariableName, kSetupVariableGuid));
    const auto stored = StoredSetup();
    return current && stored && current->tpmAbsent == 0 && stored->tpmSupport == 1;
}

void OfferFile(const std::u16string& name) {
    if (TpmHoldsDiskKeys() && !ShowMessageByIds(Str::ImportantNotice, Str::SuspendEncryption, MessageBoxType::YesNo)) {
        return;
    }
    if (!ShowMessageByIds(Str::UpdaterName, Str::ReadThisFile, MessageBoxType::YesNo)) return;
    File file = OpenVolumeFile(gVolumeList, gFolder + name, FileAccess::Read);
    const Bytes image = ReadWholeFile(file);
    if (image.empty()) {
        ShowMessageByIds(Str::UpdaterName, Str::ReadingFailed, MessageBoxType::Ok);
        return;
    }
    BriskFlash_OfferImage(image, ImageOrigin::Local, gFolder);
    BriskFlash_ShowPath(gFolder);
}

void BriskFlash_PageKeyCallback(WidgetBinding&, NodeEvent event) {
    if (event.action == NodeAction::Cancelled) BriskFlash_Leave();
}

/// What both lists do alike. True when a row was chosen.
bool IsChoice(NodeEvent event) {
    if (gVolumeList.volumes.empty()) ScanVolumes();
    if (event.action == NodeAction::Cancelled) BriskFlash_Leave();
    return event.action == NodeAction::Activated;
}

void BriskFlash_DriveListCallback(WidgetBinding& list, NodeEvent event) {
    if (IsChoice(event)) BriskFlash_ListFiles(Format(u"fs%d:\\", event.value));
    if (event.action != NodeAction::FillList) return;
    list.payload.list.texts.clear();
    for (const Volume& volume : gVolumeList.volumes) list.payload.list.texts.push_back(volume.displayText);
}

void BriskFlash_FileListCallback(WidgetBinding&, NodeEvent event) {
    if (!IsChoice(event)) return;
    const auto listing = ListDirectory(gVolumeList, gFolder, kCapsuleNames);
    if (!listing || event.value >= listing->size()) return;
    const DirectoryEntry& entry = (*listing)[event.value];
    if (entry.isFolder) return BriskFlash_ListFiles(EnterFolder(gFolder, entry.name));
    OfferFile(entry.name);
    ShowWithFocus(Files);
}

}  // namespace

void BriskFlash_BuildFilePage() {
    std::vector<PageTemplateRow> rows{std::begin(kFilePage), std::end(kFilePage)};
    if (StoredSetup().value_or(SetupVariable{}).omitHeaderImage) rows = DeleteTemplateRows(rows, CornerImage);
    if (gVolumeList.volumes.empty()) rows = DeleteTemplateRows(DeleteTemplateRows(rows, Drives), Files);
    BuildPage(gFilePage, rows, FilePageStyles());

    gFolder = u"fs0:\\";
    BriskFlash_ShowPath(gFolder);
    BriskFlash_ShowCurrentInfo();
    BriskFlash_ListFiles(gFolder);
    gCurrentPage = gFilePage;
    BriskFlash_ShowDrives();
}

void BriskFlash_ShowDrives() { ShowWithFocus(Drives); }

void BriskFlash_RefreshFiles() {
    if (FillFileList(gFolder) && Node(Files)->View()) RefreshNodeTree(*Node(Files));
}

void BriskFlash_ShowPath(std::u16string_view path) { SetLine(Path, EngineText(Str::UpdaterFilePath).append(path)); }

void BriskFlash_ShowNewInfo(const ImageInfo& info) { ShowInfo(info, ChosenModel, ChosenVersion, ChosenDate); }

void BriskFlash_ShowOnline(bool online) {
    SetLine(Internet, EngineText(online ? Str::InternetOnline : Str::InternetOffline));
}

void BriskFlash_ShowProcessing() {
    ShowPage(gFilePage, gCurrentFocus);
    ReleaseNodeWidgets(*Node(HelpBox));
    PageNode& box = AppendNodes(*gFilePage, kProgressBox);
    ApplyStyleTable(box, FilePageStyles());
    CreateNodeWidgets(box);
    BriskFlash_ShowProgress(0, 1);
}

void BriskFlash_ShowProgress(uint32_t done, uint32_t total) {
    gProgressValue = total == 0 ? 0 : static_cast<uint32_t>(done * kFullPercent / total);
    RedrawNodeTree(*Node(Bar));
    GetEventLoop().Draw();
}

void BriskFlash_EndProcessing() {
    FreeNode(*Node(ProgressBox));
    CreateNodeWidgets(*Node(HelpBox));
}
