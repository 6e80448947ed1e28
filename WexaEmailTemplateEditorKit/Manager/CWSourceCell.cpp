#include "CWSourceCell.h"

#include "WFKColorAdditions.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

QRect CWSourceCell::badgeRect(const QRect &row, const QString &count, const QFont &font)
{
    const int width = std::max(22, QFontMetrics(font).horizontalAdvance(count) + 12);
    return QRect(row.right() - 8 - width, row.center().y() - 8, width, 17);
}

QRect CWSourceCell::imageRect(const QRect &row, bool inGroups)
{
    // A child row of the list is 16 points in, less the 4 the groups take back.
    const int left = row.left() + 6 + (inGroups ? 12 : 0);
    return QRect(left, row.top() + (row.height() - 16) / 2, 16, 16);
}

QRect CWSourceCell::triangleRect(const QRect &row)
{
    return QRect(row.left() + 6, row.bottom() - 12, 9, 9);
}

void CWSourceCell::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool selected = option.state & QStyle::State_Selected;
    // The mail-like list background; the chosen row in the source-list blue.
    p->fillRect(r, selected ? QColor(103, 122, 212) : WFKColorAdditions::mailLikeBackgroundColor());
    QFont f = option.font;
    f.setPointSize(11);
    if (index.data(HeaderRole).toBool()) {
        f.setBold(true);
        p->setFont(f);
        p->setPen(WFKColorAdditions::groupTextColor());
        const bool expandable = index.data(ExpandableRole).toBool();
        if (expandable) {
            // Pointing down while the rows show, right while they are folded away.
            const QRectF t = triangleRect(r);
            const QPolygonF shape = index.data(ExpandedRole).toBool()
                ? QPolygonF({ t.topLeft(), t.topRight(), QPointF(t.center().x(), t.bottom()) })
                : QPolygonF({ t.topLeft(), QPointF(t.right(), t.center().y()), t.bottomLeft() });
            p->setBrush(WFKColorAdditions::groupTextColor());
            p->drawPolygon(shape);
        }
        p->drawText(r.adjusted(expandable ? 20 : 8, 0, -4, -2), Qt::AlignLeft | Qt::AlignBottom,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
        return;
    }
    // The item's picture, then its name; a group sits one step in, under
    // its header.
    const QRect picture = imageRect(r, index.data(KindRole).toInt() == GroupKind);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(p, picture);
    p->setFont(f);
    p->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const int number = index.data(NumberRole).toInt();
    p->drawText(QRect(picture.right() + 5, r.top(), r.right() - 40 - picture.right() - 5, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    if (number >= 1) {
        QFont bold(QStringLiteral("Helvetica"));
        bold.setBold(true);
        bold.setPointSize(11);
        const QString text = QString::number(number);
        const QRect badge = badgeRect(r, text, bold);
        p->setPen(Qt::NoPen);
        // The toolkit's badge: mail-like blue with a white count, white with
        // a blue count on the chosen row.
        p->setBrush(selected ? QColor(Qt::white) : WFKColorAdditions::mailLikeBulleColor());
        p->drawRoundedRect(badge, 8.5, 8.5);
        p->setFont(bold);
        p->setPen(selected ? WFKColorAdditions::mailLikeBulleColor() : QColor(Qt::white));
        p->drawText(badge, Qt::AlignCenter, text);
    }
    p->restore();
}

QSize CWSourceCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(option.rect.width(), index.data(HeaderRole).toBool() && index.row() > 0 ? 24 : 20);
}
