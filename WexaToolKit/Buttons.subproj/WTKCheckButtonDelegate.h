#pragma once

#include "WTKCheckButtonCell.h"

#include <QStyledItemDelegate>

#include <functional>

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

    // Asked before a click toggles an item; without one every checkable,
    // enabled item toggles.
    using ShouldEditHandler = std::function<bool(const QModelIndex &index)>;
    void setShouldEditHandler(ShouldEditHandler handler) { m_shouldEdit = std::move(handler); }

    // Whether a click on the item may toggle it.
    bool startTracking(const QModelIndex &index) const;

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
};
