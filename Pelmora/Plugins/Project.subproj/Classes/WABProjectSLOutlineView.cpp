#include "WABProjectSLOutlineView.h"

#include <QCoreApplication>

#include "WABProjectArtwork.h"

#include "WTKOutlineViewDelegate.h"

#include "platform/ui/Painting.h"
#include "platform/ui/PaletteColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

WABProjectSLOutlineView::WABProjectSLOutlineView(QWidget *parent)
    : WTKSLOutlineView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Step resources"));
}

WABProjectSLOutlineView::EmptyLayout WABProjectSLOutlineView::emptyLayout(const QRectF &bounds)
{
    EmptyLayout layout;
    // A short outline lifts its message by 15 points.
    const qreal lift = bounds.height() < 140 ? 30 : 0;
    layout.message = QRectF(bounds.x() + 5, bounds.y() + std::floor((bounds.height() - 20 - lift) / 2),
                            bounds.width() - 10, 40);
    if (bounds.height() > 140) {
        const qreal left = std::floor((bounds.width() - 210) / 2);
        const qreal bottom = layout.message.y() - 20;
        for (int i = 0; i < 5; ++i)
            layout.images.append(QRectF(left + 42 * i, bottom - kImageSide, kImageSide, kImageSide));
    }
    return layout;
}

QStringList WABProjectSLOutlineView::emptyImageNames(bool hovered)
{
    QStringList names{QStringLiteral("contact_resources_step"), QStringLiteral("task_resources_step"),
                      QStringLiteral("event_resources_step"), QStringLiteral("commcenter_resources_step"),
                      QStringLiteral("files_resources_step")};
    if (hovered) {
        for (QString &name : names)
            name += QLatin1Char('H');
    }
    return names;
}

QFont WABProjectSLOutlineView::emptyMessageFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

QStringList WABProjectSLOutlineView::emptyMessageLines(const QString &message, qreal width)
{
    // The message may hold a line break; each line too wide is cut in its middle.
    const QFontMetricsF metrics(emptyMessageFont());
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = platform::truncatedText(line, metrics, width, platform::Truncation::Middle);
    return lines;
}

void WABProjectSLOutlineView::paintEvent(QPaintEvent *event)
{
    // The picture spans the whole list: always draw it whole.
    if (event->rect() != viewport()->rect())
        viewport()->update();
    // The rows as the outline draws them, then our own empty picture in
    // place of the source list's plain one.
    WTKOutlineView::paintEvent(event);
    if (!drawEmptyMessage() || emptyMessageString().isEmpty())
        return;
    QPainter painter(viewport());
    drawEmptyPicture(painter, QRectF(viewport()->rect()));
}

void WABProjectSLOutlineView::drawEmptyPicture(QPainter &painter, const QRectF &bounds) const
{
    if (m_draggedInside)
        platform::fillVerticalGradient(painter, bounds, platform::grayColor(189.0 / 255),
                                       platform::grayColor(172.0 / 255));
    else
        platform::fillVerticalGradient(painter, bounds, platform::backgroundFor(platform::grayColor(249.0 / 255), palette()),
                                       platform::backgroundFor(platform::grayColor(232.0 / 255), palette()));
    const EmptyLayout layout = emptyLayout(bounds);
    const QStringList names = emptyImageNames(m_draggedInside);
    for (int i = 0; i < layout.images.size(); ++i)
        painter.drawPixmap(layout.images.at(i).topLeft(), WABProjectArtwork::pixmap(names.at(i), kImageSide));
    painter.setFont(emptyMessageFont());
    painter.setPen(m_draggedInside ? QColor(Qt::white) : platform::grayColor(0.5));
    painter.drawText(layout.message, Qt::AlignHCenter | Qt::AlignTop,
                     emptyMessageLines(emptyMessageString(), layout.message.width()).join(QLatin1Char('\n')));
}

void WABProjectSLOutlineView::quicklook()
{
    // The preview command reaches the delegate as the space key does.
    if (WTKOutlineViewDelegate *receiver = delegate())
        receiver->spaceKeyPressedForOutlineView(this);
}

void WABProjectSLOutlineView::keyPressEvent(QKeyEvent *event)
{
    // The left and right arrows are step moves whatever the modifiers.
    if (event->key() == Qt::Key_Left) {
        moveLeft(this);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        moveRight(this);
        event->accept();
        return;
    }
    WTKSLOutlineView::keyPressEvent(event);
}

void WABProjectSLOutlineView::mousePressEvent(QMouseEvent *event)
{
    if (drawEmptyMessage() && !emptyMessageString().isEmpty() && event->button() == Qt::LeftButton) {
        const QList<QRectF> images = emptyLayout(QRectF(viewport()->rect())).images;
        for (int kind = 0; kind < images.size(); ++kind) {
            if (images.at(kind).contains(event->position())) {
                event->accept();
                Q_EMIT emptyImageClicked(kind);
                return;
            }
        }
    }
    WTKSLOutlineView::mousePressEvent(event);
}
