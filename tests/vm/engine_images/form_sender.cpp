// Takes the boot manager's place and asks the real driver, three times, to show the forms of a stock driver.
#include "board/main.h"
#include "board/platform/debug_log.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/form_browser2.h"
#include "uefi/protocol/hii_database.h"

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE* table) {
    UseSystemTable(table);
    board::PrepareBoard();
    board::StartSetupDriver();

    EFI_HII_HANDLE handles[64];
    size_t size = sizeof handles;
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles);

    EFI_HII_HANDLE newest = handles[size / sizeof *handles - 2];  // The board's own forms came last.
    const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    for (int visit = 1; visit <= 3; ++visit) {
        const EFI_STATUS status = browser->SendForm(browser, &newest, 1, nullptr, 0, nullptr, nullptr);
        board::Log(Format("sender: visit %d %r", visit, status));
    }
    hw::Halt();
}
