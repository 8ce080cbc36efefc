#include "frontend/tools/settings_list.h"

#include <algorithm>

#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "frontend/dialogs/change_list.h"
#include "uefi/base/format.h"
#include "uefi/vendor/setup_variable.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr size_t kLongestLine = 100;

constexpr uint16_t kUnlistedForms[] = {0,      0x2715, 0x2726, 0x2727, 0x2728, 0x2729, 0x272A,
                                       0x272B, 0x2737, 0x275A, 0x275B, 0x280B, 0x281B, 0x28ED};

bool IsListed(const PageRecord& page) {
    const FormSetRecord* formSet = page.IsLive() ? GetFormSet(page) : nullptr;
    return formSet && formSet->guid == kSetupFormSetGuid && !(page.flags & PageFlag::kDriverPage) &&
           std::ranges::count(kUnlistedForms, page.formId) == 0;
}

std::u16string SettingLine(const ControlRecord& control) {
    std::u16string prompt = HiiText(control.hiiHandle, GetPromptToken(control.ifr));
    prompt.erase(prompt.find_last_not_of(u' ') + 1);
    return Format(u"%s [%s]", prompt, CurrentValueText(control)).substr(0, kLongestLine) + u"\r\n";
}

}  // namespace

std::u16string BuildShownSettingsText() {
    std::u16string lines;
    for (const PageRecord& page : gPageList) {
        if (!IsListed(page)) continue;
        for (const ControlRecord* control : page.controls) {
            if (IsShownSetting(*control)) lines += SettingLine(*control);
        }
    }
    return lines.empty() ? lines : kByteOrderMark + TimeStampLine() + u"\r\n" + lines;
}
