#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class WABProject;

// The project as its card shows it when not editing: the picture and the
// title on a gradient band with the priority stars, then one row per value
// that is set (modification date, process, priority, status, dates, time
// left as the project tells it, completion, category, location, web
// address or "no url", each custom field) and the comments (or their grey placeholder). While changes are allowed, a click on a star, on the
// status or on the category asks for that change.
class WABProjectCardView : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectCardView(QWidget *parent = nullptr);

    void setProject(WABProject *project);
    WABProject *project() const { return m_project; }
    // The rows shown, as (label, value) pairs, in order.
    QList<QPair<QString, QString>> rows() const;

    // What "now" is for the due text and the overdue mark.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Whether the stars, the status and the category answer clicks (they
    // then show a pop-up mark).
    void setChangeable(bool changeable);
    bool isChangeable() const { return m_changeable; }
    // The star under x in a view `width` wide (1 to 5), -1 for none. A click
    // on a star gives its priority; on the top star of the priority, none.
    static int priorityAt(qreal x, int width);
    // Where the stars are, and the value of the row with that label key
    // ("Status", "Category"); empty when not shown.
    QRect starsRect() const;
    QRect valueRect(const char *labelKey) const;

    QSize sizeHint() const override { return QSize(420, 440); }
    // The smallest card that shows the band (a title beside the stars and
    // the overdue mark) and every row whole, with room for a few lines of
    // comments when there are any; its window is never made smaller.
    static QSize minimumCardSize(int rows, bool hasNote);
    QSize minimumSizeHint() const override;
    // The room the band keeps at its right for the stars and the overdue
    // mark: the title is cut before it.
    static constexpr int kBandRightRoom = 108;

Q_SIGNALS:
    void priorityClicked(int priority);
    // A click on the status or category value; the point is where a menu
    // opens, in global coordinates.
    void statusClicked(const QPoint &at);
    void categoryClicked(const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateAccessibleName();
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    QPointer<WABProject> m_project;
    bool m_changeable = false;
    std::function<QDateTime()> m_clock;
};
