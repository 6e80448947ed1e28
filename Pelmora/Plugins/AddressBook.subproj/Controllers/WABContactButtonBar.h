#pragma once

#include <QWidget>

// The bar of buttons under the contact list. It sits on the related panes
// while they are open and draws the light bar gradient there; with the
// panes closed it lies on the window's edge and draws nothing of its own.
class WABContactButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit WABContactButtonBar(QWidget *parent = nullptr);

    bool drawsBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawBackground = true;
};
