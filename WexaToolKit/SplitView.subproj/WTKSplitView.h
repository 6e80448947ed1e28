#pragma once

#include "WTKSplitViewAdditions.h"

#include <QSplitter>

#include <memory>

class QPainter;

// Divider styles of WTKSplitView.
enum WTKSplitterMode : int {
    WTKSplitterStandard = -1,
    WTKSplitterNone = 0,
    WTKSplitterSmallMetal = 2,
    WTKSplitterFinder = 3,
    WTKSplitterNoSplitter = 4,
    WTKSplitterFileAttachment = 5,
    WTKSplitterBlank = 6,
    WTKSplitterMailLike = 7,
    WTKSplitterComCenter = 8,
    WTKSplitterNoSplitterWithThinBorder = 9,
    WTKSplitterNMLike = 10,
    WTKSplitterNMNoSplitter = 11,
    WTKSplitterNMBlank = 12,
    WTKSplitterNMTopLineBlank = 13,
    WTKSplitterTopLineBlank = 14,
    WTKSplitterGrayTopLine = 15,
    WTKSplitterBlack = 16,
};

// What a press on the divider does.
enum class WTKDividerClick { Ignored, Collapse, Drag, Nothing };

// The inputs of that decision, in the view's coordinates (y down).
struct WTKDividerClickState {
    int splitterMode = WTKSplitterStandard;
    double bottomOffset = 26;
    double viewHeight = 0;
    double clickY = 0;
    int clickCount = 1;
    bool insideDivider = true;
    bool locked = false;  // after a mouse-down has cleared it (unlock when dragging)
    bool clickLocked = false;
    bool dragLocked = false;
};

namespace WTKSplitViewGeometry {

// The divider thickness of a style ("platform" thickness given), 0 when
// hidden.
double thicknessForMode(int mode, bool verticalDivider, bool hidden, double platformThickness);
// The rectangle in which the divider shows its resize cursor; empty for the
// styles that show none.
QRectF cursorRect(int mode, const QRectF &dividerRect);
// The press decision.
WTKDividerClick dividerClick(const WTKDividerClickState &state);
// Whether a point in the view lies on the first divider.
bool pointInsideDivider(bool verticalDivider, double firstPaneExtent, double thickness, const QPointF &point);
// Whether the style draws a light divider (turned over in a dark palette).
bool dividerIsLight(int mode);
// Draws the divider of the style into its rectangle. windowColor stands for
// the window background of the styles that clear to it.
void drawDivider(QPainter &painter, const QRectF &rect, int mode, bool verticalDivider,
                 double bottomOffset, const QColor &windowColor);

} // namespace WTKSplitViewGeometry

// The split view of every multi-pane window: divider styles, locks, a hidden
// divider, collapsing the chosen pane by a double click (animated or not)
// and notifications around these moves.
//
// "Vertical" keeps its usual meaning for split views: vertical dividers,
// panes side by side (Qt::Horizontal orientation).
class WTKSplitView : public QSplitter
{
    Q_OBJECT
public:
    // A split view made in code: standard style, bottom offset 26.
    explicit WTKSplitView(QWidget *parent = nullptr);
    // A split view as an interface file leaves it: style 0 (no divider drawn,
    // platform thickness) and bottom offset 0 until set.
    static std::unique_ptr<WTKSplitView> decodedFromInterfaceFile(QWidget *parent = nullptr);
    ~WTKSplitView() override;

    void setVertical(bool vertical);
    bool isVertical() const;

    // Style setters: true selects the style, false changes nothing.
    void setSmallMetalSplitter(bool flag);
    bool isSmallMetalSplitter() const;
    void setFinderSplitter(bool flag);
    bool isFinderSplitter() const;
    void setNoSplitter(bool flag);
    bool isNoSplitter() const;
    void setFileAttachmentSplitter(bool flag);
    bool fileAttachmentSplitter() const;
    void setBlankSplitter(bool flag);
    bool blankSplitter() const;
    void setMailLikeSplitter(bool flag);
    bool mailLikeSplitter() const;
    void setComCenterSplitter(bool flag);
    bool comCenterSplitter() const;
    void setNoSplitterWithThinBorder(bool flag);
    bool isNoSplitterWithThinBorder() const;
    void setNMLikeSplitter(bool flag);
    bool isNMLikeSplitter() const;
    void setNMNoSplitter(bool flag);
    bool isNMNoSplitter() const;
    void setNMBlankSplitter(bool flag);
    bool isNMBlankSplitter() const;
    void setNMTopLineBlankSplitter(bool flag);
    bool isNMTopLineBlankSplitter() const;
    void setTopLineBlankSplitter(bool flag);
    bool isTopLineBlankSplitter() const;
    void setGraySplitterTopLine(bool flag);
    bool isGraySplitterTopLine() const;
    void setBlackSplitter(bool flag);
    bool blackSplitter() const;
    int splitterMode() const;

