// What a board chooses when it builds the driver. The values are in driver/settings.cmake.
#pragma once

#include <cstdint>
#include <span>

struct BuildSettings {
    const char* boardModel;
    const char* versionPart1;  ///< The version is shown as its two parts side by side.
    const char* versionPart2;
    const char* releaseDate;

    /// Stored passwords written with one value cannot be checked with another.
    uint16_t passwordMultiplier;
    const char16_t* consoleLockPassword;

    /// The RSA key that signs firmware images, big-endian; both are empty when there is none.
    std::span<const uint8_t> updateKeyModulus;
    std::span<const uint8_t> updateKeyExponent;

    const char* uploadServer;  ///< The update server, unless FTMActiveFlag chooses the other one.
    const char* downloadServer;
    const char* dnsResolver;
    const char* pppoeServiceName;
    uint32_t dhcpTimeoutSeconds;
};

extern const BuildSettings gBuildSettings;
