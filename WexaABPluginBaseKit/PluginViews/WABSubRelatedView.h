#pragma once

#include <QWidget>

// The content (the first child view) over a 24-point button bar (the
// second), with an optional dark line along the top.
class WABSubRelatedView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setDrawLine(bool draw);
    bool drawsLine() const { return m_drawLine; }
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawLine = false;
};
