#include "WABInvitationRowDelegate.h"

#include "WABListCellPainter.h"

#include <QApplication>
#include <QPainter>

QRect WABInvitationRowDelegate::imageRect(const QRect &row)
{
    const int firstLine = qMin(row.height(), 19);
    return QRect(row.left() + 3, row.top() + (firstLine - 16) / 2, 16, 16);
}

void WABInvitationRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    const QImage image = m_dateColumn ? QImage() : index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull())
        painter->drawImage(imageRect(option.rect), image);
    QFont font = option.font;
    font.setPixelSize(11);
    QRect text = option.rect.adjusted(image.isNull() ? 4 : 24, 0, -4, 0);
    if (!m_dateColumn && m_actionButtons && showsActionButton(index)) {
        const QRect firstLine(option.rect.left(), option.rect.top(), option.rect.width(), qMin(option.rect.height(), 19));
        text = WABListCellPainter::drawActionButton(painter, firstLine, text, selected);
    }
    // A date's text holds both its lines: the first is drawn here.
    QString title = index.data(Qt::DisplayRole).toString();
    if (m_dateColumn)
        title = title.section(QLatin1Char('\n'), 0, 0);
    const QString second = index.data(SecondLineRole).toString();
    const QColor ink = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    painter->setPen(ink);
    font.setBold(!m_dateColumn);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect firstLine(text.left(), text.top(), text.width(), qMin(text.height(), 19));
    painter->drawText(firstLine, Qt::AlignVCenter | Qt::AlignLeft,
                      metrics.elidedText(title, Qt::ElideRight, firstLine.width()));
    // The second line only where the row has room for it.
    if (!second.isEmpty() && option.rect.height() >= 34) {
        font.setBold(false);
        painter->setFont(font);
        painter->setPen(selected || m_dateColumn ? ink : QColor(110, 110, 115));
        const QRect below(text.left(), text.top() + 17, text.width(), text.height() - 17);
        painter->drawText(below, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, second);
    }
    painter->restore();
}

bool WABInvitationRowDelegate::showsActionButton(const QModelIndex &title)
{
    return !title.data(Qt::DecorationRole).value<QImage>().isNull();
}

QSize WABInvitationRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    return QSize(option.rect.width(), 36);
}
