#pragma once

#include <QWidget>

// The light band behind a presence view, stretched to the view: a service
// strip and the combined view of two services stand on the same ground.
class WABKPresenceGroundView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
