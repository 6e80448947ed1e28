#include "WTKImageBrowserCell.h"

#include "WTKDetailRowSupport.h"
#include "WTKShadowAdditions.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTop = 6;       // above the picture
constexpr int kLineHeight = 14; // a 10-point line

} // namespace

WTKImageBrowserCellLayout wtkImageBrowserCellLayout(const QRect &cell, int pictureSide, bool hasSubtitle)
{
    WTKImageBrowserCellLayout out;
    out.picture = QRect(cell.left() + (cell.width() - pictureSide) / 2, cell.top() + kTop, pictureSide, pictureSide);
    out.title = QRect(cell.left(), out.picture.bottom() + 1 + 4, cell.width(), kLineHeight);
    if (hasSubtitle)
        out.subtitle = out.title.translated(0, kLineHeight);
    return out;
}

void WTKImageBrowserCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int side = view ? view->iconSize().width() : option.decorationSize.width();
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(SubtitleRole).toString();
    const WTKImageBrowserCellLayout layout = wtkImageBrowserCellLayout(option.rect, side, !subtitle.isEmpty());
    const bool selected = option.state.testFlag(QStyle::State_Selected);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The selection colour is white: a translucent ground behind the picture,
    // which keeps the white paper of the preview apart from it.
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 90));
        painter->drawRoundedRect(QRectF(layout.picture.adjusted(-4, -4, 4, 4)), 6, 6);
    }
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, layout.picture, Qt::AlignCenter);

    const WTKShadow shadow = WTKShadowAdditions::defaultTextShadow();
    QFont titleFont = WTKDetailRows::boldDetailsFontWithSize(10);
    painter->setFont(titleFont);
    const QString shownTitle
        = QFontMetrics(titleFont).elidedText(title, Qt::ElideMiddle, layout.title.width() - 10);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    if (selected) {
        // The highlighted title: black on a white bubble.
        const int width = QFontMetrics(titleFont).horizontalAdvance(shownTitle) + 10;
        const QRectF bubble(layout.title.center().x() - width / 2.0, layout.title.top(), width, layout.title.height());
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(bubble, bubble.height() / 2, bubble.height() / 2);
        painter->setPen(Qt::black);
        painter->drawText(layout.title, flags, shownTitle);
    } else {
        WTKShadowAdditions::drawTextShadow(*painter, layout.title, flags, shownTitle, shadow);
        painter->setPen(Qt::white);
        painter->drawText(layout.title, flags, shownTitle);
    }
    if (!layout.subtitle.isEmpty()) {
        const QFont subtitleFont = WTKDetailRows::detailsFontWithSize(10);
        painter->setFont(subtitleFont);
        const QString shown = QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideMiddle, layout.subtitle.width());
        WTKShadowAdditions::drawTextShadow(*painter, layout.subtitle, flags, shown, shadow);
        painter->setPen(Qt::white);
        painter->drawText(layout.subtitle, flags, shown);
    }
    painter->restore();
}

QSize WTKImageBrowserCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // What is drawn, and no more: a click beside a template hits none.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int side = view ? view->iconSize().width() : option.decorationSize.width();
    const bool subtitle = !index.data(SubtitleRole).toString().isEmpty();
    const WTKImageBrowserCellLayout layout = wtkImageBrowserCellLayout(QRect(0, 0, side + 12, 0), side, subtitle);
    return QSize(side + 12, (subtitle ? layout.subtitle : layout.title).bottom() + 3);
}
