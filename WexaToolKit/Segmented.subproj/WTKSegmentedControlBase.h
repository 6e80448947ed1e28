#pragma once

#include "WTKSegmentedCellBase.h"

#include <QVariantList>
#include <QWidget>

#include <memory>

// A segmented control: a row of segments drawn and tracked by its cell. A
// click released over the enabled segment it began on applies the tracking
// mode and emits activated(); dragging off cancels it.
class WTKSegmentedControlBase : public QWidget
{
    Q_OBJECT
public:
    explicit WTKSegmentedControlBase(QWidget *parent = nullptr);
    ~WTKSegmentedControlBase() override;

    WTKSegmentedCellBase &cell() { return *m_cell; }
    const WTKSegmentedCellBase &cell() const { return *m_cell; }

    virtual void setSegmentCount(qint64 count);
    qint64 segmentCount() const { return m_cell->segmentCount(); }
    void setLabel(const QString &label, qint64 segment);
    QString labelForSegment(qint64 segment) const { return m_cell->labelForSegment(segment); }
    // The tool tip shown over that segment (none: the control's own).
    void setToolTip(const QString &toolTip, qint64 segment);
    QString toolTipForSegment(qint64 segment) const { return m_cell->toolTipForSegment(segment); }
    using QWidget::setToolTip;
    void setImage(const QImage &image, qint64 segment);
    QImage imageForSegment(qint64 segment) const { return m_cell->imageForSegment(segment); }
    void setWidth(qreal width, qint64 segment);
    qreal widthForSegment(qint64 segment) const { return m_cell->widthForSegment(segment); }
    void setEnabledForSegment(bool enabled, qint64 segment);
    void setSelectedSegment(qint64 segment);
    qint64 selectedSegment() const { return m_cell->selectedSegment(); }
    void setTrackingMode(WTKSegmentSwitchTracking mode) { m_cell->setTrackingMode(mode); }

    // The segments' rectangles in the control.
    QList<QRectF> segmentRects() const { return m_cell->segmentRects(QRectF(rect())); }
    // The segments as assistive technology reads them (see platform::exposeAccessibleParts).
    Q_INVOKABLE QVariantList accessibleParts() const;

    // Draws the control over its rectangle.
    virtual void draw(QPainter &painter, const WTKCellDrawContext &context) const;

signals:
    // The action: a segment was clicked.
    void activated(qint64 segment);

protected:
    // For controls with a cell of their own kind.
    WTKSegmentedControlBase(std::unique_ptr<WTKSegmentedCellBase> cell, QWidget *parent);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint64 segmentAt(const QPointF &point) const;
    void showTracking(bool inside);

    std::unique_ptr<WTKSegmentedCellBase> m_cell;
    qint64 m_trackedSegment = -1;
};
