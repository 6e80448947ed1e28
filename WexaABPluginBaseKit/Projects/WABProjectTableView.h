#pragma once

#include "WABCategoryPanelListView.h"

#include <QColor>
#include <QPair>

// The project list: its selection is drawn as a gradient (blue while it has
// the focus in the key window, grey otherwise), it takes part in the
// category panel, and it passes the project commands on to its delegate.
class WABProjectTableView : public WABCategoryPanelListView<WTKTableView>
{
    Q_OBJECT

public:
    explicit WABProjectTableView(QWidget *parent = nullptr);
    ~WABProjectTableView() override;

    // The selected rows in runs of consecutive rows (first, last).
    static QList<QPair<int, int>> selectionRuns(QList<int> rows);
    // The selection gradient, top colour first.
    static QPair<QColor, QColor> selectionColors(bool focusedInKeyWindow);
    bool drawsFocusedSelection() const;

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

public Q_SLOTS:
    void markProjectWithLabelActivated(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    void edit(QObject *sender);
    void quickEdit(QObject *sender);
    void delete_(QObject *sender);
    void completeProject(QObject *sender);
    void archiveProject(QObject *sender);
    void print(QObject *sender);
    void changePriority(QObject *sender);
    void undo(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void forward(const char *selector, QObject *sender);
};
