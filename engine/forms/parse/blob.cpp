#include "engine/forms/parse/blob.h"

#include <algorithm>

#include "engine/forms/parse/tables.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/firmware_volume2.h"
#include "uefi/protocol/loaded_image.h"

SetupDataBlob gSetupData;

namespace {

struct StoredHeader {
    uint8_t reserved0[20];
    EFI_GUID rootFormSet;
    uint32_t reserved36;
    uint32_t screenRecord;
    uint32_t pageList;
    uint32_t controlArea;
    uint32_t variableList;
    uint32_t packageLengths;
    uint32_t specialVariables;
    uint32_t formSetList;
};
static_assert(sizeof(StoredHeader) == 68);

struct StoredScreen {
    uint8_t reserved[8];
    uint16_t titleToken;
    uint16_t versionToken;
};

// Followed by the offsets of its controls in the control area.
struct StoredPage {
    uint64_t hiiHandle;
    uint16_t formSetIndex;
    uint16_t formId;
    uint16_t heading;
    uint16_t title;
    uint16_t number;
    uint16_t parent;
    uint32_t flags;
    uint32_t reserved24;
    uint32_t controlCount;
};
static_assert(sizeof(StoredPage) == 32);

// Followed by the manufacturing default, the standard default and the default entries.
struct StoredControl {
    uint64_t hiiHandle;
    uint32_t variableIndex;
    uint16_t questionId;
    uint16_t devicePathToken;
    uint8_t defaultEntryCount;
    uint8_t reserved17;
    uint16_t targetQuestionId;
    ControlType type;
    uint16_t page;
    uint16_t destinationPage;
    uint16_t reserved26;
    uint32_t flags;
    uint16_t help;
    uint16_t subKey;
    uint16_t key;
    uint16_t reserved38;
    uint64_t ifrOffset;
    uint64_t conditionOffset;
    uint16_t storageWidth;
    uint16_t defaultSize;
    uint16_t prompt;
    uint16_t reserved62;
};
static_assert(sizeof(StoredControl) == 64);

class BlobReader {
public:
    explicit BlobReader(ByteView blob) : in_(blob) {}

    std::optional<SetupDataBlob> Read() {
        const auto header = in_.Read<StoredHeader>();
        const auto screen = At<StoredScreen>(header.screenRecord);
        SetupDataBlob blob;
        blob.rootFormSet = header.rootFormSet;
        blob.titleToken = screen.titleToken;
        blob.versionToken = screen.versionToken;
        blob.firstControl = ReadControl(header.controlArea);
        for (const uint32_t offset : OffsetTable(header.pageList)) {
            blob.pages.push_back(ReadPage(offset, header.controlArea));
            blob.pages.back().record.number = static_cast<uint16_t>(blob.pages.size() - 1);
        }
        blob.variables = Records<VariableRecord>(header.variableList);
        blob.specialVariables = Records<SpecialVariable>(header.specialVariables);
        blob.formSets = Records<FormSetRecord>(header.formSetList);
        for (size_t at = header.packageLengths; in_.Ok() && at < header.specialVariables; at += sizeof(uint64_t)) {
            blob.packageLengths.push_back(At<uint32_t>(at));
        }

        for (VariableRecord& variable : blob.variables) {
            variable.name[std::size(variable.name) - 1] = 0;
            variable.hiiHandle = nullptr;
        }
        for (SpecialVariable& special : blob.specialVariables) special.paths[std::size(special.paths) - 1] = 0;
        const auto lacksFormSet = [&](const BlobPage& page) {
            return page.record.formSetIndex >= blob.formSets.size();
        };
        if (!in_.Ok() || blob.pages.empty() || std::ranges::any_of(blob.pages, lacksFormSet)) return std::nullopt;
        return blob;
    }

private:
    template <class Record>
    Record At(size_t offset) {
        in_.Seek(offset);
        return in_.Read<Record>();
    }

    std::vector<uint32_t> Offsets(size_t count) { return ElementsOf<uint32_t>(in_.Bytes(count * sizeof(uint32_t))); }
    std::vector<uint32_t> OffsetTable(size_t table) { return Offsets(At<uint32_t>(table)); }

    template <class Record>
    std::vector<Record> Records(size_t table) {
        std::vector<Record> records;
        for (const uint32_t offset : OffsetTable(table)) records.push_back(At<Record>(table + offset));
        return records;
    }

    BlobPage ReadPage(size_t offset, size_t controlArea) {
        const auto stored = At<StoredPage>(offset);
        BlobPage page;
        page.record.formSetIndex = stored.formSetIndex;
        page.record.formId = stored.formId;
        page.record.heading = stored.heading;
        page.record.title = stored.title;
        page.record.parent = stored.parent;
        page.record.flags = stored.flags;
        for (const uint32_t control : Offsets(stored.controlCount))
            page.controls.push_back(ReadControl(controlArea + control));
        return page;
    }

    BlobControl ReadControl(size_t offset) {
        const auto stored = At<StoredControl>(offset);
        BlobControl control{{}, stored.ifrOffset, stored.conditionOffset};
        ControlRecord& record = control.record;
        record.variableIndex = stored.variableIndex;
        record.questionId = stored.questionId;
        record.devicePathToken = stored.devicePathToken;
        record.targetQuestionId = stored.targetQuestionId;
        record.type = stored.type;
        record.destinationPage = stored.destinationPage;
        record.flags = stored.flags;
        record.prompt = stored.prompt;
        record.help = stored.help;
        record.subKey = stored.subKey;
        record.key = stored.key;
        record.storageWidth = stored.storageWidth;
        record.manufacturingDefault = ToBytes(in_.Bytes(stored.defaultSize));
        record.standardDefault = ToBytes(in_.Bytes(stored.defaultSize));
        for (size_t i = 0; i < stored.defaultEntryCount; ++i) {
            record.defaultEntries.push_back({in_.U16(), ToBytes(in_.Bytes(stored.defaultSize))});
        }
        return control;
    }

    ByteReader in_;
};

}  // namespace

bool SetupDataBlob::Describes(const EFI_GUID& formSet) const {
    return std::ranges::any_of(
        pages, [&](const BlobPage& page) { return formSets[page.record.formSetIndex].guid == formSet; });
}

std::optional<SetupDataBlob> ParseSetupDataBlob(ByteView blob) { return BlobReader(blob).Read(); }

EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image) {
    const auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
    const auto* volume = loaded ? ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle) : nullptr;
    if (!volume) return EFI_UNSUPPORTED;
    const auto file = DevicePath::From(loaded->FilePath).Find<FirmwareFileNode>();
    if (!file) return EFI_NOT_FOUND;

    for (size_t instance = 0;; ++instance) {
        Pool<uint8_t> section;
        size_t size = 0;
        uint32_t authentication = 0;
        const EFI_STATUS status = volume->ReadSection(volume, &file->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                                                      instance, section.OutVoid(), &size, &authentication);
        if (EFI_ERROR(status)) return status;
        ByteReader in{ViewBytes(section.Get(), size)};
        if (in.Guid() != kSetupDataSectionGuid) continue;

        auto blob = ParseSetupDataBlob(in.Rest());
        if (!blob) return EFI_VOLUME_CORRUPTED;
        gSetupData = std::move(*blob);
        ResetTables();
        return EFI_SUCCESS;
    }
}
