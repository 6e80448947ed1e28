#pragma once

#include <QWidget>

// A 21-point strip (the first child view) over the content (the second).
class WABRelatedView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
