#include "tests/engine/boot/boot_fixture.h"

#include "board/forms_driver.h"
#include "board/platform/console.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;

Bytes LoadOptionValue(const OptionSpec& option) {
    ByteWriter value;
    value.U32(option.attributes).U16(static_cast<uint16_t>(option.path.View().size() + option.furtherPaths.size()));
    value.Ucs2(option.description).Append(option.path.View()).Append(option.furtherPaths);
    return value.Append(option.optionalData).Take();
}

void StoreOptions(const std::vector<OptionSpec>& options, const OptionOrder& order, const std::u16string& kind) {
    for (const auto& [name, guid] : ListVariables()) {
        if (name.starts_with(kind + u'0')) DeleteVariable({name, guid});
    }
    for (const OptionSpec& option : options)
        WriteVariable(Format(u"%s%04X", kind, option.number), kStoredVariable, LoadOptionValue(option));
    WriteVariable(kind + u"Order", kStoredVariable, BytesOfElements(order));
}

Bytes KeyOptionValue(uint16_t option, char16_t character, uint32_t modifiers) {
    const Bytes target = ReadVariable(Format(u"Boot%04X", option)).value();
    uint32_t crc = 0;
    gBS->CalculateCrc32(target.data(), target.size(), &crc);
    return ByteWriter{}.U32(1u << 30 | modifiers << 8).U32(crc).U16(option).U16(0).U16(0).U16(character).Take();
}

ControlRecord FindQuestion(const std::function<bool(const ControlRecord&)>& wanted) {
    for (const PageRecord& page : gPageList) {
        for (const ControlRecord* control : page.controls) {
            if (wanted(*control)) return *control;
        }
    }
    throw std::logic_error{"the board has no such question"};
}

ControlRecord OneOfOver(uint32_t variableIndex) {
    return FindQuestion([=](const ControlRecord& control) {
        return control.type == ControlType::OneOf && control.variableIndex == variableIndex;
    });
}

std::vector<std::pair<std::u16string, uint64_t>> Choices(const ControlRecord& control) {
    std::vector<std::pair<std::u16string, uint64_t>> choices;
    const ControlOptions list = GetOptionList(control);
    for (size_t i = 0; i < list.options.size(); ++i) choices.emplace_back(OptionText(list, i), list.options[i].value);
    return choices;
}

BootTest::BootTest() { board::CreateSettings(); }

void BootTest::ShowPost() {
    LoadDriver();
    machine.Start(board::InstallConsoleControl);
    machine.RunFor(100ms);
}

void BootTest::LoadOptions(const std::vector<OptionSpec>& options, const OptionOrder& order) {
    LoadDriver();
    StoreOptions(options, order);
    BuildLanguageTable();
    ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
    LoadVariableCache();
}

DevicePath BootTest::AddLoader(const std::string& name, EFI_STATUS status, std::function<void(EFI_HANDLE)> action) {
    platform::RegisterApplication(name, [=](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
        if (action) action(image);
        return status;
    });
    disk1.files.AddFile(ToUcs2(name), platform::HostImage(name));
    return disk1.PathOf(ToUcs2(name));
}

void BootTest::Watch(const EFI_GUID& signal, const std::string& name) {
    auto& recorder = recorders_.emplace_back([this, name] { events.push_back(name); });
    const auto run = [](EFI_EVENT, void* context) { (*static_cast<std::function<void()>*>(context))(); };
    // At a higher priority than the prompts, so that the order is the true one.
    Event& watch = watches_.emplace_back(Event::OnSignal(run, &recorder, TPL_NOTIFY));
    void* registration = nullptr;
    gBS->RegisterProtocolNotify(&signal, watch.Get(), &registration);
}

std::vector<std::string> BootTest::Started() {
    std::vector<std::string> images = platform::StartedImages();
    std::erase_if(images, [](const std::string& name) { return name == "board" || name.starts_with("setup"); });
    return images;
}

bool BootTest::Reported(uint32_t errorCode) {
    return std::ranges::count(platform::StatusCodes(),
                              platform::StatusCode{EFI_ERROR_CODE | EFI_ERROR_MAJOR, errorCode}) > 0;
}
