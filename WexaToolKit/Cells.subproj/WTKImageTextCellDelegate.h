#pragma once

#include "WTKImageTextCell.h"

#include <QStyledItemDelegate>

#include <functional>
#include <memory>

// The image-text cell in Qt item views. Like a list column's data cell,
// one cell serves every row: it takes the row's text (display role) and
// icon (decoration role) and its selection, the owner's callback adjusts
// it for the row, and it draws. Clicks on its accessories are the cell's.
class WTKImageTextCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using WillDisplayCell = std::function<void(WTKImageTextCell &cell, const QModelIndex &index)>;

    explicit WTKImageTextCellDelegate(QObject *parent = nullptr);
    // Rows drawn with a cell of another kind (an information or a large
    // image-text cell).
    explicit WTKImageTextCellDelegate(std::unique_ptr<WTKImageTextCell> cell, QObject *parent = nullptr);
    ~WTKImageTextCellDelegate() override;

    // The cell the rows are drawn with; configure it like any cell.
    WTKImageTextCell &cell() const { return *m_cell; }
    // The row of the last press handed to the cell, so the actions of its
    // buttons know which row they belong to.
    QPersistentModelIndex lastTrackedIndex() const { return m_lastTrackedIndex; }
    void setWillDisplayCell(WillDisplayCell callback) { m_willDisplayCell = std::move(callback); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A press on a shown accessory is handed to it and taken, and so is the
    // release that ends it, which tells the cell the click is over (its
    // button shows its down picture until then); everything else is left to
    // the view.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The field editor goes over the title, right of the icon.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A row without a tool tip of its own whose title lost its tail shows
    // the whole title in an expansion tool tip laid over it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    void prepare(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    // Drawing advances the progress animation, so the one shared cell
    // changes while painting.
    const std::unique_ptr<WTKImageTextCell> m_cell;
    QPersistentModelIndex m_lastTrackedIndex;
    bool m_pressTaken = false;
    WillDisplayCell m_willDisplayCell;
};
