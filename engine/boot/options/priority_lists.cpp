#include "engine/boot/options/priority_lists.h"

#include <map>
#include <utility>

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/legacy_order.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/string_helpers.h"
#include "engine/values/variables.h"
#include "uefi/base/text.h"

namespace {

// Every language's first string is its own name.
constexpr uint16_t kLanguageNameToken = 1;
constexpr char kFallbackLanguage[] = "en-US";

// Points the token at a string of the package that reads the text, and makes one only when the token has none.
uint16_t KeepString(EFI_HII_HANDLE handle, uint16_t& token, const std::u16string& text) {
    const auto shown = token == kNoToken ? std::nullopt : GetHiiString(handle, token);
    if (!shown) {
        token = SetStringInAllLanguages(handle, text);
    } else if (*shown != text) {
        token = SetStringAllLanguages(handle, token, text);
    }
    return token;
}

// Lists are rebuilt at every redraw, and a package never gives a string back; so names keep their tokens.
class NameTokenCache {
public:
    void Adopt(EFI_HII_HANDLE handle) {
        if (std::exchange(handle_, handle) == handle) return;
        tokens_.clear();
        disabledToken_ = kNoToken;
    }

    uint16_t TokenFor(EFI_HII_HANDLE handle, size_t position, const std::u16string& name) {
        if (handle != handle_) return SetStringInAllLanguages(handle, name);
        if (position >= tokens_.size()) tokens_.resize(position + 1, kNoToken);
        return Reuse(tokens_[position], name);
    }

    // The "Disabled" choice that ends each list.
    uint16_t DisabledTokenFor(EFI_HII_HANDLE handle) {
        const std::u16string text = EngineText(Str::Disabled);
        return handle == handle_ ? Reuse(disabledToken_, text) : SetStringInAllLanguages(handle, text);
    }

private:
    uint16_t Reuse(uint16_t& token, const std::u16string& text) {
        if (gVariableEdited) token = kNoToken;
        return KeepString(handle_, token, text);
    }

    EFI_HII_HANDLE handle_ = nullptr;
    std::vector<uint16_t> tokens_;
    uint16_t disabledToken_ = kNoToken;
};

NameTokenCache gBootNameTokens;
NameTokenCache gDriverNameTokens;

void SetPriorityOptions(ControlRecord& control, std::vector<Option> options, uint16_t disabledValue,
                        NameTokenCache& names) {
    options.push_back({names.DisabledTokenFor(control.hiiHandle), disabledValue});
    ReplaceOptions(control, options);
    control.help = GetHelpToken(control.ifr);
}

std::vector<Option> VisibleOptions(const OptionTable& table, EFI_HII_HANDLE handle, size_t preselected,
                                   uint16_t (*nameToken)(EFI_HII_HANDLE, size_t)) {
    std::vector<Option> options;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].IsHidden()) options.push_back({nameToken(handle, i), table[i].number, i == preselected});
    }
    return options;
}

std::vector<std::string> ReadLanguageCodes(const VariableId& variable) {
    const std::string list = AsciiField(ReadVariable(variable).value_or(Bytes{}));
    return SplitLanguageCodes(list);
}

}  // namespace

void BuildBootPriorityOneOf(ControlRecord& control, size_t preselected) {
    gBootNameTokens.Adopt(control.hiiHandle);
    SetPriorityOptions(control, VisibleOptions(gBootOptions, control.hiiHandle, preselected, GetBootOptionNameToken),
                       gFreeBootOptionNumber, gBootNameTokens);
}

void BuildDriverPriorityOneOf(ControlRecord& control, size_t preselected) {
    gDriverNameTokens.Adopt(control.hiiHandle);
    SetPriorityOptions(control,
                       VisibleOptions(gDriverOptions, control.hiiHandle, preselected, GetDriverOptionNameToken),
                       gFreeDriverOptionNumber, gDriverNameTokens);
}

void BuildLegacyGroupOneOf(ControlRecord& control, size_t preselected) {
    const BootOptionRecord* group = SelectedLegacyGroup();
    if (!group) return;
    // The form's offset counts from the group's first index word.
    if (control.ifr.Is(IfrOpcode::OneOf)) {
        const size_t firstWord = group->groupOffset + LegacyGroupEntry::kWordsOffset;
        SetStorageOffset(control, static_cast<uint16_t>(firstWord + GetStorageOffset(control)));
    }
    std::vector<Option> options;
    options.reserve(group->members.size());
    for (const auto& [bbsIndex, name] : group->members)
        options.push_back({SetStringInAllLanguages(control.hiiHandle, name), bbsIndex, options.size() == preselected});
    SetPriorityOptions(control, std::move(options), gFreeBootOptionNumber, gBootNameTokens);
}

void BuildLanguageOneOf(ControlRecord& control) {
    std::vector<Option> options;
    for (Language& language : gLanguages) {
        options.push_back({KeepString(gEngineHiiHandle, language.nameToken, language.name), options.size()});
    }
    ReplaceOptions(control, options);

    // The names are strings of the engine's package, so the question's own texts must move there too: each into one
    // string of its own, made when the list is first built.
    static std::map<std::pair<EFI_HII_HANDLE, uint16_t>, uint16_t> movedTokens;
    const auto moved = [&control](uint16_t token) {
        return KeepString(gEngineHiiHandle, movedTokens[{control.hiiHandle, token}], HiiText(control.hiiHandle, token));
    };
    if (IsQuestion(control.ifr)) SetPromptToken(control, moved(GetPromptToken(control.ifr)));
    SetHelpToken(control, moved(GetHelpToken(control.ifr)));
    control.hiiHandle = gEngineHiiHandle;
}

uint16_t GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t tableIndex) {
    const BootOptionRecord& option = gBootOptions[tableIndex];
    return gBootNameTokens.TokenFor(handle, tableIndex, GetBootOptionName(option).value_or(option.description));
}

uint16_t GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t tableIndex) {
    return gDriverNameTokens.TokenFor(handle, tableIndex, gDriverOptions[tableIndex].description);
}

std::vector<std::string> SplitLanguageCodes(std::string_view list) {
    std::vector<std::string> codes;
    while (!list.empty()) {
        const std::string_view code = list.substr(0, list.find(';'));
        if (!code.empty()) codes.emplace_back(code);
        list.remove_prefix(std::min(code.size() + 1, list.size()));
    }
    return codes;
}

void BuildLanguageTable() {
    std::vector<std::string> codes = ReadLanguageCodes(u"PlatformLangCodes");
    if (codes.empty()) codes = ReadLanguageCodes(u"PlatformLang");
    if (codes.empty()) codes = {kFallbackLanguage};

    gLanguages.clear();
    for (const std::string& code : codes)
        gLanguages.push_back({code, GetHiiString(gEngineHiiHandle, kLanguageNameToken, code).value_or(ToUcs2(code))});
    for (Language& language : gLanguages) language.nameToken = SetStringInAllLanguages(gEngineHiiHandle, language.name);
}
