#pragma once

// The pane's status pages, made in memory (never written to a file): the
// empty page, the loading page and the error page. Every text put into them
// is HTML-escaped; the one link of the error page is the browser's map link,
// and the pane opens only http, https and mailto links.

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace MapPages {

QString emptyPage();
QString loadingPage();
// The address is an Address Book address dictionary, laid out by its country.
QString errorPage(const QString &title, const QString &description, const QVariantMap &address,
                  const QUrl &browserLink);
// The address as escaped HTML lines.
QString htmlAddress(const QVariantMap &address);

// The picture of the error page, named "pelmora-map:warning" in it.
QImage warningImage(int size = 64);
inline const QString warningImageName = QStringLiteral("pelmora-map:warning");
// The waiting picture under the loading page's heading, named "pelmora-map:wait".
QImage waitImage(int size = 32);
inline const QString waitImageName = QStringLiteral("pelmora-map:wait");

} // namespace MapPages
