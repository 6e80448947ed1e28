#pragma once

#include <QAbstractButton>
#include <QDate>

// One project on the Gantt view's time line: a rounded button titled with
// the project's title over the project's days. Its tag is the project's
// index in the list; it carries no action.
class WABProjectGanttBlock : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit WABProjectGanttBlock(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QDate startComponents() const { return m_start; }
    void setStartComponents(const QDate &day) { m_start = day; }
    int durationInDays() const { return m_durationInDays; }
    void setDurationInDays(int days) { m_durationInDays = days; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_tag = 0;
    QDate m_start;
    int m_durationInDays = 0;
};
