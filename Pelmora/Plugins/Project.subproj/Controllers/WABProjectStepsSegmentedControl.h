#pragma once

#include "WTKSegmentedControl.h"
#include "WTKStatusWindowDelegate.h"

#include <QPointer>

#include <memory>

class QMenu;
class QPropertyAnimation;
class WABProjectProcess;
class WABProjectStep;
class WABProjectStepsSegmentedCell;
class WABProjectStepsSegmentedControl;
class WCLKFadeWindow;

// What the step strip asks of the process it shows.
class WABProjectStepSegmentedControlDataSource
{
public:
    virtual ~WABProjectStepSegmentedControlDataSource() = default;
    // One "Entire Process" segment instead of one per step.
    virtual bool segmentedControlShouldDisplayEntireProcessSegmentOnly(WABProjectStepsSegmentedControl *control) = 0;
    virtual qint64 numberOfSegmentsInSegmentedControl(WABProjectStepsSegmentedControl *control) = 0;
    virtual WABProjectProcess *processForSegmentedControl(WABProjectStepsSegmentedControl *control) = 0;
    virtual WABProjectStep *stepObjectForSegment(WABProjectStepsSegmentedControl *control, qint64 segment) = 0;
    // The step status code: 0 none, 1 in process, 2 completed, 3 on hold.
    virtual int stateForSegment(qint64 segment, WABProjectStepsSegmentedControl *control) = 0;
    virtual bool isSegmentEnabled(qint64 segment, WABProjectStepsSegmentedControl *control) = 0;
};

// Who decides on and hears of the step panel.
class WABProjectStepSegmentedControlDelegate
{
public:
    virtual ~WABProjectStepSegmentedControlDelegate() = default;
    virtual bool shouldEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64) { return true; }
    virtual void willEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64) {}
    virtual void didEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64) {}
    // 1 when the panel opens, 0 when the control closes it.
    virtual void updateEditStepButton(int state) = 0;
};

// The strip of arrow-shaped step segments. Each segment keeps its step's
// unique id; a double click opens the step panel, a floating window that
// points at the segment; the arrow keys move to the previous or next step;
// each segment has its copy of the step menu, tagged with its index.
class WABProjectStepsSegmentedControl : public WTKSegmentedControl, public WTKStatusWindowDelegate
{
    Q_OBJECT
public:
    explicit WABProjectStepsSegmentedControl(QWidget *parent = nullptr);
    ~WABProjectStepsSegmentedControl() override;

    WABProjectStepsSegmentedCell &stepsCell();
    const WABProjectStepsSegmentedCell &stepsCell() const;

    void setDataSource(WABProjectStepSegmentedControlDataSource *source) { m_dataSource = source; }
    WABProjectStepSegmentedControlDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(WABProjectStepSegmentedControlDelegate *delegate) { m_delegate = delegate; }
    WABProjectStepSegmentedControlDelegate *delegate() const { return m_delegate; }

    qint64 editedIndex() const { return m_editedIndex; }
    void setEditedIndex(qint64 index) { m_editedIndex = index; }

    // The step editor's view; give it before the first segment count, which
    // builds the panel around it.
    void setHUDStepView(QWidget *view);
    WCLKFadeWindow *editHUDPanel() const { return m_panel.get(); }

    void setSegmentCount(qint64 count) override;

    // The data source's answers (no data source answers no).
    bool isProcessForSegment(qint64 segment) const;
    bool isCompletedForSegment(qint64 segment) const;
    bool isOnHoldForSegment(qint64 segment) const;
    bool isEnabledForSegment(qint64 segment) const;

    // The segment under a point of the control, or −1.
    qint64 segmentAtPoint(const QPointF &point) const;
    // Finds the segment under the point; selects it and sends the action
    // when told; then opens the panel for it unless the delegate refuses.
    void mouseClicked(const QPointF &point, bool select = false);

    void editStepWithSegment(qint64 segment);
    void editSelectedSegment();
    void closeHUDPanel();

    void moveLeft();
    void moveRight();
    // Save and Close while the panel is open, and Escape in it.
    void saveDocument();
    void performClose();
    void _escapeKeyPressed() override;
    // Edit needs one selected step; Save also an open panel.
    bool validateEdit() const;
    bool validateSave() const;

    // Each segment gets a copy of the menu whose items carry its index as
    // their "tag" property.
    void setStepMenu(QMenu *menu);
    QMenu *menuForSegment(qint64 segment) const;

    // While the strip's scroll animation runs the control's moves do not
    // close the panel, and a panel asked for opens when the strip stops.
    void setScrollAnimation(QPropertyAnimation *animation);

    // Roll-over: one hover area per segment while installed.
    void clearTrackingRect();
    void resetTrackingRect();

Q_SIGNALS:
    // The panel's Save and Cancel, for its owner.
    void stepValidRequested();
    void stepCancelRequested();
    // A segment's menu is about to open: the receiver enables the step
    // menu's items, which the segment's copy then follows.
    void stepMenuAboutToShow(qint64 segment);
    // A step moved by the keyboard wants to be scrolled into view.
    void scrollToSelectedStepRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildPanel();
    void sendAction();
    void panelWillClose();
    void setRollover(qint64 segment);

    WABProjectStepSegmentedControlDataSource *m_dataSource = nullptr;
    WABProjectStepSegmentedControlDelegate *m_delegate = nullptr;
    std::unique_ptr<WCLKFadeWindow> m_panel;
    QPointer<QWidget> m_editView;
    qint64 m_editedIndex = -1;
    QPointer<QMenu> m_menu;
    QList<std::shared_ptr<QMenu>> m_segmentMenus;
    QPointer<QPropertyAnimation> m_scrollAnimation;
    bool m_tracking = false;
    int m_nextTrackingNumber = 1;
};
