// Asks the real driver to show one page of another driver's forms, with few and with many questions, and logs how long
// each took until the page was on the screen: "pages: questions N time T" lines, in microseconds.
#include <algorithm>

#include "board/main.h"
#include "tests/engine/ifr_builder.h"
#include "tests/vm/engine_images/board_probe.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/protocol/form_browser2.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_config_routing.h"
#include "uefi/protocol/hii_database.h"

namespace {

using namespace probe;

constexpr EFI_GUID kGuid = "3A9E6C21-7D54-4B0F-8E19-C52B6A3D7F08"_guid;
constexpr uint16_t kQuestionCounts[] = {1000, 5000};
constexpr int kRuns = 3;
// The page counts as shown once this many passes in a row have drawn nothing.
constexpr int kQuietPasses = 4;

// The settings behind the forms, as a driver keeps them behind its configuration interface.
Bytes gStore(*std::ranges::max_element(kQuestionCounts));

EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing() { return Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>(); }

EFI_HII_CONFIG_ACCESS_PROTOCOL gAccess = {
    .ExtractConfig =
        [](auto*, const char16_t* request, char16_t** progress, char16_t** results) {
            return Routing()->BlockToConfig(Routing(), request, gStore.data(), gStore.size(), results, progress);
        },
    .RouteConfig =
        [](auto*, const char16_t* configuration, char16_t** progress) {
            size_t size = gStore.size();
            return Routing()->ConfigToBlock(Routing(), configuration, gStore.data(), &size, progress);
        },
    .Callback = [](auto...) { return EFI_SUCCESS; },
};

// A form of checkboxes, each with a byte of the store.
EFI_HII_HANDLE AddFormSet(EFI_HANDLE driver, uint16_t questionCount) {
    using namespace ifr;
    ByteWriter questions;
    for (uint16_t id = 1; id <= questionCount; ++id)
        questions.Append(Checkbox({.id = id, .offset = static_cast<uint16_t>(id - 1)}));
    const EFI_GUID guid{kGuid.Data1 + questionCount, kGuid.Data2, kGuid.Data3, {}};
    const Bytes formSet = FormSet(guid, VarStore(guid, "Bench", questionCount), Form(1, questions.Take()));
    const auto package = [](uint8_t type, const Bytes& body) {
        return Join(EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size()), type},
                    body);
    };
    const Bytes packages = Join(package(EFI_HII_PACKAGE_FORMS, formSet), package(EFI_HII_PACKAGE_END, {}));
    const auto size = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size());
    const Bytes list = Join(guid, size, packages);
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    EFI_HII_HANDLE handle = nullptr;
    database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), driver,
                             &handle);
    return handle;
}

// The driver asks for a key in every pass, after it has drawn: once the page has been shown and nothing more is drawn,
// the time is taken, and Escape and then Enter on the question that it asks leave the page.
struct Stopwatch {
    uint64_t start = 0;
    uint64_t shownAt = 0;
    QuietPasses quiet;
    bool left = false;

    KeyRecord NextKey() {
        if (left || !gWholePageShown || !quiet.Reached(kQuietPasses)) return {};
        if (shownAt != 0) {
            left = true;
            return {.character = CHAR_CARRIAGE_RETURN};
        }
        shownAt = gLastBlitEnd;
        return {.scanCode = SCAN_ESC};
    }
};

Stopwatch gStopwatch;

uint64_t TimePage(EFI_HII_HANDLE page) {
    gStopwatch = {.start = Now()};
    gWholePageShown = false;
    auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    browser->SendForm(browser, &page, 1, nullptr, 0, nullptr, nullptr);
    return gStopwatch.shownAt - gStopwatch.start;
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE* table) {
    UseSystemTable(table);
    board::PrepareBoard();
    GetTscFrequency();
    if (const EFI_STATUS status = board::StartSetupDriver(); EFI_ERROR(status)) return status;
    WatchBlits();
    TypeKeys([] { return gStopwatch.NextKey(); });

    const Bytes path = ToBytes(DevicePath().AppendNode(HardwareVendorNode{kGuid}).View());
    EFI_HANDLE driver = nullptr;
    Install(driver, EFI_DEVICE_PATH_PROTOCOL::kGuid, const_cast<uint8_t*>(path.data()));
    Install(driver, gAccess);
    for (const uint16_t questionCount : kQuestionCounts) {
        const EFI_HII_HANDLE page = AddFormSet(driver, questionCount);
        uint64_t fastest = UINT64_MAX;
        for (int run = 0; run < kRuns; ++run) fastest = std::min(fastest, TimePage(page));
        board::Log(Format("pages: questions %d time %lu", questionCount, fastest));
    }
    board::Log("pages: done");
    hw::Halt();
}
