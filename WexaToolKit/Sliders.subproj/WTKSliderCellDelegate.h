#pragma once

#include "WTKControlValidationDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKRatingSliderCell.h"
#include "WTKTrackingItemDelegate.h"

#include <QPointer>

#include <memory>

// Puts a level or star slider cell into a column of an item view: each row
// is drawn by the cell with the row's value (Qt::EditRole, 0 to 5), and a
// click or drag along the bar of an editable row sets it. When the mouse is
// released in the row where it was pressed, the table delegate (when set)
// validates the new value; a rejected value is replaced by the one the row had, and the value
// is written to the model.
class WTKSliderCellDelegate : public WTKTrackingItemDelegate
{
    Q_OBJECT
public:
    explicit WTKSliderCellDelegate(std::unique_ptr<WTKRatingSliderCell> cell, QObject *parent = nullptr);
    ~WTKSliderCellDelegate() override;

    WTKRatingSliderCell &cell() { return *m_cell; }

    // Not owned.
    void setTableDelegate(WTKControlValidationDelegate *delegate) { m_tableDelegate = delegate; }
    WTKControlValidationDelegate *tableDelegate() const { return m_tableDelegate.get(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    int valueAt(const QPointF &point, const QRectF &cellRect) const override;
    void commit(QAbstractItemView *view, const QModelIndex &index, int value) override;

private:
    std::unique_ptr<WTKRatingSliderCell> m_cell;
    WTKDelegatePointer<WTKControlValidationDelegate> m_tableDelegate;
};
