#pragma once

#include "WTKCheckButtonCell.h"

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// The check box of list rows: draws a WTKCheckButtonCell from the item's
// check state (and colour, from ColorRole) and toggles it on a click.
//
// One cell serves every row, as the rows set their colour each time they
// are drawn; the cell's image caches make that cheap.
class WTKCheckButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The item's check-box colour (a QColor; none for the plain look).
    static constexpr int ColorRole = Qt::UserRole + 0x3C0;

    explicit WTKCheckButtonDelegate(QObject *parent = nullptr);
    ~WTKCheckButtonDelegate() override;

    WTKCheckButtonCell &cell() { return m_cell; }

    // The tick boxes of a table of categories: the small box in each row's
    // category colour (ColorRole; a row without one, such as "No Category",
    // draws light grey). For one column of the view, or, with column -1, for
    // rows that show their name beside the box: the box is drawn at the
    // row's left and the rest of the item as usual.
    static WTKCheckButtonDelegate *installCategoryBoxes(QAbstractItemView *view, int column = -1);

    // Draws the box at the left of the item and the item's icon and text
    // beside it (a row of a one-column list); off: the box fills the cell.
    void setDrawsItem(bool drawsItem) { m_drawsItem = drawsItem; }
    // Where the box of an item drawn beside its text lies in the row.
    QRect boxRect(const QStyleOptionViewItem &option) const;

    // Asked before a click toggles an item; without one every checkable,
    // enabled item toggles.
    using ShouldEditHandler = std::function<bool(const QModelIndex &index)>;
    void setShouldEditHandler(ShouldEditHandler handler) { m_shouldEdit = std::move(handler); }

    // Whether a click on the item may toggle it: a checkable, enabled item
    // the handler (when set) allows and, in a WTKTableView whose delegate
    // answers tableViewShouldEditTableColumn, one that delegate allows.
    bool startTracking(const QModelIndex &index, const QWidget *view = nullptr) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // The cell set up for the item (the shared cell is changed in place).
    const WTKCheckButtonCell &cellFor(const QModelIndex &index, bool pressed) const;

    mutable WTKCheckButtonCell m_cell;
    ShouldEditHandler m_shouldEdit;
    QPersistentModelIndex m_pressedIndex;
    bool m_drawsItem = false;
};
