#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QString>

// The module's own pictures, drawn once per name and size: the list's
// overdue, on-hold and delayed marks (the note mark is the browser base's),
// the header pictures of its status, overdue and note columns
// ("flagged_header", "warning_header", "hasnote_header": WABHeaderArtwork's,
// every list's), the
// icons of the source list and the pictures of the kinds of step resources ("contact_resources_step"
// and its fellows, an "H" ending for the hover look); names with or without
// their old ".tiff" ending. The status check box: "projectCompleted",
// "projectInprocessButton" and "projectEmptyStatus"; the step selector's
// check button: "grayCheckOff", "grayCheckOn" and their pressed looks
// "grayCheckOffClicked", "grayCheckOnClicked"; the details toggle:
// "hide-details-normal" (the pane shows) and "show-details-normal".
namespace WABProjectArtwork {

QPixmap pixmap(const QString &name, int size = 16);
// The overdue mark as an image, which may be drawn off the main thread: the
// program's named picture "overdueProject16.tiff" (the inspectors' due-date
// warning).
QImage overdueImage(int size = 16);
// A picture as drawn while pressed: the same at 70 % of its opacity.
QImage pressedImage(const QImage &image);
// A picture as drawn disabled: the same at 60 % of its opacity.
QImage disabledImage(const QImage &image);
// A process's picture at that size, or "process16" (three chevrons) when it
// has none. "None" names the mark of "No Defined Process".
QPixmap processPixmap(const QImage &image, int size = 16);
// A five-pointed star around the centre (the priority stars).
QPainterPath starPath(const QPointF &center, qreal innerRadius, qreal outerRadius);

} // namespace WABProjectArtwork
