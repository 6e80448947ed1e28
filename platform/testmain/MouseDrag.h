#pragma once

// Drags on widgets as a user would, for tests: a press, one move with the
// left button held, a release where the pointer then is (the widget may
// have moved along with what it drags).

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

inline void dragWidgetBy(QWidget *widget, QPoint delta)
{
    const QPoint from = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    const QPoint to = from + delta;
    const QPoint global = widget->mapToGlobal(to);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(global), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(global));
}
