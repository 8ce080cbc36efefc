// The dashboard's live readings: fans, voltage, temperatures, and the preview of the CPU fan's curve.
#pragma once

#include "frontend/pages/page_node.h"

// Tells the two charts what they draw. Before the page is built.
void PrepareChartStyles(StyleTable& styles);

// Adds a row for each fan, and the voltage column's texts.
void BuildReadingRows();

// So that the page does not open with old values or none.
void TakeAllReadings();

// Each tick takes one reading; every fourth also extends the temperature history.
void OnBriskMonitorTick(WidgetBinding& page, NodeEvent event);

// Starts the icons of the fans that turn, or stops them all.
void UpdateFanAnimations(bool run);

void RefreshFanThumbnail();
