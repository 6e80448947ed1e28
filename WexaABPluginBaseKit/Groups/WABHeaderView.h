#pragma once

#include <QWidget>

// A plain gradient strip with a grey line along its bottom, turned over in a
// dark palette; its filter controls then take their dark look.
class WABHeaderView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
