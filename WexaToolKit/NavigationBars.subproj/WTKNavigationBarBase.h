#pragma once

#include "WTKButtonCellBase.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QTabWidget;
class WTKBGButtonCell;

// An action sent with its sender; it runs only while its target lives.
using WTKAction = std::function<void(QObject *sender)>;

// The buttons' rectangles of a bar `width` wide holding `count` equal
// buttons: each trunc(width / count) wide from x = 0, the last one taking the
// remainder too; all from `top`, `height` tall. Empty for no button.
QList<QRect> wtkNavigationBarSegmentRects(qreal width, qint64 count, int top, int height);

// The buttons' rectangles of a bar `width` wide whose buttons need those
// widths to show their whole titles: the equal buttons above while each
// gets what it needs; else each gets its need and an equal share of what is
// left, or, when the needs together pass the width, the buttons needing
// least get their need and the others split the rest evenly. The last one
// takes what rounding leaves.
QList<QRect> wtkNavigationBarFittedRects(qreal width, const QList<qreal> &needed, int top, int height);

// The button under a point of a bar of that size whose buttons lie side by
// side in those rectangles, from x = 0: the last one whose left edge is at
// or left of the point; −1 when the point is outside the bar (edges
// included) or there is no button. Heights are the bar's.
qint64 wtkNavigationBarHitIndex(const QPointF &point, const QSizeF &size, const QList<QRect> &buttons);
// The same for `count` equal buttons: a point in the last button's share
// of the remainder hits the last button.
qint64 wtkNavigationBarHitIndex(const QPointF &point, const QSizeF &size, qint64 count);

// What the toolkit's tab bars share: a row of skinned button
// cells, owned and tracked by the bar, one of them selected, with the
// selection model of a segmented control and an optional tab widget whose
// pages the buttons switch.
//
// The bar's enabled flag is the widget's: disabling the bar disables every
// cell and the bar ignores the mouse. Indexes outside the buttons are
// ignored (−1 is allowed for highlighting and pressing).
class WTKNavigationBarBase : public QWidget
{
    Q_OBJECT
public:
    ~WTKNavigationBarBase() override;

    // Appends a button; the bar sets the cell's style by its own skin.
    virtual void addButtonWithTitle(const QString &title, const QImage &image, QObject *target = nullptr,
                                    WTKAction action = {}) = 0;

    qint64 numberOfButtons() const;
    // The cell, for direct styling (font, text colour, tag); null when out of range.
    WTKBGButtonCell *buttonCellAtIndex(qint64 index) const;

    // The bar-level action: when both are set it takes the place of the
    // buttons' own actions.
    void setTarget(QObject *target);
    QObject *target() const;
    void setAction(WTKAction action);
    WTKAction action() const;

    void setEnabledAtIndex(bool enabled, qint64 index);
    // The image position of buttons added afterwards (NoImage is read as ImageLeft).
    void setImagePosition(WTKImagePosition position);
    WTKImagePosition imagePosition() const;
    void setMode(qint64 mode);
    qint64 mode() const;

    // The selected button; the name is the one callers use.
    qint64 highligthedButtonIndex() const;
    virtual void highlightButtonAtIndex(qint64 index) = 0;
    // Clears that cell's selected look only: no redraw, the index is kept.
    void unHighlightButtonAtIndex(qint64 index);
    // The pressed look on one button (−1: none); the selection is kept.
    virtual void pressButtonAtIndex(qint64 index) = 0;

    // One button per page of the tab widget (not owned); a click switches
    // the page. Replaces every button.
    void setTabView(QTabWidget *tabView);
    QTabWidget *tabView() const;
    // The action of bound buttons: shows the page of the selected button.
    void _changeTabViewItem(QObject *sender);

    // The segmented-control style interface.
    void setSegmentCount(qint64 count);
    qint64 segmentCount() const { return numberOfButtons(); }
    void setSelectedSegment(qint64 segment) { highlightButtonAtIndex(segment); }
    qint64 selectedSegment() const { return highligthedButtonIndex(); }
    // Selects the last button, in index order, whose cell has the tag; false
    // (nothing changed) when none has it.
    bool selectSegmentWithTag(qint64 tag);
    qint64 tagForSegment(qint64 segment) const;
    void setTag(qint64 tag, qint64 segment);
    void setEnabledForSegment(bool enabled, qint64 segment) { setEnabledAtIndex(enabled, segment); }
    void setImage(const QImage &image, qint64 segment);
    QImage imageForSegment(qint64 segment) const;
    void setLabel(const QString &label, qint64 segment);
    QString labelForSegment(qint64 segment) const;
    void setShortLabel(const QString &label, qint64 segment);
    QString shortLabelForSegment(qint64 segment) const;
    void setSelected(bool selected, qint64 segment);

    // Every button's rectangle in the bar, in order.
    QList<QRect> buttonRects() const;

    // Draws the bar into the painter over its whole rectangle; the window's
    // look is given so pictures of either look can be made offscreen.
    virtual void draw(QPainter &painter, bool windowLooksActive) const = 0;

protected:
    explicit WTKNavigationBarBase(QWidget *parent = nullptr);

    // Appends a cell with the button's own target and action.
    WTKBGButtonCell &appendCell(std::unique_ptr<WTKBGButtonCell> cell, QObject *target, WTKAction action);
    // Called before every button is removed.
    virtual void buttonsWillBeRemoved() {}
    bool isValidIndex(qint64 index) const { return index >= 0 && index < numberOfButtons(); }
    void setHighlightedIndex(qint64 index);
    // The rectangle of button i in the widget.
    virtual QRect buttonRect(qint64 index) const = 0;
    // The buttons laid out across the bar from `top`, `height` tall, each
    // given the room its title needs (see wtkNavigationBarFittedRects).
    QList<QRect> fittedButtonRects(int top, int height) const;
    WTKCellDrawContext drawContext(bool windowLooksActive) const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void trackPoint(const QPointF &point);

    struct Private;
    std::unique_ptr<Private> d;
};
