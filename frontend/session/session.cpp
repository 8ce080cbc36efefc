#include "frontend/session/session.h"

#include "engine/boot/platform/setup_service.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot_flow.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/parse/form_package.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/startup.h"
#include "engine/text/string_helpers.h"
#include "engine/values/changes.h"
#include "engine/values/variables.h"
#include "frontend/advanced/advanced_page.h"
#include "frontend/advanced/favourites.h"
#include "frontend/advanced/tabs.h"
#include "frontend/board_info/board_info.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/bridge/event_handler.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/dialogs/change_list.h"
#include "frontend/dialogs/password_panel.h"
#include "frontend/dialogs/progress_panel.h"
#include "frontend/dialogs/selection_dialog.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/boot_now_popup.h"
#include "frontend/session/exit_actions.h"
#include "frontend/session/pointer.h"
#include "frontend/theme/styles.h"
#include "frontend/tools/hosted_window.h"
#include "frontend/updater.h"
#include "gui/framework/application.h"
#include "gui/framework/display.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/fonts.h"
#include "gui/framework/root_component.h"
#include "gui/widgets/own_text.h"
#include "uefi/base/boot_mode.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"

#include "uefi/protocol/graphics_output.h"
#include "uefi/vendor/image_resource.h"

bool gOmitHeaderImage = false;

namespace {

constexpr EFI_GUID kSetupEnteredSignal = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
constexpr EFI_STATUS_CODE_VALUE kUserSetupProgressCode = 0x03050007;

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetBit = 0x08;
constexpr uint8_t kFullResetCommand = 0x0E;

enum class Blank { Page };
constexpr PageTemplateRow kBlankPage[] = {{.kind = WidgetKind::Page, .style = Blank::Page}};
constexpr StyleGroup kBlankStyles[] = {
    {Blank::Page, {theme::kFullScreen, {Attr::Height, 786}, {Attr::Background, theme::kBlack}}}};

PageNode* gBlankPage = nullptr;
bool gSessionStarted = false;

// While it lives, what other drivers show through the POST services appears as graphical dialogs.
class GraphicalDialogs {
public:
    GraphicalDialogs() {
        gPostServices.ShowMessage = ShowMessageText;
        gPostServices.ShowSelectionMenu = GuiSelectionMenu;
        gPostServices.RunProgressWindow = GuiProgressCallback;
        gPostServices.StartProgressBar = [](size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; };
        gPostServices.AdvanceProgressBar = [] { return EFI_SUCCESS; };
    }
    ~GraphicalDialogs() {
        gPostServices.ShowMessage = before_.ShowMessage;
        gPostServices.ShowSelectionMenu = before_.ShowSelectionMenu;
        gPostServices.RunProgressWindow = before_.RunProgressWindow;
        gPostServices.StartProgressBar = before_.StartProgressBar;
        gPostServices.AdvanceProgressBar = before_.AdvanceProgressBar;
    }

private:
    const PostServicesProtocol before_ = gPostServices;
};

void SelectGuiGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
    for (uint32_t mode = 0;; ++mode) {
        size_t size = 0;
        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
        if (EFI_ERROR(graphics.QueryMode(&graphics, mode, &size, &info))) return;
        if (Pool<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> { info } -> HorizontalResolution != kDesignWidth) continue;
        graphics.SetMode(&graphics, mode);
        return;
    }
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {};
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics.Mode->Info;
    graphics.Blt(&graphics, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution, mode.VerticalResolution, 0);
}

bool BuildSession() {
    gEnterSetupRequest = false;
    SignalSetupEntered();
    if (EFI_ERROR(BuildSetupData())) return false;
    NoteStoresLoaded();
    RememberSavedLanguage();
    InvokeHook(HookId::SetupPages);
    InvokeHook(HookId::SetupEntered);
    if (const auto resetNotice = FindSpecialVarStore()) WriteVariableNumber(*resetNotice, 0, sizeof(uint16_t), 0);
    RememberSessionStartValues();

    InitBoardInfo();
    EnterBriskMode();
    EnterAdvancedModeTabs();
    BuildFavouritesList();
    LoadFavourites();
    return true;
}

