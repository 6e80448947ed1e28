#include "WABFilterRowDelegate.h"

#include "WBRKCalendarElementGroup.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QPainter>

namespace {

const WBRKCalendarElementGroup *groupAt(const QModelIndex &index)
{
    return qobject_cast<WBRKCalendarElementGroup *>(
        index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
}

} // namespace

WABFilterRowDelegate::WABFilterRowDelegate(WABFilterKind kind, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
{
}

WABFilterRow WABFilterRowDelegate::rowOf(const WBRKCalendarElementGroup *group)
{
    WABFilterRow row;
    if (!group)
        return row;
    row.order = group->order();
    row.reference = group->reference();
    row.name = group->name();
    row.selectable = group->isSelectable();
    row.hasSearchPredicate = !group->search().isEmpty();
    return row;
}

void WABFilterRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const WABFilterRow row = rowOf(groupAt(index));
    const WABFilterRowLook look = WABFilterRowLookFor(row, index.row(), m_kind, QString());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected && row.selectable)
        painter->fillRect(option.rect, option.palette.highlight());
    QFont font = option.font;
    font.setPointSizeF(11);
    font.setBold(look.bold);
    painter->setFont(font);
    QRect text = option.rect.adjusted(4 + look.tabulationWidth, 0, -4, 0);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (look.topAligned) {
        text.setTop(option.rect.top() + look.topOffset);
        alignment = Qt::AlignLeft | Qt::AlignTop;
    }
    if (look.groupPattern) {
        // Engraved: a white line under the grey text.
        painter->setPen(Qt::white);
        painter->drawText(text.translated(0, 1), alignment, row.name);
        painter->setPen(QColor(0x6f, 0x7a, 0x87));
    } else {
        painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    }
    painter->drawText(text, alignment, row.name);
    painter->restore();
}

QSize WABFilterRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const WABFilterRow row = rowOf(groupAt(index));
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), WABFilterRowHeight(row.selectable, index.row()));
}
