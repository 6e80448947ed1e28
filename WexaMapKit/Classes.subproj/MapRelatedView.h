#pragma once

// The pane's frame: a 26-point bar on top, the map below it and a 20-point
// strip at the bottom.

#include <QRect>
#include <QWidget>

class MapRelatedView : public QWidget
{
    Q_OBJECT
public:
    explicit MapRelatedView(QWidget *parent = nullptr);
    void setParts(QWidget *top, QWidget *middle, QWidget *bottom);

    struct Frames
    {
        QRect top, middle, bottom;
    };
    // The three frames for a size (nothing moves at 24 points high or less).
    static Frames framesForSize(const QSize &size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_parts[3] = {nullptr, nullptr, nullptr};
};
