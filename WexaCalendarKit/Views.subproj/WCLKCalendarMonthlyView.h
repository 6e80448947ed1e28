#pragma once

#include "WCLKLayoutNodes.h"
#include "WCLKEventObservation.h"
#include "WCLKMonthGeometry.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

class QMimeData;
class QPainter;
class WCLKMonthViewDelegate;
class WCLKMonthlyDataSource;
struct WCLKDrawContext;
namespace platform {
class ArrayController;
}

// The month grid shared by the event and the task month views: a header
// with the month's title and the weekday names, one row per week, each item
// a line across the cells it covers (one segment per week row), lanes kept
// across cells. A day with more items than lines shows "%d more" and, with
// the daily inspector, a zoom button that asks for the day's popup.
//
// The kinds differ only in how an item spans days and how a line is drawn.
class WCLKCalendarMonthlyView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKCalendarMonthlyView(QWidget *parent = nullptr);
    ~WCLKCalendarMonthlyView() override;

    void setDataSource(WCLKMonthlyDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(WCLKMonthViewDelegate *delegate) { m_delegate = delegate; }
    void bindItems(platform::ArrayController *controller);
    void reloadMonthlyView();
    void reloadData();
    void lockDataReloading() { m_locked = true; }
    void unlockDataReloading();
    bool isLocked() const { return m_locked; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setDailyInspectorEnabled(bool enabled) { m_dailyInspector = enabled; }
    int selectedTag() const { return m_selectedTag; }
    std::optional<int> tagWithDate(int day) const;

    WCLKMonthGeometry monthGeometry() const;
    const std::vector<int> &density() const { return m_density; }
    int laneCount() const { return m_laneCount; }
    // "%d more" of a cell; empty when everything fits.
    QString overflowText(int tag) const;
    // The item whose line lies under the point.
    QObject *itemAtPoint(QPointF point) const;
    QList<QObject *> selectedItems() const;

    // Drops of contacts, files and links make a new item on the day under
    // the point; calendar files from another program go to the import.
    Qt::DropAction dragOperation(const QMimeData *data, QPointF point);
    void concludeDrop(const QMimeData *data, QPointF point, bool fromOutside);

protected:
    // The zone of the layout under way, looked up once per layout.
    const QTimeZone &layoutZone() const { return m_layoutZone; }

    // The kind's part.
    virtual WCLKMonthSpan spanOf(QObject *item) const = 0;
    virtual bool isItem(QObject *object) const = 0;
    virtual void drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context, const QRectF &rect,
                          qint64 startMode, qint64 endMode, bool selected) const = 0;
    // Items sort before they are laid out.
    virtual void sortItems(QList<QObject *> &items) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Line
    {
        QObject *item;
        qint64 start, end, startMode, endMode;
        int lane;
    };
    void layout();
    void selectOnly(QObject *item);
    const Line *lineAtPoint(QPointF point) const;

    WCLKMonthlyDataSource *m_dataSource = nullptr;
    WCLKMonthViewDelegate *m_delegate = nullptr;
    QPointer<platform::ArrayController> m_controller;
    WCLKEventObservation m_observation;
    QString m_title;
    QStringList m_dayValues;
    QList<bool> m_dayEnabled;
    QStringList m_dayNames;
    QHash<int, int> m_dayToTag;
    int m_rows = 0;
    int m_highlightedTag = -1;
    int m_selectedTag = -1;
    int m_draggedTag = -1;
    bool m_locked = true;
    bool m_readOnly = false;
    bool m_dailyInspector = false;
    std::vector<Line> m_lines;
    std::vector<int> m_density;
    int m_laneCount = 0;
    QColor m_highlightedColor{233, 243, 250};
    QTimeZone m_layoutZone;

    QPointer<QObject> m_pressedItem;
    QPointF m_pressPoint;
    bool m_moving = false;
    bool m_duplicating = false;
    bool m_pendingDoubleClick = false;
};
