#pragma once

#include "WCLKCardsPrintController.h"

class WBRKTodo;

// Task cards: 14 printable properties with due and completion dates and the
// priority; with grouping the cards follow the due date (tasks without one
// last, without a heading), without it the owner's order.
class WCLKCardsTaskPrintController : public WCLKCardsPrintController
{
    Q_OBJECT

public:
    explicit WCLKCardsTaskPrintController(QObject *parent = nullptr);

    void setTasks(const QList<WBRKTodo *> &tasks);
    int recordCount() const override;

    // "Start on %1 - Due on %2", "Due on %1" or "None", short dates.
    static QString scheduleText(const QDate &start, const QDate &due);

protected:
    QList<int> printOrder(bool grouping) const override;
    QDate groupDate(int record) const override;
    const WBRKCalendarElement *element(int record) const override;
    void appendRows(int record, qreal width, const Fonts &fonts, QList<WEKPrintCanvasBodyPtr> &bodies) const override;

private:
    QList<WBRKTodo *> m_tasks;
};
