#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The small pictures of the calendar views (status, attendees, alarms,
// recurrence, attachments, notes, links, birthday), drawn here with QPainter.
namespace WCLKEventIcons {

// The icon of that name ("eventTentative", "eventWithAlarm", ...); a null
// image for an unknown name. Made once per name.
QImage image(const QString &name);
// The icon with its opaque parts in the colour; an invalid colour gives the
// icon itself. Tinted copies are kept in a small bounded cache.
QImage tinted(const QString &name, const QColor &color);
// How many tinted copies the cache holds at most, and holds now.
int tintCacheCapacity();
int tintCacheSize();

} // namespace WCLKEventIcons
