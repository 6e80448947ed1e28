#pragma once

#include <QWidget>

// A lavender background with a grey line along its top: information strips.
class WABInfoPurpleView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
