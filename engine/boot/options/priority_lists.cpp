#include "engine/boot/options/priority_lists.h"

#include <map>
#include <memory>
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

// A package never gives a string back, so names keep their tokens; and the rows of a list share the list.
class NameTokenCache {
public:
    void Adopt(EFI_HII_HANDLE handle) {
        if (std::exchange(handle_, handle) == handle) return;
        tokens_.clear();
        shared_ = nullptr;
    }

    // The list that the rows of one expansion share; none before the first of them.
    std::shared_ptr<const SharedOptions>& Shared() { return shared_; }

    uint16_t TokenFor(EFI_HII_HANDLE handle, size_t position, const std::u16string& name) {
        if (handle != handle_) return SetStringInAllLanguages(handle, name);
        if (position >= tokens_.size()) tokens_.resize(position + 1, kNoToken);
        return Reuse(tokens_[position], name);
    }

private:
    uint16_t Reuse(uint16_t& token, const std::u16string& text) {
        if (gVariableEdited) token = kNoToken;
        return KeepString(handle_, token, text);
    }

    EFI_HII_HANDLE handle_ = nullptr;
    std::vector<uint16_t> tokens_;
    std::shared_ptr<const SharedOptions> shared_;
};

NameTokenCache gBootNameTokens;
NameTokenCache gDriverNameTokens;
std::shared_ptr<const SharedOptions> gLegacyGroupList;
const BootOptionRecord* gLegacyGroupListOf = nullptr;

// Every priority row offers the same options, so the first row of an expansion reads them and the others share its
// list: a list of N rows costs N, not N times N. The names stay texts of the list, out of the string packages.
void SharePriorityOptions(ControlRecord& control, const OptionTable& table, uint16_t disabledValue,
                          NameTokenCache& names, std::u16string (*nameOf)(const BootOptionRecord&)) {
    names.Adopt(control.hiiHandle);
    std::shared_ptr<const SharedOptions>& shared = names.Shared();
    if (!shared) {
        ControlOptions list{.hiiHandle = control.hiiHandle};
        for (const BootOptionRecord& option : table) {
            if (option.IsHidden()) continue;
            list.options.push_back({.value = option.number});
            list.texts.push_back(nameOf(option));
        }
        list.options.push_back({.value = disabledValue});
        list.texts.push_back(EngineText(Str::Disabled));
        shared = std::make_shared<SharedOptions>(std::move(list), true);
    }
    ShareOptions(control, shared);
    control.help = GetHelpToken(control.ifr);
}

std::u16string BootOptionName(const BootOptionRecord& option) {
    return GetBootOptionName(option).value_or(option.description);
}

std::u16string DriverOptionName(const BootOptionRecord& option) { return option.description; }

std::vector<std::string> ReadLanguageCodes(const VariableId& variable) {
    const std::string list = AsciiField(ReadVariable(variable).value_or(Bytes{}));
    return SplitLanguageCodes(list);
}

}  // namespace

void BuildBootPriorityOneOf(ControlRecord& control, size_t) {
    SharePriorityOptions(control, gBootOptions, gFreeBootOptionNumber, gBootNameTokens, BootOptionName);
}

void BuildDriverPriorityOneOf(ControlRecord& control, size_t) {
    SharePriorityOptions(control, gDriverOptions, gFreeDriverOptionNumber, gDriverNameTokens, DriverOptionName);
}

void RenewPriorityLists() {
    gBootNameTokens.Shared() = nullptr;
    gDriverNameTokens.Shared() = nullptr;
    gLegacyGroupList = nullptr;
    gLegacyGroupListOf = nullptr;
}

void BuildLegacyGroupOneOf(ControlRecord& control, size_t) {
    const BootOptionRecord* group = SelectedLegacyGroup();
    if (!group) return;
    // The form's offset counts from the group's first index word.
    if (control.ifr.Is(IfrOpcode::OneOf)) {
        const size_t firstWord = group->groupOffset + LegacyGroupEntry::kWordsOffset;
        SetStorageOffset(control, static_cast<uint16_t>(firstWord + GetStorageOffset(control)));
    }
    // Each row of the group offers its members, so they are listed once for all rows.
    if (!gLegacyGroupList || gLegacyGroupListOf != group || gLegacyGroupList->offered.hiiHandle != control.hiiHandle) {
        ControlOptions list{.hiiHandle = control.hiiHandle};
        for (const auto& [bbsIndex, name] : group->members) {
            list.options.push_back({.value = bbsIndex});
            list.texts.push_back(name);
        }
        list.options.push_back({.value = gFreeBootOptionNumber});
        list.texts.push_back(EngineText(Str::Disabled));
        gLegacyGroupList = std::make_shared<SharedOptions>(std::move(list), true);
        gLegacyGroupListOf = group;
    }
    ShareOptions(control, gLegacyGroupList);
    control.help = GetHelpToken(control.ifr);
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
    return gBootNameTokens.TokenFor(handle, tableIndex, BootOptionName(gBootOptions[tableIndex]));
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
