#pragma once

#include "WTKDelegatePointer.h"
#include "WTKDetailsViewDelegate.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class WTKRowView;
class WTKLabelRowView;
class WTKLabelPercentRowView;
class WTKLabelTokenRowView;
class WTKRolloverLabelEditableRowView;
class WTKLabelAndMarkerRowView;
class WTKIdentityRowView;
class WTKTitleRowView;
class WTKSubTitleRowView;
class WTKSubTitleAndMarkerRowView;
class WTKNoteRowView;
class WTKRolloverLabelRowView;
class WTKRolloverARLabelRowView;
class WTKRolloverLabelDateRowView;
class WTKSectionRowView;
class WTKSectionEnhancedRowView;
class WTKRatingRowView;
class WTKLabelDateRowView;
class WTKLabelDateTimeRowView;
class WTKCheckButtonRowView;
class WTKLabelDurationRowView;
class WTKPopUpButtonRowView;
class WTKPullDownButtonRowView;
class WTKPullDownSelectorRowView;
class WTKSetRowView;
class WTKSeparatorView;

// The rectangle of the focus frame around a field being edited, from the
// field's frame in the inspector (top-left coordinates): one point wider on
// each side; an auto-resizing text field also two points taller at either
// edge, other fields three points taller at the top.
QRectF wtkFocusFrameRect(const QRectF &fieldFrame, bool autoResizingTextField);

