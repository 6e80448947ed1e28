#pragma once

#include <QRect>

class QScreen;
class QWidget;

// What every window of the toolkit adds: exact vertical centring and the
// looks-active test that skinned controls ask before choosing between their
// active and inactive colours.
//
// Qt knows one active window; the toolkit's "key" window is that window, and
// its "main" window is the window that owns the active one when that is a
// tool window (a panel). A sheet is a window-modal child window.
namespace WTKWindowAdditions {

// The decision itself: key, else main, else what the attached sheet answers
// (no sheet answers false).
bool hasActiveAppearance(bool isKey, bool isMain, bool hasSheet, bool sheetLooksActive);

// The looks-active test of the window holding the widget. A null widget
// answers false.
bool windowHasActiveAppearance(const QWidget *widget);

// True when the widget's window is the active window.
bool isKeyWindow(const QWidget *widget);
// True when the widget's window is key, or owns the active tool window.
bool isMainWindow(const QWidget *widget);
// The visible window-modal child of the window, or null.
QWidget *attachedSheet(const QWidget *window);

// The frame origin reallyCenter gives a window of the frame on a screen of
// the full geometry: the x the platform's centring chose, and the window's
// middle on the screen's middle (the whole screen counts, not only the part
// panels leave free).
QPoint reallyCenteredOrigin(const QRect &screenGeometry, const QRect &windowFrame, int centeredX);

// The origin reallyCenter gives a window of that frame on the screen: the
// platform's horizontal centring on the free part of the screen, the window's
// middle on the whole screen's middle.
QPoint reallyCenteredOrigin(const QScreen &screen, const QRect &windowFrame);

// Centres the window on its screen, then puts its vertical middle exactly on
// the screen's vertical middle. A null window does nothing.
void reallyCenter(QWidget *window);

// The frame origin of a window of that frame size centred on its parent's
// frame, kept inside the part of the screen panels leave free (never over a
// menu bar or a dock, never off the screen).
QPoint centeredOnParentOrigin(const QRect &parentFrame, const QSize &windowFrame, const QRect &available);

// Centres a window on the window holding parent, as a panel opened from it
// appears; without a parent (or one not shown), on its screen. A null window
// does nothing.
void centerOnParent(QWidget *window, const QWidget *parent);

} // namespace WTKWindowAdditions
