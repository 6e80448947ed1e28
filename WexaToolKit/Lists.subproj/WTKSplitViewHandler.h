#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

// The small resize grip that sits next to a split view: three double
// lines, on a metal background when asked, with a resize cursor. It does
// not track the mouse; its owner turns drags on it into divider moves
// within the width limits it keeps.
class WTKSplitViewHandler : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 16;

    // 16 points wide whatever width is asked.
    explicit WTKSplitViewHandler(const QRect &frame = QRect(), QWidget *parent = nullptr);

    void setMetalBackground(bool metal);
    bool hasMetalBackground() const { return m_hasMetal; }
    // A horizontal grip resizes vertically.
    void setHorizontal(bool horizontal);
    bool isHorizontal() const { return m_isHorizontal; }
    void setMinWidth(double width) { m_minx = width; }
    double minWidth() const { return m_minx; }
    void setMaxWidth(double width) { m_maxx = width; }
    double maxWidth() const { return m_maxx; }
    void setRefSplitView(QWidget *splitView) { m_refSplitView = splitView; }
    QWidget *refSplitView() const { return m_refSplitView; }

    // Drag state kept for the owner.
    QPointF lastPoint;
    double dragx = 0;
    double dragy = 0;
    bool isDragging = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasMetal = false;
    bool m_isHorizontal = false;
    double m_minx = 0;
    double m_maxx = 5000;
    QPointer<QWidget> m_refSplitView;
};
