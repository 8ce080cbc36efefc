#include "engine/forms/parse/package_notices.h"

#include <algorithm>

#include "engine/forms/form_sets.h"
#include "engine/hii_strings.h"
#include "uefi/base/event.h"
#include "uefi/protocol/hii_database.h"

namespace {

std::vector<EFI_HANDLE> gRegistrations;
std::vector<PackageNotice> gNotices;

// Runs inside the driver that changes the database, perhaps from a timer, so it only takes a note.
EFI_STATUS OnFormPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                               EFI_HII_DATABASE_NOTIFY_TYPE type) {
    const RaisedTpl tpl{TPL_NOTIFY};
    auto notice = std::ranges::find(gNotices, handle, &PackageNotice::handle);
    if (notice == gNotices.end()) notice = gNotices.insert(notice, {handle, false});
    notice->isNewList |= type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartPackageNotices() {
    for (const auto type :
         {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK, EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
        EFI_HANDLE registration = nullptr;
        const EFI_STATUS status = gHii.database->RegisterPackageNotify(gHii.database, EFI_HII_PACKAGE_FORMS, nullptr,
                                                                       OnFormPackageNotify, type, &registration);
        if (EFI_ERROR(status)) {
            StopPackageNotices();
            return status;
        }
        gRegistrations.push_back(registration);
    }
    return EFI_SUCCESS;
}

void StopPackageNotices() {
    for (const EFI_HANDLE registration : gRegistrations)
        gHii.database->UnregisterPackageNotify(gHii.database, registration);
    gRegistrations.clear();
    gNotices.clear();
}

std::vector<PackageNotice> TakePackageNotices() {
    std::vector<PackageNotice> notices;
    {
        const RaisedTpl tpl{TPL_NOTIFY};
        notices = std::exchange(gNotices, {});
    }
    for (const PackageNotice& notice : notices) ForgetOwnStrings(notice.handle);
    return notices;
}

bool IsPackageNotifyPending() { return !gNotices.empty(); }
