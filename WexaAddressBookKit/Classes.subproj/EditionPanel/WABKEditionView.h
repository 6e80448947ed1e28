#pragma once

#include <QWidget>

// The root view of the contact edition panel: a light-grey ground, a top
// band shaded from grey to white under a grey line, and the light-grey
// lines of the page shown (its draw mode, the page index). Heights of the
// lines are measured from the bottom edge (wabkEditionLightLines).
class WABKEditionView : public QWidget
{
    Q_OBJECT
public:
    explicit WABKEditionView(QWidget *parent = nullptr);

    void setDrawMode(int mode);
    int drawMode() const { return m_drawMode; }

    static QColor groundColor();
    static QColor bandBottomColor();
    static QColor separatorColor();
    static QColor lightLineColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_drawMode = 0;
};
