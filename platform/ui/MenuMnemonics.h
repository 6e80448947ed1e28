#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;

namespace platform {

// A menu text as it shows: the mnemonic marks gone ("&File" -> "File",
// "Fish && Chips" -> "Fish & Chips"). What compares a menu item's text
// with a text of its own compares through this.
QString withoutMnemonic(const QString &text);

// The letter a text's mnemonic underlines, lower case; a null QChar when it
// has none.
QChar mnemonicOf(const QString &text);

// The text with a mnemonic of its own: a text that has one keeps it; else
// the conventional letter of a few common commands ("Cu&t", "Select &All"),
// else the first letter of a word, else any letter or digit, that none of
// `taken` (lower case) holds. A lone '&' of the text is doubled so it
// shows. The text stays as it is when every letter is taken.
QString withMnemonic(const QString &text, const QString &taken);

// Gives every title of the bar and every item of its menus and submenus a
// mnemonic as they come and as their texts change (items filled in as a
// menu opens included), each unique in its menu when the letters allow;
// F10 in the bar's window opens its first menu.
void keepMnemonics(QMenuBar *bar);

} // namespace platform
