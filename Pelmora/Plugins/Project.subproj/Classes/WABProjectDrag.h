#pragma once

#include <QList>
#include <QString>

class QMimeData;
class WABProject;
namespace platform {
class ManagedObjectContext;
}

// Projects dragged out of the project list: the URIs of the projects under
// "WABURIProject" and, under "WABUIDProject", the name of the controller the
// drag comes from. What comes back in a drop is read strictly: a list of at
// most 1000 strings, each the URI of a project of the given store.
namespace WABProjectDrag {

inline constexpr char kUriType[] = "WABURIProject";
inline constexpr char kUidType[] = "WABUIDProject";
inline const QString kSourceName = QStringLiteral("WABProjectLocalController");

// Registers both types in the pasteboard table (once).
void registerTypes();

// The drag data of the projects; caller owns.
QMimeData *mimeDataForProjects(const QList<WABProject *> &projects);
// Whether the data carries a project list at all (before it is resolved).
bool hasProjects(const QMimeData *data);
// The projects of the context the data names; URIs of anything else are skipped.
QList<WABProject *> projects(const QMimeData *data, platform::ManagedObjectContext *context);

} // namespace WABProjectDrag
