#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// The strip of the composition window that frames the chosen template: the
// mail-like background, a 7-point band along its bottom and, centred on the
// bottom edge, a 12-point arrow pointing down at the message.
class WMEKHasTemplateView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 7;
    static constexpr int kArrowWidth = 12;

    explicit WMEKHasTemplateView(QWidget *parent = nullptr);

    static QRect bandRect(const QSize &size);
    static QRect arrowRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The picture of the template browser's first item, "No Template": an empty
// sheet crossed out.
QImage wmekNoTemplateImage(int side = 96);
