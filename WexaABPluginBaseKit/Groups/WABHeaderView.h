#pragma once

#include <QWidget>

// A plain gradient strip with a grey line along its bottom.
class WABHeaderView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
