// Another driver with forms, for tests of the engine, and a fixture in which the engine has started.
#pragma once

#include <functional>

#include "engine/forms/records.h"
#include "tests/engine/ifr_builder.h"
#include "tests/support/board_fixture.h"
#include "uefi/base/device_path.h"
#include "uefi/protocol/hii_config_access.h"

// Keeps one buffer store behind its configuration interface, and records its callbacks.
class FormDriver : private EFI_HII_CONFIG_ACCESS_PROTOCOL {
public:
    static constexpr EFI_GUID kGuid = "0B7D52C4-91E3-4F68-A5D0-3C84E6F1297A"_guid;
    static constexpr char16_t kStoreName[] = u"Store";
    static constexpr uint16_t kStoreSize = 32;

    // A form set around the forms, with the store declared.
    template <class... Contents>
    static Bytes FormSet(const Contents&... contents) {
        return ifr::FormSet(kGuid, ifr::VarStore(kGuid, "Store", kStoreSize), contents...);
    }

    // The texts get the tokens 2, 3 and so on.
    void Install(const Bytes& formSet, std::vector<std::u16string> texts = {});
    void Update(const Bytes& formSet);
    void Remove();

    struct Call {
        EFI_BROWSER_ACTION action;
        uint16_t question;
        uint16_t value;
        bool operator==(const Call&) const = default;
    };

    EFI_HII_HANDLE hiiHandle = nullptr;
    Bytes store = Bytes(kStoreSize);
    std::vector<std::u16string> routed;
    EFI_STATUS routeStatus = EFI_SUCCESS;
    std::u16string cannedResponse;  // What ExtractConfig answers instead, when it is not empty.
    int extracts = 0;               // Calls of ExtractConfig.
    /// When not empty, the name of a variable (of kGuid) that keeps the store over a reset, as a driver keeps its
    /// settings. Install reads it; a route that cannot write it fails and changes nothing.
    std::u16string keptIn;
    std::vector<Call> calls;
    std::optional<DevicePath> devicePath;  // Of the driver's handle; a vendor node of kGuid when not given.
    std::function<EFI_STATUS(const Call&, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST&)> onCallback;

private:
    static FormDriver& From(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self);
    void InstallAccess();

    EFI_HANDLE handle_ = nullptr;
    Bytes path_;
};

class EngineTest : public BoardTest {
protected:
    void SetUp() override;

    // Installs the driver with the forms and builds the engine data as a setup visit does.
    template <class... Contents>
    void Open(const Contents&... contents) {
        OpenFormSet(FormDriver::FormSet(contents...));
    }
    void OpenFormSet(const Bytes& formSet);

    PageRecord& Page(uint16_t formId = 1);
    const ControlRecord& Question(uint16_t id);

    FormDriver driver;
    std::vector<std::u16string> texts;
    // "title: text" of each message box; all are answered with Ok.
    static inline std::vector<std::u16string> messages;
};
