#pragma once

#include <QWidget>

// The panel shown while the program launches: the name and the version on
// a drawn background, 567 by 341, centred on the screen.
class WABSplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit WABSplashScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
