// The kinds of widget that a page can ask for, and the one place that makes them.
#pragma once

#include <cstdint>

class CView;
class CWidget;

enum class WidgetKind : uint32_t {
    None = 0,
    TextItem = 1001,
    Button = 1002,
    Switch = 1003,
    ListBox = 1004,
    StateImage = 1005,
    EditBox = 1006,
    BareView = 1007,  // A view without a widget, which the page node makes itself.
    ComboBox = 1008,
    LineChart = 1009,
    DatePicker = 1010,
    TimePicker = 1011,
    Slider = 1012,
    ActionListItem = 1013,
    TextArea = 1014,
    Clock = 1015,
    CurveThumbnail = 1016,
    ImageLabel = 1017,
    Separator = 1018,
    AnimatedImage = 1019,
    TransitionImage = 1020,
    ImageButton = 1021,
    LayeredButton = 1022,
    Page = 2001,
    VerticalList = 2002,
    HorizontalList = 2003,
    SetupRow = 2004,
    SlideOutPanel = 2005,
    Flow = 2006,
    ScrollList = 2007,
    TreeNode = 2008,
    FanCurveChart = 2009,
    ScrollPage = 2010,
    SetupPage = 2011,
};

// Makes a widget under the parent view, which owns it. Null for a kind that has no widget.
CWidget* CreateWidget(WidgetKind kind, CView* parent);
