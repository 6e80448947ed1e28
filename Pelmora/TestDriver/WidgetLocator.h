#pragma once

#include <QJsonObject>
#include <QString>

class QWidget;

// Finds a widget of the running program the way a person would point at it:
// by the window it is in, its class, its object name, the text it shows, or
// the label beside it. A locator is a JSON object with any of
//   "window": a window title (or part of one) or a window class name,
//   "class":  a class name the widget is or inherits ("QLineEdit"),
//   "name":   its object name,
//   "text":   the text it shows (button, label, field, placeholder, title,
//             accessible name or tool tip; "&" mnemonics and a trailing ":"
//             are ignored),
//   "label":  the text of the label beside (left of, or above) the field,
//   "index":  which of several matches, in tree order (0 by default).
// Without "window" the search runs in the active modal window, else the
// active window, else every visible window.
namespace programdriver {

QWidget *locateWidget(const QJsonObject &locator, QString *error);
QWidget *locateWindow(const QString &window);

// The text a widget shows, as "text" in a locator compares it.
QStringList shownTexts(const QWidget *widget);
QString plainText(QString text);

// A JSON description of a widget: class, object name, texts, geometry in its
// window, whether it is enabled and focused.
QJsonObject describeWidget(const QWidget *widget);

} // namespace programdriver
