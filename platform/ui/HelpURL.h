#pragma once

// Help pages, when the application delegate (the last link of every
// responder chain) gives them: it is then a HelpProvider.

#include <QString>
#include <QUrl>

class QWidget;

namespace platform {

class HelpProvider;

// The application delegate's help provider; null when it offers none.
HelpProvider *applicationHelpProvider();
// The provider's page for the key; invalid when there is no provider or no
// page for the key.
QUrl applicationHelpURL(const QString &key);
// Has the provider open the page; false when there is no provider or the
// address is invalid.
bool openApplicationHelpURL(const QUrl &url);
// A window's Help button: the program's page for the key when it has one,
// else an alert titled `unavailable` (the window's own "Help not yet
// available") with an "OK" button, over `parent`. Answers whether a page
// opened.
bool showHelpForKey(const QString &key, const QString &unavailable, const QString &ok, QWidget *parent = nullptr);

} // namespace platform
