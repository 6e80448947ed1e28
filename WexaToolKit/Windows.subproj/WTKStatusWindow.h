#pragma once

#include "WTKDelegatePointer.h"
#include "WTKStatusWindowDelegate.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

// Where a dragged status window goes: the pointer less the offset at which
// it was grabbed, but never with its top edge above the top of the screen
// (sideways and downwards it follows without limit).
QPoint wtkStatusWindowDragOrigin(const QPoint &pointer, const QPoint &grabOffset, const QRect &screen);

// The frame of a status window given a content of that size: the top-left
// corner stays where it was, so a taller content grows the window downwards.
QRect wtkStatusWindowFrameForContent(const QRect &frame, const QSize &content);

// A borderless floating window that shows one view without a title bar: a
// drop-down list, a small picker, a reminder, a large text. It can be
// dragged by its background, can close on a click, hands Escape to its
// delegate and resizes itself around a new content view keeping its
// top-left corner.
//
// The delegate (not owned; followed when it is a QObject) is told of Escape.
//
// attachToWidget() makes the window a pop-up of a widget's window, placed in
// that window's coordinates, which is how it stays under its field on
// Wayland too (an unattached window is a free floating tool window).
class WTKStatusWindow : public QWidget
{
    Q_OBJECT

public:
    explicit WTKStatusWindow(const QRect &contentRect, QWidget *parent = nullptr);
    ~WTKStatusWindow() override;

    void setCanBeMoved(bool movable) { m_move = movable; }
    bool canBeMoved() const { return m_move; }
    void setCloseWhenClicked(bool close) { m_closeWhenClicked = close; }
    bool closeWhenClicked() const { return m_closeWhenClicked; }
    // Out of sight while the application is not active, and back when it
    // returns unless the window was shown, hidden or closed meanwhile
    // (default false).
    void setHidesOnDeactivate(bool hides) { m_hidesOnDeactivate = hides; }
    bool hidesOnDeactivate() const { return m_hidesOnDeactivate; }

    void setDelegate(WTKStatusWindowDelegate *delegate) { m_delegate = delegate; }
    WTKStatusWindowDelegate *delegate() const { return m_delegate.get(); }

    // The window becomes a pop-up of the widget's window (it stays a window
    // of its own, owned by the widget).
    void attachToWidget(QWidget *anchor);

    // Sizes the window to the view, keeping the top-left corner, and shows
    // the view as its only content (the window owns it).
    virtual void setContentView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }

    // Closes at once, bypassing any fading a subclass adds to close().
    virtual void closeNow();

    void setVisible(bool visible) override;

    QPoint initialLocation() const { return m_initialLocation; }

Q_SIGNALS:
    // The window was closed (hidden), by any way.
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // True while closeNow() runs: subclasses let that close through.
    bool isClosingNow() const { return m_closingNow; }

private:
    void applicationStateChanged(Qt::ApplicationState state);

    QPoint m_initialLocation;
    bool m_move = true;
    bool m_closeWhenClicked = false;
    bool m_hidesOnDeactivate = false;
    bool m_closingNow = false;
    bool m_hidingForDeactivation = false;
    bool m_hiddenByDeactivation = false;
    WTKDelegatePointer<WTKStatusWindowDelegate> m_delegate;
    QPointer<QWidget> m_contentView;
};
