#pragma once

#include "WTKImageTextCellDelegate.h"

// Draws the rows of the contacts module's group outline with the toolkit's
// image-text cell, as the other source lists draw theirs: section headers
// in the group look (bold, grey, set lower: 5 points on the first row, 10
// on the others), every other row in the system font of 11 points with its
// icon (and its category's dot), its count as the second part while the
// model gives one, the Find button while it keeps a search, a row of the
// selected contacts' groups on a rounded yellow background and a row
// coloured by its category on that colour. A header below the first row is
// 24 points high, every other row 20.
class WABGroupRowDelegate : public WTKImageTextCellDelegate
{
    Q_OBJECT

public:
    explicit WABGroupRowDelegate(QObject *parent = nullptr);

    // The icon of a row: the named picture, 16 by 16, with the category's
    // glossed dot at its lower right (none for an invalid colour).
    static QImage rowImage(const QString &name, const QColor &categoryColor);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
