#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The tab icons, drawn here: "dates" (a calendar leaf), "urls" (a globe), "chat" (a speech bubble), "custom" (a tag),
// "groups" (a building). Any other name gives a null icon.
QImage wabkEditionTabImage(const QString &name, int size = 32);
QIcon wabkEditionTabIcon(const QString &name);
