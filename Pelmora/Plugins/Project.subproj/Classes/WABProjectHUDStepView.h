#pragma once

#include <QWidget>

// The content of the floating step panel: a dark rounded callout whose
// pointer at the bottom points at the step's segment, a title bar along the
// top, and the step editor's view above the pointer.
class WABProjectHUDStepView : public QWidget
{
    Q_OBJECT
public:
    explicit WABProjectHUDStepView(QWidget *parent = nullptr);

    // How far the pointer sits right of the centre, in points.
    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

    // The callout: a rounded rectangle over the lowest 7 points and a
    // pointer 12 points wide below it (downward coordinates).
    static QPainterPath calloutPath(const QRectF &bounds, qreal offset, qreal radius = 6);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_offset = 0;
};
