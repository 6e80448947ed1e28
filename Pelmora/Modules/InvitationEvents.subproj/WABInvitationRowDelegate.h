#pragma once

#include <QStyledItemDelegate>

// Draws an invitation row: the row's image at the left, then its title and,
// below it when the row is tall enough, its second line in grey. The model
// answers the image through Qt::DecorationRole, the title through
// Qt::DisplayRole and the second line through SecondLineRole. The date
// column draws its date plain, with the time as its second line in the
// text's own colour (its display text holds both lines).
class WABInvitationRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int SecondLineRole = Qt::UserRole + 40;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the image goes in a row rectangle (16 points, centred vertically on the first line).
    static QRect imageRect(const QRect &row);
    // Whether a row's title carries the action button at its right end:
    // invitation and reply rows (those with an image) do, when the list
    // asks for it.
    void setActionButtons(bool shown) { m_actionButtons = shown; }
    static bool showsActionButton(const QModelIndex &title);
    // The date column's form: no picture or button, a plain first line and
    // the second line in the text colour.
    void setDateColumn(bool dateColumn) { m_dateColumn = dateColumn; }

private:
    bool m_actionButtons = false;
    bool m_dateColumn = false;
};
