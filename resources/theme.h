// The palette, text sizes and measures that every page draws with. The artwork takes its colours from here too.
#pragma once

#include <cstdint>

namespace theme {

// Surfaces, from the farthest to the nearest. All colours are ARGB.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBar = 0xFF0A0C0F;  // header and footer
constexpr uint32_t kBackground = 0xFF101317;
constexpr uint32_t kPanel = 0xFF191D22;
constexpr uint32_t kField = 0xFF0E1114;   // the well of an edit box, combo box or list
constexpr uint32_t kRaised = 0xFF252A31;  // tiles, drop-downs and pop-overs
constexpr uint32_t kDialog = 0xFF2B2C2D;

// A widget reads the colour 0 as "keep the last look's", so a look that clears a colour needs this one.
constexpr uint32_t kClear = 0x00000001;

// Lines
constexpr uint32_t kHairline = 0xFF2A3038;
constexpr uint32_t kOutline = 0xFF4A525C;
constexpr uint32_t kRule = 0xFF777777;  // on a dialog

// Text
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kTextSoft = 0xFFD5DAE0;
constexpr uint32_t kTextMuted = 0xFF9FA0A0;
constexpr uint32_t kTextGreyed = 0xFF727271;
constexpr uint32_t kTextOnAccent = 0xFF04181B;

// The accent marks the focus and the headings, and nothing else.
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kAccentStrong = 0xCC1CECFE;  // a focused button
constexpr uint32_t kAccentMedium = 0x991CECFE;  // the highlighted entry of a list
constexpr uint32_t kAccentSoft = 0x661CECFE;    // the entry of a list under the pointer
constexpr uint32_t kFocusWash = 0x381CECFE;     // behind a focused row
constexpr uint32_t kHoverWash = 0x14FFFFFF;     // behind a row under the pointer
constexpr uint32_t kAccentDeep = 0xFF0F4750;    // an opaque fill that white text reads well on

// Signals
constexpr uint32_t kDanger = 0xFFFF0037;
constexpr uint32_t kWarning = 0xFFFFC247;
constexpr uint32_t kGood = 0xFF6CE55A;

// Text sizes in pixels
constexpr int kTextSmall = 12;
constexpr int kTextHelp = 13;
constexpr int kTextBody = 14;
constexpr int kTextHeading = 16;
constexpr int kTextTitle = 18;
constexpr int kTextDisplay = 32;

// Measures at the design size
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kControlRadius = 4;
constexpr int kPanelRadius = 8;

}  // namespace theme
