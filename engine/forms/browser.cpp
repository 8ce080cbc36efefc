#include "engine/forms/browser.h"

#include "engine/boot/post/post_screen.h"
#include "engine/boot_flow.h"
#include "engine/forms/form_context.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/parse/form_package.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/text/browser/services.h"
#include "engine/text/string_helpers.h"
#include "engine/values/config_strings.h"
#include "engine/values/variables.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/simple_text_input.h"

namespace {

EFI_STATUS ShowRequestedForms(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSet) {
    BringUpPostScreen();

    FormRequest request;
    for (const EFI_HII_HANDLE handle : handles) {
        if (ExportFormPackage(handle)) request.handles.push_back(handle);
    }
    if (request.handles.empty()) return EFI_NOT_FOUND;
    if (formSet) request.formSet = *formSet;

    if (gVariableCache.empty()) {
        FreeCacheTemplate();
        LoadVariableCache();
    }
    LowerTaskPriority();
    FormatSetupTitleStrings();
    if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
    const bool setupWasRequested = gEnterSetupRequest;
    StopPostHotKeyTimer();

    gFormRequest = std::move(request);
    const EFI_STATUS status = EnterGraphicalSetup();
    gFormRequest.reset();
    gEnterSetupRequest = setupWasRequested;
    return status;
}

EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t handleCount,
                    const EFI_GUID* formSet, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST*) {
    if (gSetupActive || PageBrowserExists()) {
        ShowEngineMessage(EngineText(Str::SendFormUnsupportedTitle), EngineText(Str::SendFormUnsupported));
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status =
        handles && handleCount ? ShowRequestedForms({handles, handleCount}, formSet) : EFI_INVALID_PARAMETER;
    DropPendingPackageNotifies();
    FreeCacheTemplate();
    return status;
}

// Several form sets may declare a store of the same name: the calling one's own is meant.
std::optional<uint32_t> FindBufferStore(const EFI_GUID& guid, const char16_t* name, EFI_HII_HANDLE caller) {
    std::optional<uint32_t> found;
    for (uint32_t index = 0; name && index < gVariableList.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        if (variable.flags & (VariableFlag::kEfiVariable | VariableFlag::kNameValue)) continue;
        if (variable.guid != guid || variable.Name() != name) continue;
        found = index;
        if (variable.hiiHandle == caller) break;
    }
    return found;
}

bool IsStoreOf(uint32_t index, EFI_HII_HANDLE caller) {
    return index < gVariableList.size() && gVariableList[index].hiiHandle == caller &&
           !(gVariableList[index].flags & VariableFlag::kScratch);
}

// Without a name a driver means the store of the question it is being told about. A link or an action has none: the
// driver then means its form set's buffer store, never a store of another form set that an index of 0 would name.
std::optional<uint32_t> FindDefaultStore(const FormContext& context) {
    if (IsStoreOf(context.variableIndex, context.hiiHandle)) return context.variableIndex;
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const bool isBuffer = !(gVariableList[index].flags & (VariableFlag::kEfiVariable | VariableFlag::kNameValue));
        if (isBuffer && IsStoreOf(index, context.hiiHandle)) return index;
    }
    return std::nullopt;
}

EFI_STATUS RetrieveBrowserData(ByteView value, size_t* resultsSize, char16_t* results) {
    const std::u16string text = FormatConfigBlock(value);
    const size_t size = (text.size() + 1) * sizeof(char16_t);
    if (std::exchange(*resultsSize, size) < size) return EFI_BUFFER_TOO_SMALL;
    std::memcpy(results, text.c_str(), size);
    return EFI_SUCCESS;
}

EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, size_t* resultsSize, char16_t* results, bool retrieve,
                           const EFI_GUID* guid, const char16_t* name) {
    const FormContext* context = FormContext::Current();
    if (!context) return EFI_UNSUPPORTED;
    if (!resultsSize || (!results && (*resultsSize || !retrieve))) return EFI_INVALID_PARAMETER;

    const auto index = guid ? FindBufferStore(*guid, name, context->hiiHandle) : FindDefaultStore(*context);
    if (!index) return EFI_NOT_FOUND;
    const VariableRecord& variable = gVariableList[*index];
    if (variable.flags & VariableFlag::kEfiVariable) return EFI_INVALID_PARAMETER;
    if (variable.flags & (VariableFlag::kNameValue | VariableFlag::kScratch)) return EFI_UNSUPPORTED;

    // Drivers ask from FORM_OPEN on, before the current values are loaded.
    Bytes value = ReadVariableCached(*index);
    if (value.size() < variable.size) value.resize(variable.size);
    if (retrieve) return RetrieveBrowserData(value, resultsSize, results);
    return ApplyConfigBlocks(results, value) ? ReplaceVariableValue(*index, value) : EFI_INVALID_PARAMETER;
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser = {SendForm, BrowserCallback};

void UninstallOtherFormBrowser() {
    const auto handles = HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>();
    if (handles.empty()) return;
    if (auto* browser = ProtocolOn<EFI_FORM_BROWSER2_PROTOCOL>(handles.front())) Uninstall(handles.front(), *browser);
}
