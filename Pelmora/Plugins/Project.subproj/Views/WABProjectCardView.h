#pragma once

#include <QPointer>
#include <QWidget>

class WABProject;

// The project as its card shows it when not editing: the title on a
// gradient band, then one row per value that is set (status, dates, time
// left, priority, completion, location, web address) and the comments.
class WABProjectCardView : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectCardView(QWidget *parent = nullptr);

    void setProject(WABProject *project);
    WABProject *project() const { return m_project; }
    // The rows shown, as (label, value) pairs, in order.
    QList<QPair<QString, QString>> rows() const;

    QSize sizeHint() const override { return QSize(420, 440); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<WABProject> m_project;
};
