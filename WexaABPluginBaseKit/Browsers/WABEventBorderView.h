#pragma once

#include "WTKBorderView.h"

// A border view that keeps its first subview centred vertically (its x
// kept), for panes laid out in interface descriptions around one control.
// A view without subviews is left as it is.
class WABEventBorderView : public WTKBorderView
{
    Q_OBJECT

public:
    explicit WABEventBorderView(QWidget *parent = nullptr);

    // The subview's y: the floor of half the difference of the heights (a
    // subview taller than the view goes above its top).
    static int centredY(int ownHeight, int subviewHeight);
    // Moves the first subview to that y.
    void centreFirstSubview();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
};
