#pragma once

// The plug-in's own artwork, drawn with QPainter: the white and yellow
// pages books, the country flags, the search entry's magnifier and the
// close button of a history row, the type column's header flag.

#include <QImage>
#include <QRect>
#include <QString>

namespace WABPJArtwork {

// The book of a kind of search (0 white, 1 yellow) at the given size.
QImage bookImage(qint64 kind, int size);
// A small flag for a country code (upper-cased); every code gets its own
// colours and carries its letters.
QImage flagImage(const QString &code, int size = 16);
// Where the flag goes on a 24 by 24 history icon: 8 points from the left,
// 2 points below the bottom edge (top-down coordinates).
QRect flagRectOnIcon();
// The 24 by 24 history icon: the book, with the flag of the country over
// its lower right when there is a code.
QImage historyIcon(qint64 kind, const QString &countryCode);
QImage findImage(int size = 16);
// The close button of a history row: normal, selected, pressed.
QImage closeImage(bool selected, bool pressed, int size = 12);
// The plug-in's pictures by name: "smallFind", the source's "wp_yp16", and
// the close button's
// "Close_Search", "Close_SearchSelected", "Close_SearchDown" and
// "Close_SearchSelectedDown"; a null image for any other name.
QImage namedImage(const QString &name);

} // namespace WABPJArtwork
