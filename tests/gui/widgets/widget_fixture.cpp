/*
 * Gives each widget test a black full-screen page and the string package, and turns widget events
 * into short texts that tests can compare. Add installs the sink that leads to Record.
 */
#include "tests/gui/widgets/widget_fixture.h"

#include "engine/hii_strings.h"
#include "tests/support/paths.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/protocol/hii_database.h"

WidgetTest::WidgetTest() : page{Create<CPageContainer>(PageArea())} {
    // Some widgets look texts of their own up.
    LocateHiiServices();
    const Bytes strings = ReadHostFile(BuildPath("generated/resources/strings.hii"));
    const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(strings.data());
    gHii.database->NewPackageList(gHii.database, packages, nullptr, &gEngineHiiHandle);

    page->ApplyAttributes(BuildAttributeList({theme::kFullScreen, {Attr::Background, theme::kBlack}}));
}

void WidgetTest::Focus(CWidget* widget) {
    // Focus moves through the event loop, and the pass lets the widgets react before the test goes
    // on.
    GetEventLoop().SetFocusView(widget->GetView());
    Pass();
}

CComponent* WidgetTest::Focused() {
    const CView* view = GetFocusChain().GetFocusedView();
    return view ? view->GetComponent() : nullptr;
}

std::string WidgetTest::TextOf(const CTextLabel& label) { return ToAscii(label.GetText()); }

OptionTexts WidgetTest::Options(size_t count) {
    OptionTexts options;
    for (size_t i = 0; i < count; ++i) options.entries.push_back(Format(u"Option %d", i));
    return options;
}

void WidgetTest::Record(WidgetEvent& event) {
    events.push_back(event);
    const WidgetValue& value = event.value;
    if (event.code == WidgetEventCode::Cancelled) results_.push_back("cancel");
    if (event.code == WidgetEventCode::Committed) {
        // Numbers are shown as signed, so one with all 64 bits set reads "-1". An event without a
        // value becomes "commit".
        const auto number = static_cast<int64_t>(value.Number());
        results_.push_back(!value ? "commit" : value.IsText() ? ToAscii(value.Text()) : std::to_string(number));
    }
    // Runs last, so a callback that calls TakeResults already finds this event's text.
    if (onEvent) onEvent(event);
}
