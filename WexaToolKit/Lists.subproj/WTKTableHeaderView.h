#pragma once

#include <QHeaderView>
#include <QPointer>

#include <memory>

class QMenu;
class WTKTableHeaderCell;

// The header of the toolkit's lists. It draws each column with its
// WTKTableHeaderCell (the platform's header for columns without one), opens
// the list's column menu on a right click or a Control-click, and turns a
// double click into a single click while the list has a selected row and a
// double action, so the header never fires that action.
class WTKTableHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit WTKTableHeaderView(QWidget *parent = nullptr);
    ~WTKTableHeaderView() override;

    // The cell of the column (logical index); nullptr when it has none.
    WTKTableHeaderCell *headerCell(int logicalIndex) const;
    void setHeaderCell(int logicalIndex, std::unique_ptr<WTKTableHeaderCell> cell);
    // Gives every column a cell of the style (titles come from the model).
    void setHeaderStyle(int style);

    // The menu of the list's corner view (not owned).
    void setColumnsMenu(QMenu *menu);
    QMenu *menuForEvent() const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool doubleClickActsAsSingleClick() const;

    struct Private;
    std::unique_ptr<Private> d;
};
