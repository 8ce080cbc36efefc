// The attributes that give a widget its place and look, and the list in which a page node keeps them.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "uefi/types.h"

// A picture is named either by a firmware file of its own (...ImageByFile), or by a number (...Image, ...Icon) in a
// picture file (...File), which is kGuiImageFile unless given. style.cpp says how wide each value is and how it scales.
enum class Attr : uint16_t {
    // Place and size
    X = 301,
    Y = 302,
    Width = 303,
    Height = 304,
    HMargin = 322,
    VMargin = 323,
    AutoHeight = 330,
    AutoWidth = 331,
    AutoSize = 332,
    Alpha = 329,

    // Text colours
    Foreground = 305,
    FocusedForeground = 314,
    GreyedForeground = 315,
    HoverForeground = 316,
    HoverFocusedForeground = 317,
    ActiveForeground = 1024,

    // Background colours
    Background = 306,
    FocusedBackground = 336,
    HoverBackground = 337,
    HoverFocusedBackground = 338,
    GreyedBackground = 339,

    // The frame
    DrawFill = 393,
    DrawBorder = 394,
    DrawShadow = 395,
    Border = 1000,
    FocusedBorder = 1001,
    GreyedBorder = 1002,
    HoverBorder = 1003,
    HoverFocusedBorder = 1004,
    Fill = 1005,
    FocusedFill = 1006,
    GreyedFill = 1007,
    HoverFill = 1008,
    HoverFocusedFill = 1009,
    CornerRadius = 1025,

    // Text
    Text = 308,  // Style tables drop it.
    Font = 309,
    TextSize = 310,
    TextHAlign = 312,
    TextVAlign = 328,
    ItemVAlign = 312,  // Text items and pickers read the two alignments the other way round.
    ItemHAlign = 328,
    TextX = 333,
    TextRightInset = 334,
    FixedHeight = 402,

    // Pictures
    ImageByFile = 313,
    FocusedImageByFile = 324,
    HoverImageByFile = 326,
    HoverFocusedImageByFile = 327,
    ImageFile = 367,
    FocusedImageFile = 368,
    HoverImageFile = 370,
    HoverFocusedImageFile = 371,
    Image = 372,
    FocusedImage = 373,
    HoverImage = 375,
    HoverFocusedImage = 376,
    IconFile = 377,
    FocusedIconFile = 378,
    HoverIconFile = 379,
    HoverFocusedIconFile = 380,  // Style tables drop it.
    GreyedIconFile = 381,
    Icon = 382,
    FocusedIcon = 383,
    HoverIcon = 384,
    HoverFocusedIcon = 385,
    GreyedIcon = 386,

    // Focus
    Focusable = 335,
    CyclesActive = 366,
    ForwardKeysToNext = 409,

    // Containers, which scale the lengths themselves
    Orientation = 340,
    ExtraBreadth = 341,
    LeftMargin = 342,
    TopMargin = 343,
    GapX = 344,
    GapY = 345,
    LeadingMargin = 346,
    Spacing = 347,
    NavigationMode = 353,
    TickPeriod = 354,
    ActivateItemOnFocus = 388,
    NoWrap = 400,
    ClipChildren = 405,
    PackingMode = 407,

    // Buttons
    TextAutoSize = 349,
    IconSize = 350,
    TextWidth = 351,
    IconLayout = 352,
    ActivateOnFocus = 392,
    LabelBackground = 396,  // Style tables drop it.
    FocusedLabelBackground = 397,
    CommitWhenNotFocusable = 399,
    ReportHover = 401,
    LabelAutoHeight = 406,
    IndicatorImage = 604,
    HoverIndicatorImage = 605,

    // Edit boxes and image labels
    Immediate = 355,
    LabelX = 403,
    LabelY = 404,

    // Charts. The profile and the kind are pointers to records that the page keeps alive.
    FanProfile = 361,
    PlotWidth = 362,
    PlotHeight = 363,
    PlotX = 364,
    PlotY = 365,
    CurveKind = 387,
    CurveColor = 389,

    // Switches
    LegendKind = 398,
    OnImageByFile = 501,
    OffImageByFile = 502,
    GreyedOnImageByFile = 503,
    GreyedOffImageByFile = 504,
    HoverOnImageByFile = 505,
    HoverOffImageByFile = 506,
    FocusedOnImageByFile = 507,
    FocusedOffImageByFile = 508,
    HoverFocusedOnImageByFile = 509,
    HoverFocusedOffImageByFile = 510,
    OnImageFile = 539,
    OffImageFile = 540,
    GreyedOnImageFile = 541,
    GreyedOffImageFile = 542,
    HoverOnImageFile = 543,
    HoverOffImageFile = 544,
    HoverFocusedOnImageFile = 545,
    HoverFocusedOffImageFile = 546,
    FocusedOnImageFile = 547,
    FocusedOffImageFile = 548,
    OnImage = 549,
    OffImage = 550,
    GreyedOnImage = 551,
    GreyedOffImage = 552,
    HoverFocusedOnImage = 553,
    HoverFocusedOffImage = 554,
    HoverOnImage = 555,
    HoverOffImage = 556,
    FocusedOnImage = 557,
    FocusedOffImage = 558,

