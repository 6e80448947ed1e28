#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Draws the rows of the communication lists: the kind icon with the category
// dot, the unread mark of e-mails, the two-line summary, the date in the form
// the column's width allows, the comment mark; the row tint and text colour
// come from the model.
class WABComCenterResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Geometry, for the tests and the drawing alike.
    static QRect iconRect(const QRect &cell);          // the 16 x 16 kind icon, centred on the left
    static QRect categoryDotRect(const QRect &icon);   // 7 x 7 at the icon's upper left
    static QRect readMarkRect(const QRect &cell);      // 8 x 8 in the middle of the cell
    static QRect actionButtonRect(const QRect &cell);  // 14 x 14 at the right of a summary cell
    // The button that opens the row's record: the action button's place, or
    // just left of it where an expandable row keeps its info button there.
    static QRect openButtonRect(const QRect &cell, bool expandable);
    // The height of a row holding two lines of text in that font.
    static int twoLineHeight(const QFontMetrics &metrics);
    // The date column's two lines for a width ("" second line when narrow).
    static QStringList dateLines(const QDateTime &date, double columnWidth, const QDateTime &now);
};
