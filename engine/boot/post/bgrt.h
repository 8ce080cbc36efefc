// The ACPI Boot Graphics Resource Table, which hands the boot logo to the operating system.
#pragma once

#include "engine/boot/post/image_drawing.h"

#pragma pack(push, 1)
struct BgrtTable {
    char signature[4];
    uint32_t length;
    uint8_t revision;
    uint8_t checksum;
    char oemId[6];
    char oemTableId[8];
    uint32_t oemRevision;
    char creatorId[4];
    uint32_t creatorRevision;
    uint16_t version;
    uint8_t status;
    uint8_t imageType;
    uint64_t imageAddress;
    uint32_t imageX;
    uint32_t imageY;
};
#pragma pack(pop)
static_assert(sizeof(BgrtTable) == 56);

// Null when no table is installed.
extern BgrtTable* gBgrtTable;
extern size_t gBgrtTableKey;

// Captures that part of the screen as a BMP file and installs a table that points to it.
void InstallBgrtTable(const ScreenRect& logo);

// Marks the logo as no longer displayed.
void InvalidateBgrt();

void RemoveBgrtForLegacyBoot();
