#pragma once

#include <QStyledItemDelegate>

// Draws the rows of a step's resource outline: a group row in bold white on
// the source-list background with its count; a leaf with its kind's icon,
// its title, the second part (a task's due date…) in grey, red when the
// record is gone, for a contact the pop-up with its role, and at the right
// end the button that opens the leaf.
class WABProjectResourceRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Row heights: leaves 16 (18 large), groups 18 (20 large).
    static int rowHeight(bool group, bool large);
    // Where a contact row's role pop-up sits in the row: left of the
    // action button.
    static QRect rolePopUpRect(const QRect &rowRect);
    // The button at the right end of every leaf row, which opens the leaf.
    static QRect actionButtonRect(const QRect &rowRect);
    // The icon name of a leaf of that resource type.
    static QString iconNameForType(int type);
    // The picture of a group row of that kind (a WABProjectStepResources::Group).
    static QImage groupImage(int group);
    // The picture of a task or event leaf; null for the other kinds, which
    // show their kind's icon.
    static QImage leafImage(int type);

    void setLarge(bool large) { m_large = large; }
    bool isLarge() const { return m_large; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_large = false;
};
