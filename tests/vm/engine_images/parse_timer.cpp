// Logs how long the engine takes to parse form sets of different sizes, in ticks of the time-stamp counter.
#include <algorithm>

#include "board/platform/debug_log.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/parse/form_package.h"
#include "tests/engine/ifr_builder.h"
#include "tests/vm/engine_images/engine_probe.h"
#include "uefi/base/format.h"
#include "uefi/hardware.h"
#include "uefi/protocol/hii_database.h"

namespace {

constexpr EFI_GUID kGuid = "5C1E7B90-44D2-4A6F-9B38-0E7D2A61C4F5"_guid;
constexpr uint16_t kQuestionsPerForm = 20;
constexpr int kRuns = 15;
constexpr uint16_t kSmallFormSet = 5000;
constexpr uint16_t kLargeFormSet = 50000;

// A chain of forms whose questions have options, defaults and conditions, and one of which has no storage.
EFI_HII_HANDLE AddFormSet(uint16_t questionCount) {
    using namespace ifr;
    ByteWriter forms;
    for (uint16_t first = 1; first <= questionCount; first += kQuestionsPerForm) {
        ByteWriter questions;
        for (uint16_t id = first + 1; id < first + kQuestionsPerForm; ++id) {
            questions.Append(
                SuppressIf(Equals(first, 1), OneOf8({id, id}, Choice(0), Choice(1, EFI_IFR_OPTION_DEFAULT))));
        }
        forms.Append(
            Form(first, Checkbox({.id = first, .store = 0}), questions.Take(), Link(first + kQuestionsPerForm)));
    }
    const auto package = [](uint8_t type, const Bytes& body) {
        return Join(EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size()), type},
                    body);
    };
    const Bytes packages =
        Join(package(EFI_HII_PACKAGE_FORMS, FormSet(kGuid, VarStore(kGuid, "Bench", questionCount + 1), forms.Take())),
             package(EFI_HII_PACKAGE_END, {}));
    const auto size = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size());
    const Bytes list = Join(EFI_GUID{questionCount, 0, 0, {}}, size, packages);
    EFI_HII_HANDLE handle = nullptr;
    gHii.database->NewPackageList(gHii.database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                  nullptr, &handle);
    return handle;
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE* table) {
    TakeOverFromDriver(table);
    // The sizes take turns, so that a busy host slows both alike.
    struct Size {
        uint16_t questions;
        EFI_HII_HANDLE formSet;
        uint64_t fastest = UINT64_MAX;
        size_t controls = 0;
    };
    Size sizes[] = {{kSmallFormSet, AddFormSet(kSmallFormSet)}, {kLargeFormSet, AddFormSet(kLargeFormSet)}};
    for (int run = 0; run < kRuns; ++run) {
        for (Size& size : sizes) {
            gFormRequest.emplace().handles.push_back(size.formSet);
            const uint64_t start = hw::ReadTimeStamp();
            ParseAllFormSets();
            size.fastest = std::min(size.fastest, hw::ReadTimeStamp() - start);
            size.controls = 0;
            for (const PageRecord& page : gPageList) size.controls += page.IsLive() ? page.controls.size() : 0;
            FreeMergedTables();
        }
    }
    for (const Size& size : sizes) {
        board::Log(Format("timer: questions %d controls %d ticks %d", size.questions, size.controls, size.fastest));
    }
    board::Log("timer: done");
    hw::Halt();
}
