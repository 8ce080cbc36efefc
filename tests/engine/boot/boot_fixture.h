// The board, with the means to lay out boot options and to watch what the boot side announces.
#pragma once

#include <gmock/gmock.h>

#include <list>

#include "engine/boot/options/boot_order.h"
#include "engine/forms/records.h"
#include "tests/support/board_fixture.h"
#include "uefi/base/event.h"

constexpr uint32_t kInactive = 0;
constexpr uint32_t kActive = BootOptionRecord::kActive;
constexpr uint32_t kHidden = BootOptionRecord::kActive | BootOptionRecord::kHidden;
// What stands for "Disabled" while no option has that number.
constexpr uint16_t kMark = 0xFFFF;

struct OptionSpec {
    uint16_t number;
    uint32_t attributes = kActive;
    std::u16string description = u"Option";
    DevicePath path = DevicePath{}.AppendFile(u"nowhere");
    Bytes optionalData = {};
    Bytes furtherPaths = {};
};

Bytes LoadOptionValue(const OptionSpec& option);

/// Replaces all options of the kind, "Boot" or "Driver", and their order.
void StoreOptions(const std::vector<OptionSpec>& options, const OptionOrder& order,
                  const std::u16string& kind = u"Boot");

/// A Key#### value for the boot option as it is stored now. `modifiers` has bit 0 for shift, 1 control, 2 alt.
Bytes KeyOptionValue(uint16_t option, char16_t character, uint32_t modifiers = 0);

/// Copies of the board's questions; the forms must have been parsed.
ControlRecord FindQuestion(const std::function<bool(const ControlRecord&)>& wanted);
ControlRecord OneOfOver(uint32_t variableIndex);

/// The text and the value of each option.
std::vector<std::pair<std::u16string, uint64_t>> Choices(const ControlRecord& control);

class BootTest : public BoardTest {
protected:
    /// The board's settings exist, with their defaults.
    BootTest();

    /// Loads the driver and lets the last console arrive. No boot flow follows.
    void ShowPost();

    /// Loads the driver, stores the options, and enumerates them as the boot flow does.
    void LoadOptions(const std::vector<OptionSpec>& options, const OptionOrder& order);

    /// Puts an application on the first disk. It does what it is given and exits with that status.
    DevicePath AddLoader(const std::string& name, EFI_STATUS status = EFI_SUCCESS,
                         std::function<void(EFI_HANDLE image)> action = nullptr);

    /// From now on each arrival of the GUID adds the name to `events`.
    void Watch(const EFI_GUID& signal, const std::string& name);

    /// The images started, without the board and the drivers of the volume.
    static std::vector<std::string> Started();
    static bool Reported(uint32_t errorCode);

    std::vector<std::string> events;

private:
    std::list<std::function<void()>> recorders_;
    std::list<Event> watches_;
};
