#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The glyphs of the tab strips under the lists, 14 by 14, drawn in one dark
// grey ink (the strip turns them over with itself in a dark palette):
// "Tabview_tasks" a ticked box, "Tabview_events" a calendar page,
// "Tabview_comcenter" a speech bubble, "Tabview_attach" a paper clip,
// "Tabview_map" a map pin, "Tabview_links" two chain rings and
// "Tabview_invit" an envelope.
namespace WABTabviewArtwork {

QStringList names();
// Null for a name not among names().
QImage image(const QString &name);

} // namespace WABTabviewArtwork