    void lockSplitter();
    void unlockSplitter();
    bool isLocked() const;
    void lockDragSplitter();
    void unlockDragSplitter();
    void lockClickSplitter();
    void unlockClickSplitter();
    void setUnlockWhenDragging(bool flag);

    void hideSplitter();
    void showSplitter();
    bool isSplitterHidden() const;

    // 0 first (top) pane by height, 1 second (bottom) by height, 2 second
    // (right) by width, 3 first (left) by width; larger values are ignored.
    void setDirection(qint64 direction);
    qint64 direction() const;
    void setSplitterLength(double length);
    double splitterLength() const;
    void setWithAnimation(bool flag);
    bool withAnimation() const;
    void setBottomOffset(double offset);
    double bottomOffset() const;
    void setBottomBorderByX(double x, double y);
    double bottomBorderX() const;
    double bottomBorderY() const;
    void setTopBorderByX(double x, double y);

    double dividerThickness() const;
    // The point in window coordinates lies on the first divider.
    bool mouseInsideSplitter(const QPoint &windowPoint) const;

    // Collapses the pane the direction chooses, or re-expands it to the
    // stored length when it is collapsed.
    void moveSplitterWithAnimation(bool animate);
    void adjustWithAnimationTwoSubviewsWithFirst(double first, double second);

    // The pane moves, with notifications and a 0.2 s animation that blocks
    // until it ends.
    void hideTopViewAt(int index, bool animate);
    void hideBottomViewAt(int index, bool animate);
    void showTopViewAt(int index, double height, bool animate);
    void showBottomViewAt(int index, double height, bool animate);

    // The platform's layout, after the locked layout while locked.
    void adjustSubviews();

    // Holding the panes while the window around them changes size. The
    // first form locks the divider when the second pane is at least
    // `minimum` long; a shorter second pane is given `minimum` (the first
    // takes the rest) and the divider stays free. The second form unlocks
    // the divider when the first pane is at least `minimum` long; a
    // shorter first pane is given `minimum` and the divider stays locked.
    // Both answer whether the divider is locked afterwards; a split view
    // without two panes only locks or unlocks.
    bool lockKeepingSecondPaneAtLeast(double minimum);
    bool unlockKeepingFirstPaneAtLeast(double minimum);

    // A widget inside the split view (a resize grip) whose drags move the
    // divider at dividerIndex as a drag of the divider itself would, locks
    // included: an additional effective area of that divider. The widget
    // keeps its own cursor and drawing.
    void addAdditionalEffectiveArea(QWidget *area, int dividerIndex = 0);
    // The bounds of the divider's additional areas that are shown, in the
    // split view's coordinates; empty when there is none.
    QRect additionalEffectiveRectOfDivider(int dividerIndex) const;

    // Draws the divider of the current style (the handles call it).
    void drawDividerInRect(QPainter &painter, const QRectF &rect) const;
    QRectF dividerCursorRect(const QRectF &dividerRect) const;

    // How long a blocking pane animation runs (0.2 s).
    static int animationDurationMs();

    // Internal: the handles report presses, releases and double clicks here.
    bool handlePress(const QPoint &viewPoint, int clickCount);
    void handleDragEnded();

Q_SIGNALS:
    void collapseSplitView(WTKSplitView *splitView);
    void didStopResizingSplitView(WTKSplitView *splitView);
    void collapseByDraggingSplitView(WTKSplitView *splitView);
    void splitViewWillMove(WTKSplitView *splitView);
    void splitViewDidMove(WTKSplitView *splitView);

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void setMode(int mode);
    void refreshDivider();
    void movePane(int index, WTKPaneMove move, double length, bool animate);
    void animatePane(int paneIndex, double fromExtent, double toExtent);
};
