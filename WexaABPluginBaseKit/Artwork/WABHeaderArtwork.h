#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// The pictures of the lists' column headers, one per name, for every list
// of the program and its plug-ins: "flagged_header" (a box with a tick),
// "warning_header" (a triangle with an exclamation mark), "hasnote_header"
// (a page of text), "reminder_header" (a bell), "recurrence_header" (two
// arrows going round), "person_header" (a head and shoulders),
// "attachment_header" (a paper clip), "type_header" (a round type mark) and
// "OnlineStatusListHeader" (a speech bubble); names with or without their
// old ".tiff" ending.
namespace WABHeaderArtwork {

// The picture of that name at that size: the application's picture of the
// name when one is installed, else the one drawn here; null for a name that
// is not a header picture's.
QImage image(const QString &name, int size = 16);

// A page whose top right corner is folded down by fold (the note picture's
// page, which other pictures draw too).
QPainterPath foldedPage(const QRectF &page, qreal fold);

} // namespace WABHeaderArtwork
