#pragma once

// The pane's bar: grey 232 with a light gray (2/3) line along its lower edge.

#include <QColor>
#include <QWidget>

class MapToolBarView : public QWidget
{
    Q_OBJECT
public:
    explicit MapToolBarView(QWidget *parent = nullptr);
    QColor backgroundColor() const { return QColor::fromRgbF(232 / 255.0, 232 / 255.0, 232 / 255.0); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
