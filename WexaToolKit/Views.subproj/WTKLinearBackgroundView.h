#pragma once

#include <QColor>
#include <QWidget>

// Fills itself with a vertical gradient: the first colour at the bottom, the
// second at the top (232/255 and 249/255 grey until set). The setters do
// not repaint.
class WTKLinearBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKLinearBackgroundView(QWidget *parent = nullptr);
    ~WTKLinearBackgroundView() override;

    void setFirstColor(const QColor &color) { m_firstColor = color; }
    QColor firstColor() const { return m_firstColor; }
    void setSecondColor(const QColor &color) { m_secondColor = color; }
    QColor secondColor() const { return m_secondColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_firstColor;
    QColor m_secondColor;
};
