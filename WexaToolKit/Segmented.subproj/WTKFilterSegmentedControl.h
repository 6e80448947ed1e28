#pragma once

#include "WTKFilterSegmentedCell.h"
#include "WTKSegmentedControlBase.h"

#include <QHash>

// The flat filter bar above lists: always 17 points tall, segments light up
// under the mouse, light or dark. Each segment has a tracking rectangle (as
// wide as the segment, 16 tall, on the bar's bottom edge); entering one
// makes its segment the roll-over segment, leaving it clears that. The
// labels are dark, for the light bars; a bar that turns dark in a dark
// palette gives its controls the dark look (light labels) with
// followDarkBar().
class WTKFilterSegmentedControl : public WTKSegmentedControlBase
{
    Q_OBJECT
public:
    static constexpr int defaultHeight() { return 17; }

    explicit WTKFilterSegmentedControl(QWidget *parent = nullptr);
    ~WTKFilterSegmentedControl() override;

    WTKFilterSegmentedCell &filterCell();
    const WTKFilterSegmentedCell &filterCell() const;

    // Also clears the roll-over segment.
    void setSegmentCount(qint64 count) override;
    // The dark look (light labels).
    void setDark(bool dark);
    // For a bar drawn dark in a dark palette, from its event(): on a change
    // of palette, a child polished or the bar shown, its direct child filter
    // controls take the dark look when the bar's palette is dark.
    static void followDarkBar(QWidget *bar, QEvent *event);
    // The width the segments take side by side, as laid out (a segment
    // whose label needs more than its given width gets more).
    int segmentsWidth() const;

    // While locked, a live resize does not set tracking rectangles.
    void lockTracking();
    void unlockTracking();
    bool isTrackingLocked() const { return m_lockTracking; }
    // Told by whoever resizes the bar live (a split view dragging).
    void viewWillStartLiveResize();
    void viewDidEndLiveResize();

    void clearTrackingRect();
    void resetTrackingRect();
    // The tracking rectangles by tag.
    QHash<qint64, QRect> trackingRects() const { return m_trackingRects; }

    // The mouse entered or left the tracking rectangle of that tag.
    void mouseEntered(qint64 trackingNumber);
    void mouseExited(qint64 trackingNumber);

    void draw(QPainter &painter, const WTKCellDrawContext &context) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void followMouse(const QPointF &point);

    bool m_lockTracking = false;
    bool m_inLiveResize = false;
    qint64 m_nextTag = 1;
    qint64 m_insideTag = 0;
    QHash<qint64, QRect> m_trackingRects;
};
