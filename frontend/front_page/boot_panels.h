// The front page's two panels: one rearranges the boot order, the other boots an entry at once.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gBootPriorityPanel;
extern PageNode* gBbsMenuPanel;

// Decides which picture stands beside a boot option. The values are BBS device types.
enum class BootOptionKind : uint16_t { Floppy = 1, HardDisk = 2, CdRom = 3, Usb = 5 };

BootOptionKind GetBootOptionKind(uint16_t optionNumber);

void BuildBootPriorityPanel();
EFI_STATUS LoadBootPriorityList();

void BuildBbsMenuPanel();
