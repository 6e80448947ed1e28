#pragma once

#include <QWidget>

// A container with a dark grey line one point high along its top; its last
// child fills the rest.
class TopBorderView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Where the last child goes in a view of this size.
    static QRect contentRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
