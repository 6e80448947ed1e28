#pragma once

#include "WTKBGButton.h"

#include <QPainterPath>

// The shape of a PLS button's background by mode: the light outer outline,
// the grey rim over it (all but the bottom row) and the gradient-filled inner
// one (empty paths for a mode without background).
struct WTKPLSButtonShape {
    QPainterPath outer, rim, inner;
};
WTKPLSButtonShape wtkPLSButtonShape(qint64 mode, const QRectF &bounds);

// A flat button drawn as one piece of a three-piece bar with a vertical
// gradient: mode 0 the left piece (image only), 1 the middle (image left of
// the title), 2 the right piece (image only); any other mode no background.
class WTKPLSButton : public WTKBGButton
{
    Q_OBJECT
public:
    explicit WTKPLSButton(QWidget *parent = nullptr);
    ~WTKPLSButton() override;

    void setMode(qint64 mode);
    qint64 mode() const { return m_mode; }

    // Draws the button as it is now over its rectangle.
    void draw(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_mode = 0;
};
