#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

// The body of the day popup: a dark translucent rounded panel with a
// pointer on the side of the clicked point and a title bar along its top.
// The pane (the day's list) is its last child.
class WCLKEventQuickView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventQuickView(QWidget *parent = nullptr);

    // 0: the popup lies right of the point, the pointer on its left edge.
    void setPosition(int position);
    int position() const { return m_position; }
    // Where the pointer sits, y counted upward from the bottom edge.
    void setTrianglePoint(QPointF point);
    // Drawn instead of the live content while the popup grows.
    void setCachedImage(const QImage &image);
    void setPane(QWidget *pane);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePane();

    int m_position = 0;
    QPointF m_trianglePoint;
    QImage m_cachedImage;
    QWidget *m_pane = nullptr;
};
