#pragma once

#include <QWidget>

// The band of the sender and subject fields.
class CWEditionView : public QWidget
{
    Q_OBJECT
public:
    explicit CWEditionView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
