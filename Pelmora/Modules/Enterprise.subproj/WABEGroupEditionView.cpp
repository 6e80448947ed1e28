#include "WABEGroupEditionView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor grey(int level) { return QColor(level, level, level); }

// A one-point line whose lower edge is `height` points above the bottom.
QRect lineAbove(const QSize &size, int height) { return QRect(0, size.height() - height - 1, size.width(), 1); }

} // namespace

WABEGroupEditionView::WABEGroupEditionView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WABEGroupEditionView"));
}

void WABEGroupEditionView::setDrawMode(int mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    update();
}

QList<WABEGroupEditionView::Piece> WABEGroupEditionView::pieces(const QSize &size, int mode)
{
    const int width = size.width();
    QList<Piece> out;
    out << Piece{QRect(QPoint(0, 0), size), grey(242), grey(242)};
    out << Piece{QRect(0, 0, width, headerHeight), Qt::white, grey(222)};
    // The line's lower edge one point above the band's.
    out << Piece{QRect(0, headerHeight - 2, width, 1), grey(128), grey(128)};
    if (mode == 0) {
        // The band behind the main tab's section title, 17 points high with
        // its foot 175 points above the bottom.
        out << Piece{QRect(0, size.height() - 192, width, 17), grey(242), grey(222)};
        out << Piece{lineAbove(size, 192), grey(170), grey(170)};
        out << Piece{lineAbove(size, 175), grey(170), grey(170)};
    } else if (mode == 3) {
        out << Piece{lineAbove(size, 253), grey(170), grey(170)};
    }
    return out;
}

void WABEGroupEditionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Piece &piece : pieces(size(), m_drawMode)) {
        if (piece.top == piece.bottom) {
            painter.fillRect(piece.rect, piece.top);
            continue;
        }
        QLinearGradient gradient(piece.rect.topLeft(), piece.rect.bottomLeft());
        gradient.setColorAt(0, piece.top);
        gradient.setColorAt(1, piece.bottom);
        painter.fillRect(piece.rect, gradient);
    }
}
