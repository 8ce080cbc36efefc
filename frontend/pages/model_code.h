// What a page node stands for. The event handler and the text builder switch on it.
#pragma once

#include <cstdint>

enum class ModelCode : uint8_t {
    None,  // Pictures and containers. Activating one calls its handler.

    // Bound to the engine: WidgetBinding::control or WidgetBinding::page says to what.
    Prompt,
    Help,
    Value,
    LiveValue,  // A live memory value beside a question; NodePayload::number is its column, WidgetBinding::formId its
                // page.
    EngineItem,
    EnginePage,
    PageBody,
    Row,  // The handler gets FocusGained and FocusLost.

    // Everyday items of the front end
    StaticText,
    Button,       // Activated.
    HoverButton,  // Activated, PointerEntered, PointerLeft.
    FocusButton,  // Activated, FocusGained, FocusLost.
    ArrowButton,  // Activated. Never takes the keyboard focus.
    Marker,       // No text, never takes the keyboard focus.
    List,         // FillList, then Activated with the row's index. Escape closes the page.
    CancelList,   // As List, but Escape reaches the handler as Cancelled.
    Selector,     // A combo box over NodePayload::list, whose `selected` is stored before Activated.
    Switch,       // NodePayload::number is stored before Activated.
    HoverSwitch,  // As Switch, and PointerEntered, PointerLeft.
    ControlItem,  // Names an engine control in the tree map: FocusGained, FocusLost, Activated with a value.
    ProgressBar,  // Shows gProgressValue.
    Monitor,      // Tick, while a mode page is shown.

    // Roots of pages
    Popup,          // Escape closes it. Tick, while it is shown.
    CancelPopup,    // As Popup, but Escape reaches the handler as Cancelled.
    Question,       // The hosted tool makes room for it. Escape closes it, or is Cancelled when it has a handler.
    AdvancedPage,   // Escape steps back or asks to leave.
    DashboardPage,  // Tick.
    FanPage,        // Escape closes it.
    TreeMapPage,    // Escape closes it. Key; no hot keys but the screenshot.
    UpdaterPage,    // Cancelled, Key; no hot keys but the screenshot.
    ProfilePage,    // As UpdaterPage.
    BootPriorityPage,
    BbsMenuPage,
    SelectionDialog,

    // Items with a value or text of their own
    TabButton,        // Shows the title of the page that NodePayload::tab names.
    BackButton,       // Shows the path of page WidgetBinding::pageNumber.
    PanelOrder,       // Edits gPanelOrder.
    BootOrderList,    // Edits gEditedBootOrder.
    BootOrderWindow,  // The same, through its handler: its items are a window over the listed options.
    BootOption,       // Shows the name of boot option NodePayload::number.
    BootNowEntry,     // Boots entry NodePayload::number of the boot-now list.
    SelectionList,
    DialogEditBox,
    PasswordField,
    Year,  // The six fields of gEditedTime: Typed, then Activated once the value is stored.
    Month,
    Day,
    Hour,
    Minute,
    Second,
    PppoeAccount,
    PppoePassword,
    AddressOctet,  // Edits gAddressOctets[NodePayload::number].
};

constexpr bool IsTimeField(ModelCode code) { return code >= ModelCode::Year && code <= ModelCode::Second; }
constexpr bool IsNumberField(ModelCode code) { return IsTimeField(code) || code == ModelCode::AddressOctet; }
