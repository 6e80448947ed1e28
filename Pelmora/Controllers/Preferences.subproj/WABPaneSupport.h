#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QWidget;
class WPKIconbarPrefItem;

// What the program's preference panes share: their icon item and a drawn
// icon picture.
namespace WABPaneSupport {

// A drawn 32-point pane picture: a rounded square in colour with a letter.
QImage paneImage(const QString &letter, const QColor &colour);
// The icon item of a pane (owned by the caller).
WPKIconbarPrefItem *makeIconItem(const QString &identifier, const QString &category, const QString &title,
                                 const QImage &image);
// The top-level window of a sender widget, or nullptr.
QWidget *windowOf(QObject *sender);
// A short beep; tests replace it to count beeps.
void beep();
void setBeeper(void (*beeper)());

} // namespace WABPaneSupport
