#pragma once

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// The projects on a time line: a header of day labels, a column of 100
// points per day with today's tinted, and one block per project over its
// days, the first and the last included (a block is at least one column).
// Each project's block sits one row further down per item it holds.
class WABProjectGanttView : public QWidget
{
    Q_OBJECT

public:
    struct Project
    {
        QString title;
        QDate start; // invalid: today
        QDate end;   // invalid: today
        int items = 0;
    };

    static constexpr int kColumnWidth = 100;
    static constexpr int kRowHeight = 24;

    explicit WABProjectGanttView(QWidget *parent = nullptr);

    // Takes the projects and lays the view out against today.
    void reloadData(const QList<Project> &projects, const QDate &today = QDate::currentDate());

    QDate leftDay() const { return m_left; }
    int numberOfDays() const { return m_days; }
    int todayIndex() const { return m_today; }
    QList<QRect> blockRects() const { return m_blocks; }

    // The range shown: from the earliest of today and the starts to the
    // latest of a week from today and the ends.
    static QPair<QDate, QDate> range(const QList<Project> &projects, const QDate &today);
    // A project's block for a range starting at left.
    static QRect blockRect(const Project &project, int row, const QDate &left, const QDate &today);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Project> m_projects;
    QList<QRect> m_blocks;
    QDate m_left;
    int m_days = 0;
    int m_today = 0;
};