bool StartsInBriskMode() {
    if (gFormRequest) return false;  // The forms that another driver has asked for are not on the dashboard.
    const auto setup = FindSetupVariable(kSetupVariableName, kSetupVariableGuid);
    return ReadAt<uint8_t>(setup, offsetof(SetupVariable, startInBriskMode)).value_or(0) != 0;
}

void GuiMain() {
    GetEventLoop().ClearQuit();
    gOmitHeaderImage = ReadStoredSetup().value_or(SetupVariable{}).omitHeaderImage != 0;
    BuildPage(gBlankPage, kBlankPage, kBlankStyles);
    BuildFrontPage();
    BuildBootPriorityPanel();
    BuildBbsMenuPanel();  // Asks for the setup password, still in text mode.
    ShowPage(gBlankPage);

    const GraphicalDialogs dialogs;
    if (gPostStatus == PostStatus::BootNowMenu) {
        gEnterSetupRequest = false;
        ShowBootPopupFromGui();
        gEnterSetupRequest = true;
    }
    gPostStatus = PostStatus::InSetup;

    const EFI_BOOT_MODE bootMode = GetBootMode();
    const bool updateFirst = bootMode == BOOT_ON_FLASH_UPDATE || bootMode == BOOT_IN_RECOVERY_MODE;
    updateFirst ? void(BriskFlash_Entry()) : StartSetupSession();
    BriskFlash_EntryAtStart();
    if (!GetEventLoop().IsQuitting()) GetEventLoop().RunMainLoop();
}

void ReleaseGuiResources() {
    DetachHostedWindow();
    ClosePointer();
    ClearPasswordFields();
    FreeAllPages();
    CloseScreen();
    ReleaseGuiFonts();
}

void ReleaseEngineData() {
    if (!std::exchange(gSessionStarted, false)) return;
    ShutdownEngine();
    ForgetSessionStartValues();
    ForgetDriverPageParent();
    gEditedBootOrder.clear();
}

void ResetSystem() {
    InvokeHook(HookId::BeforeReset);
    if (hw::ReadPort8(kResetControlPort) & kFullResetBit) hw::WritePort8(kResetControlPort, kFullResetCommand);
    gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
}

EFI_STATUS RunGraphicalSetup() {
    auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    auto* images = Locate<ImageResourceProtocol>();
    if (!graphics || !images) return EFI_NOT_FOUND;
    SelectGuiGraphicsMode(*graphics);
    GetDisplay().Attach(graphics);
    if (!OpenPointer(GetDisplay().GetWidth(), GetDisplay().GetHeight())) return EFI_NOT_FOUND;

    images->Open(&kGuiImageFile);
    LoadGuiFonts();
    OpenScreen();
    GuiMain();
    ClearScreen(*graphics);
    ReleaseGuiResources();
    images->Close(&kGuiImageFile);

    ReleaseEngineData();
    if (gResetRequired) ResetSystem();
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EnterGraphicalSetup() {
    CloseSecondaryPostTimer();
    gSetupActive = true;
    FormatSetupTitleStrings();
    const EFI_STATUS status = RunGraphicalSetup();
    gSetupActive = false;
    return status;
}

void SignalSetupEntered() {
    static bool signalled = false;
    if (std::exchange(signalled, true)) return;
    SignalEngineEvent(kSetupEnteredSignal);
    InvokeHook(HookId::BeforeSetup);
    // The password prompt may have switched to a text mode.
    auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    if (graphics && gSetupActive) SelectGuiGraphicsMode(*graphics);
    SignalEngineEvent(kSetupEnteredSignal);
    ReportProgressCode(kUserSetupProgressCode);
}

void StartSetupSession() {
    ShowPage(gBlankPage);
    if (!gSessionStarted && !BuildSession()) return QuitSession();
    gSessionStarted = true;
    ShowStartTab();
    gModeFocus = gCurrentFocus;
    if (StartsInBriskMode()) RefreshBriskMode();
}

void QuitSession() { GetEventLoop().Quit(); }

KeyActionCode TranslateKey(const KeyRecord& key) { return MapKeyToAction(key); }

void ShowRequestedPage() {
    CollectFreedNodes();
    if (std::exchange(gLanguageChanged, false)) ShowPage(gAdvancedPage, gAdvancedFocus);
}

std::u16string WidgetText(Str id) { return EngineText(id); }

void ApplyFormChanges() {
    if (gSessionStarted) DrainPendingPackageNotifies();
}
