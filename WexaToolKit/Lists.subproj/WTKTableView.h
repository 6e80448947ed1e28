#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QTableView>

#include <memory>

class QMenu;
class WTKColumnsManagement;
class WTKListAnimator;
class WTKTableHeaderView;
class WTKTableViewDelegate;

// The table of the system: rows over our own models, with stripes that run
// on below the last row, a HUD look, pulsing rows and progress squares,
// counted drag images, row colours and menus from the data source or
// delegate, key and command forwarding, and column management in the header
// corner.
class WTKTableView : public QTableView
{
    Q_OBJECT
public:
    explicit WTKTableView(QWidget *parent = nullptr);
    ~WTKTableView() override;

    // Neither is owned. Keys and commands go to the data source first.
    void setDataSource(WTKTableViewDelegate *dataSource);
    void setDelegate(WTKTableViewDelegate *delegate);
    WTKTableViewDelegate *dataSource() const;
    WTKTableViewDelegate *delegate() const;

    bool HUDMode() const;
    // Turning it on also turns the alternating row colours on.
    void setHUDMode(bool on);
    bool usesAlternatingRowBackgroundColors() const;
    void setUsesAlternatingRowBackgroundColors(bool on);
    QColor bgAlternateColor() const;
    void setBgAlternateColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    void setEnableBackgroundInactive(bool on);
    bool isEnabledBackgroundInactive() const;
    void setVerticalSeparatorEnabled(bool on);
    Qt::DropActions dragOperationType() const;
    void setDragOperationType(Qt::DropActions operations);
    QImage dragImage() const;
    void setDragImage(const QImage &image);
    void setAutoHideHorizontalScrollbar(bool autoHide);
    void setAutoHideVerticalScrollbar(bool autoHide);
    // The selector sent along the responder chain on a double click (none by default).
    void setDoubleAction(const QByteArray &selector);

    // Selection.
    int selectedRow() const;
    void selectRowIndexes(const QList<int> &rows, bool extend);
    void deselectRow(int row);
    int lastSelectedRow() const;
    int lastTrackedRow() const;

    // Pulse and progress by row.
    void startPulseAtRow(int row);
    void stopPulseAtRow(int row);
    void stopPulses();
    void setPulseMode(int mode);
    int pulseMode() const;
    double pulsedAlpha() const;
    QSet<int> pulsedRowIndexSet() const;
    void startProgressAtRow(int row, int column);
    void stopProgressAtRow(int row);
    void stopProgresses();
    QSet<int> progressedRowIndexSet() const;
    int progressedColumn() const;
    WTKListAnimator &animator();

    // Column management (see WTKColumnsManagement).
    void activateColumnsManagement(bool on, int headerStyle = 0);
    void activateNMCorner();
    void removeTableColumnFromMenu(int column);
    WTKColumnsManagement &columnsManagement();
    WTKTableHeaderView *tableHeaderView() const;

    // The context menu for a point of the viewport (nullptr: none).
    QMenu *menuForEvent(const QPoint &viewportPosition);
public slots:
    void delete_(QObject *sender);
    void cut(QObject *sender);
    void copy(QObject *sender);
    void paste(QObject *sender);
    void duplicate(QObject *sender);
    void print(QObject *sender);
    void moveRight(QObject *sender);
    void moveLeft(QObject *sender);
    void deleteForward(QObject *sender);
    void deleteBackward(QObject *sender);
    bool validateMenuItem(QAction *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
