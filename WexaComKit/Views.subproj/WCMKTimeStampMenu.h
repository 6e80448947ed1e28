#pragma once

#include <QDateTime>

#include <functional>

class QMenu;
class QPlainTextEdit;

// The time-stamp menu of the editors' note views: the moment given, in the
// system time zone, as a short and a long date, then a short time with a
// short and with a long date and a long time with a long date. Choosing one
// puts it, followed by a space, at the note's insertion point.
namespace WCMKTimeStampMenu {

// Empties the menu and fills it for that moment; the note takes the choice.
void fill(QMenu *menu, const QDateTime &now, QPlainTextEdit *note);

} // namespace WCMKTimeStampMenu
