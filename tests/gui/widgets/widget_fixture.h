// Builds widgets as a page would, without page nodes, and records what they report.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "frontend/pages/page_node.h"
#include "frontend/theme/styles.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/page_container.h"
#include "tests/gui/gui_fixture.h"

class WidgetTest : public GuiTest {
protected:
    using Texts = std::vector<std::string>;

    WidgetTest();

    // A styled widget that reports to `events`. It neither has a value nor takes the focus.
    template <typename Widget>
    Widget* Add(CWidget* parent, std::initializer_list<StyleRow> style) {
        Widget* widget = Create<Widget>(parent->GetContentView());
        widget->SetBinding(&binding);
        widget->SetEventSink([this](WidgetBinding*, WidgetEvent& event) { Record(event); });
        widget->ApplyAttributes(BuildAttributeList(style));
        widget->SetVisualState(VisualState::Normal);
        return widget;
    }
    // The same with a value, at the end of the focus chain.
    template <typename Widget>
    Widget* AddControl(CWidget* parent, std::initializer_list<StyleRow> style, ItemClass itemClass,
                       const WidgetValue& value, WidgetData data = {}) {
        Widget* widget = Add<Widget>(parent, style);
        widget->SetData(std::move(data));
        widget->SetItemClass(itemClass);
        widget->SetValue(value);
        widget->SetFocusable(true);
        widget->RegisterFocus();
        return widget;
    }
    template <typename Widget>
    Widget* AddLabelled(CWidget* parent, std::initializer_list<StyleRow> style, std::u16string_view text = u"Item") {
        return AddControl<Widget>(parent, style, ItemClass::Text, WidgetValue::OfText(text));
    }

    static void Focus(CWidget* widget);
    static CComponent* Focused();
    static std::string TextOf(const CTextLabel& label);
    // "Option 0", "Option 1", ...
    static OptionTexts Options(size_t count);

    // The commits and cancellations since the last call, as "7", "some text", "commit" or "cancel".
    Texts TakeResults() { return std::exchange(results_, {}); }

    CPageContainer* const page;
    WidgetBinding binding;
    std::vector<WidgetEvent> events;
    // Runs inside the sink, after the event is recorded.
    std::function<void(WidgetEvent&)> onEvent;

private:
    void Record(WidgetEvent& event);

    Texts results_;
};
