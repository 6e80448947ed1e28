#include "WABListCellPainter.h"

#include "WTKImageTextCell.h"

#include "WABListDisplay.h"
#include "WABTaskImages.h"

#include "ActionButtonCell.h"
#include "WTKCheckButtonCell.h"
#include "WTKLevelSliderCell.h"

#include <QFontMetrics>
#include <QPainter>

namespace WABListCellPainter {

bool drawImage(QPainter *painter, const QRect &cell, const QString &imageName)
{
    if (imageName.isEmpty())
        return false;
    return drawImage(painter, cell, WABTaskImages::imageForName(imageName));
}

bool drawImage(QPainter *painter, const QRect &cell, const QImage &image)
{
    if (!painter || image.isNull())
        return false;
    QSize size = image.deviceIndependentSize().toSize();
    if (size.width() > kImageSide || size.height() > kImageSide)
        size.scale(kImageSide, kImageSide, Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(cell.center());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
    painter->restore();
    return true;
}

QRect drawLeadingImage(QPainter *painter, const QRect &cell, const QRect &text, const QImage &image)
{
    if (!painter || image.isNull())
        return text;
    const QRect target(text.left(), cell.center().y() - 7, 14, 14);
    painter->drawImage(target, image);
    QRect rest = text;
    rest.setLeft(target.right() + 4);
    return rest;
}

QString titleText(const WABListCellLook &look)
{
    if (look.secondPart.isEmpty())
        return look.mainTitle;
    if (look.mainTitle.isEmpty())
        return look.secondPart;
    return look.mainTitle + QLatin1Char(' ') + look.secondPart;
}

QRect drawSecondPart(QPainter *painter, const QRect &text, const QString &secondPart, const QFont &font,
                     const QColor &color)
{
    if (secondPart.isEmpty())
        return text;
    const QFontMetrics metrics(font);
    const QSizeF size(metrics.horizontalAdvance(secondPart), metrics.height());
    const WTKImageTextCellLayout::SecondPart part = WTKImageTextCellLayout::secondPartLayout(
        QRectF(text), text.width(), size, int(secondPart.size()), false, 0, false);
    if (part.drawn && painter) {
        painter->save();
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRectF(part.textOrigin, size), Qt::AlignLeft | Qt::AlignVCenter, secondPart);
        painter->restore();
    }
    QRect room = text;
    room.setWidth(qMax(0, int(part.titleRoomWidth)));
    return room;
}

void drawTitle(QPainter *painter, const QRect &cell, const WABListCellLook &look, const QFont &font,
               const QColor &color)
{
    const QString text = titleText(look);
    if (!painter || text.isEmpty())
        return;
    QFont lined = font;
    lined.setStrikeOut(look.lined);
    painter->save();
    painter->setFont(lined);
    painter->setPen(color);
    const QRect line = cell.adjusted(4, 0, -4, 0);
    const Qt::Alignment alignment = cell.width() <= 24 ? Qt::AlignCenter : (Qt::AlignVCenter | Qt::AlignLeft);
    painter->drawText(line, alignment, QFontMetrics(lined).elidedText(text, Qt::ElideRight, line.width()));
    painter->restore();
}

namespace {

const ActionButtonCell &actionButton()
{
    static const ActionButtonCell button;
    return button;
}

} // namespace

QRect actionButtonRect(const QRect &cell)
{
    const QImage image = actionButton().normalImage();
    if (image.isNull() || cell.width() <= image.width() + 12)
        return {};
    const QSize shown = image.deviceIndependentSize().toSize();
    return QRect(cell.right() - 3 - shown.width(), cell.top() + (cell.height() - shown.height()) / 2, shown.width(),
                 shown.height());
}

QRect drawActionButton(QPainter *painter, const QRect &cell, const QRect &text, bool selected)
{
    const QRect at = actionButtonRect(cell);
    if (!painter || at.isEmpty())
        return text;
    painter->drawImage(at, selected ? actionButton().selectedImage() : actionButton().normalImage());
    QRect left = text;
    left.setRight(at.left() - 3);
    return left;
}

void drawStatusBox(QPainter *painter, const QRect &cell, WTKCheckButtonCell &box, int flag, int colorMode,
                   const QColor &color, bool enabled)
{
    box.setColoredButtonMode(colorMode);
    box.setColor(color);
    // A box that cannot be ticked shows the cell's disabled images, which
    // carry the dimmed look of each set.
    box.setEnabled(enabled);
    const QImage image = box.imageForState(flag == 1 ? WTKOnState : flag == -1 ? WTKMixedState : WTKOffState, false);
    QRect target(QPoint(0, 0), image.size());
    target.moveCenter(cell.center());
    painter->drawImage(target, image);
}

void drawPriority(QPainter *painter, const QRect &cell, WTKLevelSliderCell &bar, int level, bool focused)
{
    bar.setObjectValue(qBound(0, level, 5));
    WTKSliderDrawContext context;
    context.flipped = true;
    context.firstResponder = focused;
    bar.draw(*painter, QRectF(cell), context);
}

} // namespace WABListCellPainter
