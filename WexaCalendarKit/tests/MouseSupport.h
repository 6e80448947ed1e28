#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events sent straight to a widget, with the buttons held during moves.
namespace mouse {

inline void send(QWidget *w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, p, w->mapToGlobal(p), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}
inline void press(QWidget *w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
}
inline void move(QWidget *w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, m);
}
inline void release(QWidget *w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
}
inline void click(QWidget *w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    press(w, p, m);
    release(w, p, m);
}
inline void doubleClick(QWidget *w, QPointF p)
{
    click(w, p);
    send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    release(w, p);
}
inline void drag(QWidget *w, QPointF from, QPointF to, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    press(w, from, m);
    move(w, (from + to) / 2, m);
    move(w, to, m);
    release(w, to, m);
}

} // namespace mouse
