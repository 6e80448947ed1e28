#include "WABEGroupTickedMenuDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>

namespace {

bool isTickedMenuSeparator(const QModelIndex &index)
{
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

} // namespace

void WABEGroupTickedMenuDelegate::tickChosen(QComboBox *popUp, const QSet<QString> &chosen)
{
    Q_ASSERT(popUp);
    QList<int> items;
    bool any = false;
    for (int i = 0; i < popUp->count(); ++i) {
        const QString id = popUp->itemData(i).toString();
        if (id.isEmpty())
            continue;
        items << i;
        any = any || chosen.contains(id);
    }
    for (int i : std::as_const(items)) {
        const bool ticked = any ? chosen.contains(popUp->itemData(i).toString()) : i == 0;
        popUp->setItemData(i, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
}

void WABEGroupTickedMenuDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (isTickedMenuSeparator(index)) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const int y = option.rect.center().y();
        painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 4, y);
        painter->restore();
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The tick is drawn here, not as a check box.
    const bool ticked = item.checkState == Qt::Checked && (item.features & QStyleOptionViewItem::HasCheckIndicator);
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The selection covers the margin too.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    item.rect.adjust(kTickMargin, 0, 0, 0);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (ticked) {
        painter->save();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                              : option.palette.color(QPalette::Text));
        painter->drawText(QRect(option.rect.left(), option.rect.top(), kTickMargin, option.rect.height()),
                          Qt::AlignCenter, QString(QChar(0x2713)));
        painter->restore();
    }
}

QSize WABEGroupTickedMenuDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isTickedMenuSeparator(index))
        return QSize(1, 7);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), widget) + QSize(kTickMargin, 0);
}
