#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class WABProjectGanttBlock;
class WABProjectGanttDataSource;

// The projects of the list on a time line: a header row of day labels, a
// column of 100 points per day with today's tinted, and for each project a
// block over its days on a row of its own. It only shows; the list is its
// data source and asks it to reload when its projects change. Placed in a
// scroll area, it scrolls to three columns before today's at each reload.
class WABProjectGanttView : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectGanttView(QWidget *parent = nullptr);
    ~WABProjectGanttView() override;

    WABProjectGanttDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(WABProjectGanttDataSource *source) { m_dataSource = source; }
    // Kept, not owned; the view asks it nothing yet.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Rebuilds the blocks, the range and the day labels against today.
    void reloadData(const QDate &today = QDate::currentDate());

    // The shown range; the next reload sets both again.
    QDate leftDateComponents() const { return m_left; }
    void setLeftDateComponents(const QDate &day) { m_left = day; }
    // The day after the last column.
    QDate rightDateComponents() const { return m_right; }
    void setRightDateComponents(const QDate &day) { m_right = day; }
    int numberOfProjects() const { return m_nbProjects; }
    int numberOfDays() const { return m_nbDays; }
    int todayIndex() const { return m_todayIndex; }
    // The day labels, one per column.
    QStringList cachedDays() const { return m_cachedDays; }
    QList<WABProjectGanttBlock *> blocks() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WABProjectGanttDataSource *m_dataSource = nullptr;
    QPointer<QObject> m_delegate;
    QDate m_left;
    QDate m_right;
    int m_nbProjects = 0;
    int m_nbDays = 0;
    int m_todayIndex = 0;
    QStringList m_cachedDays;
};
