// The boot menu that F8 asks for during POST.
#pragma once

// Boots the chosen entry. Returns when the user chose setup instead, or nothing would boot.
void ShowBootPopupFromGui();