    // List boxes and combo boxes
    ListAutoSize = 390,
    KeepOnScreen = 391,
    CancelOnOutsideRelease = 408,
    ButtonHeight = 512,
    ButtonWidth = 513,
    ListForeground = 1010,
    ListBackground = 1011,
    FocusedListForeground = 1012,
    FocusedListBackground = 1013,
    HoverListForeground = 1014,
    HoverListBackground = 1015,
    RowForeground = 1016,
    RowBackground = 1017,
    FocusedRowForeground = 1018,
    FocusedRowBackground = 1019,
    HoverRowForeground = 1020,
    HoverRowBackground = 1021,
    HoverFocusedRowForeground = 1022,
    HoverFocusedRowBackground = 1023,

    // Dial gauges
    DialImageByFile = 514,
    FirstNeedleImageByFile = 515,
    SecondNeedleImageByFile = 516,
    StartAngle = 517,
    EndAngle = 518,
    DialImageFile = 559,
    FirstNeedleImageFile = 560,
    SecondNeedleImageFile = 561,
    DialImage = 562,
    FirstNeedleImage = 563,
    SecondNeedleImage = 564,

    // Date and time pickers
    UpImageByFile = 519,
    HoverUpImageByFile = 521,
    FocusedUpImageByFile = 522,
    DownImageByFile = 523,
    HoverDownImageByFile = 525,
    FocusedDownImageByFile = 526,
    ColumnWidth = 527,
    ColumnHeight = 528,
    SetImageByFile = 529,
    HoverSetImageByFile = 531,
    FocusedSetImageByFile = 532,
    CancelImageByFile = 533,
    HoverCancelImageByFile = 535,
    FocusedCancelImageByFile = 536,
    PickerButtonWidth = 537,
    PickerButtonHeight = 538,
    UpImageFile = 565,
    HoverUpImageFile = 567,
    FocusedUpImageFile = 568,
    DownImageFile = 569,
    HoverDownImageFile = 571,
    FocusedDownImageFile = 573,
    SetImageFile = 574,
    HoverSetImageFile = 576,
    FocusedSetImageFile = 577,
    CancelImageFile = 578,
    HoverCancelImageFile = 580,
    FocusedCancelImageFile = 581,
    UpImage = 582,
    HoverUpImage = 584,
    FocusedUpImage = 585,
    DownImage = 586,
    HoverDownImage = 588,
    FocusedDownImage = 589,
    SetImage = 590,
    HoverSetImage = 592,
    FocusedSetImage = 593,
    CancelImage = 594,
    HoverCancelImage = 596,
    FocusedCancelImage = 597,

    // Tree nodes
    Expandable = 348,
    ExpandedImage = 599,
    CollapsedImage = 600,
    LeafImage = 601,
    ActionImage = 602,
    HoverActionImage = 603,
};

template <typename T>
concept Scalar = std::is_integral_v<T> || std::is_enum_v<T>;

// An id with a number (any integer, switch or enumerator), a GUID or a pointer. Read as another kind, a value is zero.
class Attribute {
public:
    constexpr Attribute(Attr attr, Scalar auto number) : id{attr}, number_{static_cast<uint32_t>(number)} {}
    constexpr Attribute(Attr attr, const EFI_GUID& guid) : id{attr}, kind_{Kind::Guid}, guid_{guid} {}
    constexpr Attribute(Attr attr, const void* pointer) : id{attr}, kind_{Kind::Pointer}, pointer_{pointer} {}

    constexpr uint32_t Uint() const { return kind_ == Kind::Number ? number_ : 0; }
    constexpr int Int() const { return static_cast<int>(Uint()); }
    constexpr bool Bool() const { return Uint() != 0; }
    template <Scalar T>
    constexpr T As() const {
        return static_cast<T>(Uint());
    }
    constexpr EFI_GUID Guid() const { return kind_ == Kind::Guid ? guid_ : EFI_GUID{}; }
    template <typename T>
    const T* Pointer() const {
        return kind_ == Kind::Pointer ? static_cast<const T*>(pointer_) : nullptr;
    }

    Attr id;

private:
    enum class Kind : uint8_t { Number, Guid, Pointer };

    Kind kind_ = Kind::Number;
    union {
        uint32_t number_;
        EFI_GUID guid_;
        const void* pointer_;
    };
};

// Widgets apply it in order, so the later of two entries with one id wins.
using AttributeList = std::vector<Attribute>;

// The last entry with the id, or null.
const Attribute* FindAttribute(const AttributeList& list, Attr id);
