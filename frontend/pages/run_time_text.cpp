#include "frontend/pages/run_time_text.h"

#include <string>

#include "engine/hii_strings.h"
#include "frontend/pages/node_widgets.h"
#include "uefi/protocol/hii_string.h"

namespace {

constexpr size_t kMaxTextLength = 1023;
constexpr char kLanguageSeparator = ';';

}  // namespace

EFI_STATUS SetHiiStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token, std::u16string_view text) {
    EFI_HII_STRING_PROTOCOL* strings = gHii.strings;
    size_t size = 0;
    EFI_STATUS status = strings->GetLanguages(strings, handle, nullptr, &size);
    if (status != EFI_BUFFER_TOO_SMALL) return status;
    std::string languages(size, '\0');
    status = strings->GetLanguages(strings, handle, languages.data(), &size);

    NoteStringsSet(handle);
    const std::u16string value{text.substr(0, kMaxTextLength)};
    for (std::string_view rest = languages.c_str(); !EFI_ERROR(status) && !rest.empty();) {
        const std::string language{rest.substr(0, rest.find(kLanguageSeparator))};
        rest.remove_prefix(std::min(rest.size(), language.size() + 1));
        status = strings->SetString(strings, handle, token, language.c_str(), value.c_str(), nullptr);
    }
    return status;
}

EFI_STATUS SetHiiStringAllLanguages(Str id, std::u16string_view text) {
    return SetHiiStringAllLanguages(gEngineHiiHandle, static_cast<uint16_t>(id), text);
}

void ShowNodeText(PageNode& node, std::u16string_view text) {
    node.model.payload.text = text.empty() ? u" " : text;  // A label keeps its old text when it is given none.
    PushNodeTexts(node);
}
