#pragma once

#include <QSet>
#include <QStyledItemDelegate>

class QComboBox;

// The items of a pop-up's menu as a menu that ticks several: a margin at
// the left holds the tick of each checked item; separators are lines. The
// record-category pop-ups of the enterprise card and of its editor show
// every category of the group this way (the platform's menu look marks the
// current item only).
class WABEGroupTickedMenuDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kTickMargin = 18;

    // Ticks the items whose data is one of `chosen`, or the first item when
    // none is; items without data (separators) are left alone.
    static void tickChosen(QComboBox *popUp, const QSet<QString> &chosen);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
