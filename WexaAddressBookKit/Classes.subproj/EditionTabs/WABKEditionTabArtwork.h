#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

// The tab icons, drawn here: "dates" (a calendar leaf), "urls" (a globe), "chat" (a speech bubble), "custom" (a tag),
// "groups" (a building); and "card" (a contact card, dragged rows) and "person" (a contact without picture). Any
// other name gives a null icon.
QImage wabkEditionTabImage(const QString &name, int size = 32);
QIcon wabkEditionTabIcon(const QString &name);

// The picture of a contact in a menu: its own picture fitted into 24 x 24
// points, or the "person" image when it has none (or one that does not decode).
QImage wabkContactMenuImage(const QByteArray &imageData);
