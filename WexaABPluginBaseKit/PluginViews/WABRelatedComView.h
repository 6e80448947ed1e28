#pragma once

#include <QWidget>

// A 20-point top strip (the first child view), the content (the second)
// and a 26-point bottom bar (the third).
class WABRelatedComView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    // A view of 24 points or less keeps its views where they are.
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
