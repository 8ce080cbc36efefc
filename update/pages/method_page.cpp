#include "update/pages/method_page.h"

#include "update/internet/internet_update.h"
#include "update/pages/card.h"
#include "update/pages/file_page.h"

namespace {

constexpr Tile kMethods[] = {
    {CardStyle::ViaStorage, Str::ViaStorage, BriskFlash_ShowDrives},
    {CardStyle::ViaInternet, Str::ViaInternet, NetUpdate_Start},
};

}  // namespace

void BriskFlash_BuildMethodPage() { ShowChoice(Str::MethodTitle, Str::MethodPrompt, kMethods, false); }
