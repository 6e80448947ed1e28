#pragma once

#include "WTKNavigationBarBase.h"

#include <QColor>

// The pieces of a tab skin and their looks.
enum class WTKTabPiece { Right, Left, Center };
enum class WTKTabLook { Normal, Selected, SelectedPressed, Pressed };

// The picture name of a piece of the TR bar's skin in a mode (0 plain tabs,
// 1 NM tabs, 2 new-metal tabs, 3 EP tabs, 4 HUD); empty for none.
QString wtkTRNavigationBarImageName(qint64 mode, WTKTabPiece piece, WTKTabLook look);

// How a button added in a mode is styled.
struct WTKTRNavigationBarStyle {
    bool enhancedZuvirov = false;
    bool newMetal = false;
    bool leopardCalendarInterface = false;
    bool leopardInterface = false;
    qint64 verticalOffset = 0;
    bool drawsSeparators = false; // the bar draws the lines between buttons
};
WTKTRNavigationBarStyle wtkTRNavigationBarStyle(qint64 mode);

// A one-point line the bar draws between buttons of the Leopard skins.
struct WTKBarLine {
    QRect rect;
    bool dark = false;
};
// The colours of those lines.
QColor wtkTRNavigationBarDarkLineColor();
QColor wtkTRNavigationBarLightLineColor();

// The lines between buttons (rectangles as the bar lays them out), given
// which buttons are clicked and which pressed: after each button that is
// neither, a line at its left edge (dark after a clicked button) and, but for
// the last, a dark line at its right edge. The left line stops two points and
// the right one a point above the bottom.
QList<WTKBarLine> wtkTRNavigationBarSeparators(const QList<QRect> &buttons, const QList<bool> &clicked,
                                               const QList<bool> &pressed);

// A horizontal strip of tab buttons (equal while every title fits) with a skin chosen by mode
// (0 plain, 1 NM, 2 new metal, 3 EP, 4 HUD, 5 Leopard calendar, 6 Leopard,
// anything else no skin). The mode styles buttons added afterwards. Chosen
// buttons can pulse to draw the user's eye.
class WTKTRNavigationBar : public WTKNavigationBarBase
{
    Q_OBJECT
public:
    explicit WTKTRNavigationBar(QWidget *parent = nullptr);
    ~WTKTRNavigationBar() override;

    void addButtonWithTitle(const QString &title, const QImage &image, QObject *target = nullptr,
                            WTKAction action = {}) override;

    void highlightButtonAtIndex(qint64 index) override;
    void pressButtonAtIndex(qint64 index) override;

    // The button's rectangle: full height, equal widths (the last taking the
    // remainder) while every title fits, else as wide as each title needs
    // (see wtkNavigationBarFittedRects). Null when out of range.
    QRect rectForSegment(qint64 segment) const;

    // Pulsing: the button fades its selected look in and out, every 0.1 s.
    void startPulsingButtonAtIndex(qint64 index);
    void stopPulsingButtonAtIndex(qint64 index);
    void stopPulsingAllButtons();
    bool isPulsing() const;
    // One pulse step.
    void refreshDisplay();

    void draw(QPainter &painter, bool windowLooksActive) const override;

protected:
    void buttonsWillBeRemoved() override;
    QRect buttonRect(qint64 index) const override;

private:
    QImage skinImage(WTKTabPiece piece, WTKTabLook look) const;

    struct Private;
    std::unique_ptr<Private> d;
};
