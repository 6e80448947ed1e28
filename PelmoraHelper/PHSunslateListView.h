#pragma once

#include "PHSunslateDayList.h"

#include <QWidget>

// The Sunslate's day list: one row per event, birthday and task, drawn dark. A click on a task's box,
// or the space key on a selected task, asks for its status to flip.
class PHSunslateListView : public QWidget
{
    Q_OBJECT

public:
    explicit PHSunslateListView(QWidget *parent = nullptr);

    void setRows(const QList<PHSunslateDayList::Row> &rows);
    const QList<PHSunslateDayList::Row> &rows() const { return m_rows; }
    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row);

    QSize sizeHint() const override;

Q_SIGNALS:
    // A task row's box: ticked true to complete it.
    void taskToggled(int taskIndex, bool ticked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The selected row's colours follow the focus and the window's activity.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int rowAt(const QPoint &point) const;
    void toggle(int row);

    QList<PHSunslateDayList::Row> m_rows;
    int m_selected = -1;
};
