#pragma once

// Help pages, when the application delegate (the last link of every
// responder chain) gives them.

#include <QString>
#include <QUrl>

namespace platform {

// The delegate's helpURLForKey(QString) answer for the key; invalid when it
// has no such method or no page for the key.
QUrl applicationHelpURL(const QString &key);
// Asks the delegate to openHelpURL(QUrl); false when it has no such method
// or the address is invalid.
bool openApplicationHelpURL(const QUrl &url);

} // namespace platform
