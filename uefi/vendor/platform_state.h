// Records and small services through which other platform drivers tell the engine about the machine.
#pragma once

#include "uefi/types.h"

struct PasswordStateProtocol {
    static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

    uint8_t skipBootPassword;
    uint8_t reserved[68];
    uint8_t forceBootPassword;
};
static_assert(offsetof(PasswordStateProtocol, forceBootPassword) == 69);

struct ResetRequestProtocol {
    static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

    uint8_t pending;
    uint8_t resetType;
};

struct TpmInfoProtocol {
    static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

    uint8_t settings[24];  // The defaults of the TPM questions of the Setup variable.
    uint32_t supportedPcrBanks;
};

struct SecureBootHookProtocol {
    static constexpr EFI_GUID kGuid = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;
    static constexpr EFI_GUID kSha256 = "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;
    static constexpr size_t kSha256Size = 32;

    void* unusedOperations[2];
    EFI_STATUS(*Hash)
    (SecureBootHookProtocol* self, const EFI_GUID* algorithm, const uint8_t* data, size_t size, uint8_t* digest);
};

struct BoardInfoProtocol {
    static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;
    static constexpr uint16_t kBoardVariantItem = 0x83B0;

    void* unusedOperation;
    EFI_STATUS (*GetItem)(BoardInfoProtocol* self, uint16_t item, uint8_t* value);
};
