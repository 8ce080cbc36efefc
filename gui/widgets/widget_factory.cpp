/*
 * Turns a widget kind into a new object of the matching class, created under the given parent
 * view. All the concrete widget headers are included here because creating a widget, and returning
 * it as a CWidget, needs its full class; callers get by with the two forward declarations in the
 * header.
 */
#include "gui/widgets/widget_factory.h"

#include "gui/widgets/animated_image.h"
#include "gui/widgets/button.h"
#include "gui/widgets/clock_widget.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/curve_thumbnail.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/flow_container.h"
#include "gui/widgets/horizontal_list.h"
#include "gui/widgets/image_widgets.h"
#include "gui/widgets/layered_button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/list_item.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/pickers.h"
#include "gui/widgets/scroll_list_container.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/setup_row.h"
#include "gui/widgets/slide_out_panel.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/switch.h"
#include "gui/widgets/text_area.h"
#include "gui/widgets/text_item.h"
#include "gui/widgets/transition_image.h"
#include "gui/widgets/tree_node.h"
#include "gui/widgets/vertical_list.h"

// A new kind needs both an enumerator and a case here. The default branch keeps compilers from
// warning about a missing case under their usual switch check, so a forgotten one shows only as a
// null result at run time.
CWidget* CreateWidget(WidgetKind kind, CView* parent) {
    switch (kind) {
        case WidgetKind::TextItem: return Create<CTextItem>(parent);
        case WidgetKind::Button: return Create<CButton>(parent);
        case WidgetKind::Switch: return Create<CSwitch>(parent);
        case WidgetKind::ListBox: return Create<CListBox>(parent);
        case WidgetKind::StateImage: return Create<CStateImage>(parent);
        case WidgetKind::EditBox: return Create<CEditBox>(parent);
        // The value before this one, BareView (1007), has no case on purpose: the page node makes
        // that view itself, and asking for it here gives null.
        case WidgetKind::ComboBox: return Create<CComboBox>(parent);
        case WidgetKind::LineChart: return Create<CLineChart>(parent);
        case WidgetKind::DatePicker: return Create<CDatePicker>(parent);
        case WidgetKind::TimePicker: return Create<CTimePicker>(parent);
        case WidgetKind::Slider: return Create<CSlider>(parent);
        case WidgetKind::ActionListItem: return Create<CActionListItem>(parent);
        case WidgetKind::TextArea: return Create<CTextArea>(parent);
        case WidgetKind::Clock: return Create<CClock>(parent);
        case WidgetKind::CurveThumbnail: return Create<CCurveThumbnail>(parent);
        case WidgetKind::ImageLabel: return Create<CImageLabel>(parent);
        case WidgetKind::Separator: return Create<CSeparator>(parent);
        case WidgetKind::AnimatedImage: return Create<CAnimatedImage>(parent);
        case WidgetKind::TransitionImage: return Create<CTransitionImage>(parent);
        case WidgetKind::ImageButton: return Create<CImageButton>(parent);
        case WidgetKind::LayeredButton: return Create<CLayeredButton>(parent);
        case WidgetKind::Page: return Create<CPageContainer>(parent);
        case WidgetKind::VerticalList: return Create<CVerticalListContainer>(parent);
        case WidgetKind::HorizontalList: return Create<CHorizontalListContainer>(parent);
        case WidgetKind::SetupRow: return Create<CSetupRowContainer>(parent);
        // The class is not named after its kind. It is a different one from CScrollListContainer,
        // which serves ScrollList below.
        case WidgetKind::SlideOutPanel: return Create<CScrollContainer>(parent);
        case WidgetKind::Flow: return Create<CFlowContainer>(parent);
        case WidgetKind::ScrollList: return Create<CScrollListContainer>(parent);
        case WidgetKind::TreeNode: return Create<CTreeNodeContainer>(parent);
        case WidgetKind::FanCurveChart: return Create<CFanCurveChart>(parent);
        case WidgetKind::ScrollPage: return Create<CScrollPageContainer>(parent);
        case WidgetKind::SetupPage: return Create<CVexaSetupPageContainer>(parent);
        // Reached by None, by BareView and by any number cast to WidgetKind that matches no
        // enumerator, so a caller that takes the kind from data must be ready for null.
        default: return nullptr;
    }
}
