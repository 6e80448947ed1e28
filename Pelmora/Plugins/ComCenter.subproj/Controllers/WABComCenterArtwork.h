#pragma once

#include "WABComCenterReadState.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;

// The communication center's own artwork, drawn with QPainter.
namespace WABComCenterArtwork {

// The pictures of the kinds and directions of communications are
// WCMKKindArtwork's (WexaComKit), which the kind managers answer too.
// The category dot over an icon: a filled circle with a thin dark ring.
void drawCategoryDot(QPainter &painter, const QRect &rect, const QColor &color);
// The unread mark (a blue dot) or the broken-message mark (a red cross).
void drawReadMark(QPainter &painter, const QRect &rect, WABComCenterReadState::State state);
void drawNoteMark(QPainter &painter, const QRect &rect);
// The magnifier shown after a source row that holds a search.
void drawSearchMark(QPainter &painter, const QRect &rect, bool selected);
// The action button of a summary cell: a grey disc with a white arrow.
void drawActionButton(QPainter &painter, const QRect &rect, bool selected);
// The info button of an expandable row: the same disc with a white "i".
void drawInfoButton(QPainter &painter, const QRect &rect, bool selected);
// The 16 x 16 alert sign of a file that is gone: a yellow triangle with "!".
QPixmap alertIcon();
// The 16 x 17 face of the people list's details button: a window whose
// right pane is wide while the details pane shows ("pane_bigsize") and a
// narrow strip while it is closed ("pane_smallsize").
QPixmap paneSizeIcon(bool detailsShown);

inline const QColor kUnreadBlue{0x2a, 0x6c, 0xd6};

} // namespace WABComCenterArtwork
