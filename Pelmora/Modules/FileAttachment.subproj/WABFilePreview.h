#pragma once

#include <QWidget>

// The light grey container of an attachment preview; its last child sits
// inset by 5 points on the left, 7 on the right and top and bottom.
class WABFilePreview : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    static constexpr double kGrey = 0.9254901960784314;
    // Where the last child goes in a view of this size.
    static QRect contentRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
