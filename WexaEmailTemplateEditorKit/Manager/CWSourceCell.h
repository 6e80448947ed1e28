#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the template source list: bold grey headers, and items
// with their picture, their name and their count on a rounded badge in
// Helvetica bold of 11 points at the right (none below 1). A header with
// rows under it has a disclosure triangle, its title 12 points in.
class CWSourceCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1,
        NumberRole,
        KindRole,
        ExpandableRole, // a header with rows under it: it shows a disclosure triangle
        ExpandedRole,   // those rows are shown
    };
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The badge of a count at the right end of a row.
    static QRect badgeRect(const QRect &row, const QString &count, const QFont &font);
    // Where an item's 16-point picture goes; a group's is one step in.
    static QRect imageRect(const QRect &row, bool inGroups);
    // The disclosure triangle of a header with rows under it, in the 12
    // points its title moves in.
    static QRect triangleRect(const QRect &row);
    // The KindRole of a group row (CWSourceItem::Group).
    static constexpr int GroupKind = 5;
};