// The record inspector: the document view of a scroll view that shows one
// record as a vertical stack of rows (WTKRowView), in read mode or in edit
// mode. Read mode drops the empty and optional rows and collapses runs of
// separators; edit mode shows the editable rows' value controls editable and
// hides the rows meant only for reading.
//
// The delegate (a WTKDetailsViewDelegate, not owned; followed when it is a
// QObject) is asked before the user's toggle and told around it; without one
// the toggle goes ahead.
//
// The row under the mouse is highlighted in read mode once tracking is
// unlocked, from the view's own mouse moves and those an icon window
// forwards (WTKIconWindow::setTrackingDetailsView).
class WTKDetailsView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKDetailsView(QWidget *parent = nullptr);
    ~WTKDetailsView() override;

    // Layout. While the layout is locked, the three do nothing.
    void adjustSubviews();
    void adjustSubviewsWidth();
    void setLargeHeight(bool flag);
    void lockAdjustment() { m_locked = true; }
    void unlockAdjustment() { m_locked = false; }
    bool isAdjustmentLocked() const { return m_locked; }
    qreal currentHeight() const { return m_currentHeight; }
    // The rows, in the order they were added.
    QList<WTKRowView *> rows() const;

    // Editing.
    // The user's toggle between read and edit mode, with the delegate's
    // questions.
    void edit();
    // Puts every row into or out of edit mode without asking anyone.
    void setEdited(bool flag);
    bool isEdited() const { return m_isEdited; }
    void setDelegate(WTKDetailsViewDelegate *delegate) { m_delegate = delegate; }
    WTKDetailsViewDelegate *delegate() const { return m_delegate.get(); }
    // The control that receives the focus when editing starts.
    void mustHaveFocusWidget(QWidget *widget) { m_mustHaveFocusWidget = widget; }
    // Gives the focus as editing does when it starts: to that control, else
    // to the value of the first row that can be edited (scrolled into view).
    void placeFocus();
    QWidget *focusWidgetToEdit() const { return m_mustHaveFocusWidget; }
    void setLastFieldString(const QString &text) { m_lastFieldString = text; }
    QString lastFieldString() const { return m_lastFieldString; }
    void setFieldFrame(const QRectF &frame) { m_fieldFrame = frame; }
    QRectF fieldFrame() const { return m_fieldFrame; }
    void setNeedsDisplayShadow(bool flag = true);
    bool needsDisplayShadow() const { return m_needsDrawShadow; }
    // Chains the value controls of the visible rows in row order for Tab.
    virtual void resetKeyViews();

    // Roll-over tracking.
    void lockTracking() { m_lockTracking = true; }
    void unlockTracking();
    bool isTrackingLocked() const { return m_lockTracking; }
    void setReadOnly(bool flag) { m_readOnly = flag; }
    bool isReadOnly() const { return m_readOnly; }
    void setDelayedScrolling(bool flag) { m_delayedScrolling = flag; }
    bool delayedScrolling() const { return m_delayedScrolling; }
    void setTrackingOffset(qreal offset) { m_offset = offset; }
    void setTrackedView(QWidget *view) { m_trackedView = view; }
    QWidget *trackedView() const { return m_trackedView; }
    void removeListeningWindow() { setTrackedView(nullptr); }
    void resetTrackingRect();
    void clearTrackingRect() { m_trackingRectInstalled = false; }
    bool hasTrackingRect() const { return m_trackingRectInstalled; }
    bool isListener() const { return m_isListener; }

    // Drawing; an invalid colour means no fill.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }

    // Row factories: each makes a row as wide as the inspector at the
    // bottom, applies the label and the example value, lays out and returns
    // the row (owned by the inspector).
    WTKLabelRowView *addLabelRowView(const QString &label, const QString &example = {}, qreal leftWidth = 90,
                                     bool largeHeight = false);
    WTKLabelPercentRowView *addLabelPercentRowView(const QString &label, const QString &example = {},
                                                   qreal leftWidth = 90);
    WTKLabelTokenRowView *addLabelTokenRowView(const QString &label, const QString &example = {},
                                               qreal leftWidth = 90);
    WTKRolloverLabelEditableRowView *addLabelEditableRowView(const QString &label, const QString &example = {},
                                                             qreal leftWidth = 90);
    WTKLabelAndMarkerRowView *addLabelAndMarkerRowView(const QString &label, const QString &example = {},
                                                       qreal leftWidth = 90, bool largeHeight = false);
    WTKIdentityRowView *addIdentityRowView(const QString &titleExample, const QString &subTitleExample);
    WTKTitleRowView *addTitleRowView(const QString &example);
    WTKSubTitleRowView *addSubTitleRowView(const QString &example);
    WTKSubTitleAndMarkerRowView *addSubTitleAndMarkerRowView(const QString &example);
    WTKNoteRowView *addNoteView(const QString &example);
    WTKRolloverLabelRowView *addRolloverRowView(const QString &label, const QString &example = {},
                                                qreal leftWidth = 90);
    WTKRolloverARLabelRowView *addRolloverARRowView(const QString &label, const QString &example = {});
    WTKRolloverLabelDateRowView *addRolloverDateRowView(const QString &label, bool checkBox = false,
                                                        qreal leftWidth = 90);
    WTKSectionRowView *addSectionRowView(const QString &value);
    WTKSectionEnhancedRowView *addSectionWithButtonRowView(const QString &title);
    WTKRatingRowView *addRatingRowView(const QString &label, qreal leftWidth = 90, bool largeHeight = false);
    WTKLabelDateRowView *addLabelDateRowView(const QString &label, bool checkBox = false, qreal leftWidth = 90,
                                             bool largeHeight = false);
    WTKLabelDateTimeRowView *addLabelDateTimeRowView(const QString &label, qreal leftWidth = 90);
    WTKCheckButtonRowView *addCheckButtonRowView(const QString &label, qreal leftWidth = 90);
    WTKLabelDurationRowView *addDurationRowView(const QString &label, bool seconds, qreal leftWidth = 90);
    WTKPopUpButtonRowView *addPopUpButtonRowView(const QString &label, qreal leftWidth = 90, bool largeHeight = false);
    WTKPullDownButtonRowView *addPullDownButtonRowView(const QString &label, qreal leftWidth = 90,
                                                       bool largeHeight = false);
    WTKPullDownSelectorRowView *addPullDownSelectorRowView(const QString &label, qreal leftWidth = 90,
                                                           bool largeHeight = false);
    WTKSetRowView *addSetRowView();
    WTKSeparatorView *addSeparatorView();

    // Adds a row made elsewhere (as the factories do): last, then lays out.
    void addRow(WTKRowView *row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // The roll-over update for the mouse at a point of the view.
    void trackMouse(const QPointF &point);
    void leaveEvent(QEvent *event) override;
    // A new frame installs the tracking rectangle afresh (none while
    // read-only).
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEditing(bool fromClick);
    void endEditing(bool fromClick);
    void scrollToRow(QWidget *row);
    void endFieldEditing();
    QRect visibleDocumentRect() const;
    WTKRowView *highlightedRowOf(QWidget *view) const;
    void drawShadow(QPainter &painter);
    void watchScrollArea();
    void followViewportWidth();
    template<typename Row> Row *appendRow(Row *row, const QString &label, const QString &example);

    bool m_isEdited = false;
    qreal m_currentHeight = 0;
    QRectF m_fieldFrame;
    QString m_lastFieldString;
    QPointer<QWidget> m_mustHaveFocusWidget;
    WTKDelegatePointer<WTKDetailsViewDelegate> m_delegate;
    bool m_needsDrawShadow = false;
    bool m_locked = false;
    bool m_lockTracking = true;
    bool m_readOnly = false;
    bool m_delayedScrolling = false;
    bool m_trackingRectInstalled = false;
    qreal m_offset = 0;
    bool m_isListener = false;
    QColor m_backgroundColor = Qt::white;
    bool m_debug = false;
    QPointer<QWidget> m_trackedView;
    QPointer<QWidget> m_watchedViewport;
};
