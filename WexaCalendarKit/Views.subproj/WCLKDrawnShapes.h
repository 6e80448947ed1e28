#pragma once

#include <QColor>
#include <QRectF>
#include <QVariantList>

#include "WBRKEventCalendarExtensions.h"

class WBRKCalendarElement;

// What a calendar view drew for one shape of an event or task (a box of the
// hour grid, a bar of the all-day strip, a line segment of a month view), as
// the views describe it to tools that read a view without looking at its
// pixels: "title", "rect" (x, y, width, height in the view), "lane",
// "startMode", "endMode", "selected" and "color" (the colour resolved for
// the record, "" when it has none). Boxes and bars add "icons": the icons
// of their row, right to left, each a map of "name" and "rect".
namespace WCLKDrawnShapes {

QVariantMap shape(const WBRKCalendarElement &record, const QRectF &rect, int lane, qint64 startMode,
                  qint64 endMode, bool selected, const QColor &color);
QVariantList icons(const QList<WBRKEventCalendarExtensions::IconPlacement> &placements);

} // namespace WCLKDrawnShapes
