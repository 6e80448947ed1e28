#pragma once

#include <QWidget>

// A blank band along the bottom ("BackgroundBlank.tiff" stretched to the
// width, at its own height) and a light grey line down the right edge.
class WTKWhiteBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKWhiteBackgroundView(QWidget *parent = nullptr);
    ~WTKWhiteBackgroundView() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
