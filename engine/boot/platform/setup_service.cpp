#include "engine/boot/platform/setup_service.h"

#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/startup.h"
#include "engine/values/changes.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

namespace {

// A u32 count, a u32 offset from the table's start for each variable, then the records.
Bytes BuildVariableTable() {
    const size_t count = gVariableList.size();
    const size_t firstRecord = AlignUp((1 + count) * sizeof(uint32_t), alignof(VariableRecord));
    ByteWriter table;
    table.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) table.U32(static_cast<uint32_t>(firstRecord + i * sizeof(VariableRecord)));
    table.Align(alignof(VariableRecord)).Append(BytesOfElements(gVariableList));
    return table.Take();
}

// The tables are good until the next call; the buffers that they point to are the live ones.
EFI_STATUS GetVariableTables(SetupVariableTables* tables) {
    static std::vector<SetupVariableBuffer> values;
    static Bytes variables;
    if (!tables) return EFI_INVALID_PARAMETER;

    values.assign(gVariableList.size(), {});
    for (size_t i = 0; i < std::min(values.size(), gVariableCache.size()); ++i)
        values[i] = {gVariableCache[i].data(), gVariableCache[i].size()};
    variables = BuildVariableTable();
    *tables = {values.data(), variables.data()};
    return EFI_SUCCESS;
}

EFI_STATUS WriteVariableByIndex(uint32_t index, const void* data, size_t size) {
    // The data may be the live buffer, which the write replaces.
    return data ? WriteSetupVariable(index, ToBytes(ViewBytes(data, size))) : EFI_INVALID_PARAMETER;
}

void* ReadVariableByIndex(uint32_t index, size_t* size) {
    const Bytes value = ReadSetupVariable(index);
    Pool<uint8_t> copy = value.empty() ? Pool<uint8_t>{} : PoolCopy(value);
    if (size) *size = copy ? value.size() : 0;
    return copy.Release();
}

uint8_t ShowHiiMessageBox(const HiiMessageRequest* request, uint8_t type) {
    if (!request) return SetupServiceProtocol::kMessageBoxFailed;
    const std::u16string title = GetHiiStringBuffer(request->hiiHandle, request->titleToken).value_or(u"");
    const std::u16string text = GetHiiStringBuffer(request->hiiHandle, request->messageToken).value_or(u"");
    uint8_t answer = 0;
    const EFI_STATUS status = gPostServices.ShowMessage(title.c_str(), text.c_str(), MessageBoxType{type}, &answer);
    return EFI_ERROR(status) ? SetupServiceProtocol::kMessageBoxFailed : answer;
}

EFI_STATUS FindVariableByName(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size) {
    if (!name || !guid || !buffer || !size) return EFI_INVALID_PARAMETER;
    const MutableByteView value = FindSetupVariable(name, *guid);
    if (value.empty()) return EFI_NOT_FOUND;
    *buffer = value.data();
    *size = value.size();
    return EFI_SUCCESS;
}

EFI_STATUS ShowTextInputDialog(EFI_HII_HANDLE handle, uint16_t title, uint16_t prompt, char16_t* buffer,
                               size_t length) {
    ShowEditBoxDialog(handle, title, prompt, buffer, length);
    return EFI_SUCCESS;
}

SetupServiceProtocol gSetupService = {
    .GetVariableTables = GetVariableTables,
    .WriteSetupVariable = WriteVariableByIndex,
    .ReadSetupVariable = ReadVariableByIndex,
    .ShowHiiMessageBox = ShowHiiMessageBox,
    .FindSetupVariable = FindVariableByName,
    .GetEditCommitFlags = GetEditCommitFlags,
    .Reserved = [] { return EFI_SUCCESS; },
    .ShowTextInputDialog = ShowTextInputDialog,
    .LaunchOcProfileBrowser = LaunchOcProfileBrowser,
    .LoadSetupDefaultsService = [] { LoadDefaults(gStdDefaultsCache); },
};

}  // namespace

void InstallSetupServiceProtocol() {
    // On a later visit the interface is there already, and this fails harmlessly.
    Install(gImageHandle, gSetupService);
    SignalEngineEvent(kSetupServiceReadyGuid);
}

MutableByteView FindSetupVariable(std::u16string_view name, const EFI_GUID& guid) {
    const auto index = FindVariable(name, guid);
    return index && *index < gVariableCache.size() ? gVariableCache[*index] : MutableByteView{};
}
