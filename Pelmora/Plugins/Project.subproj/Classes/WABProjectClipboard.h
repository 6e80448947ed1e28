#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QMimeData;
class WABProject;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// Copying projects to the clipboard and pasting them. The clipboard is open
// to every program, so what is read back is checked against the fixed form
// of a project (known keys only, sizes limited) before anything is made, and
// every paste makes new projects with new unique ids.
namespace WABProjectClipboard {

inline const QString kProjectsType = QStringLiteral("WABInternalProjectDictionaryRepresentationPboardType");
inline const QString kCategoriesType = QStringLiteral("WABInternalCategoryPboardType");
constexpr qsizetype kMaximumBytes = 32 * 1024 * 1024;
constexpr int kMaximumProjects = 1000;

struct Entry
{
    QVariantMap form;
    QStringList categoryIds; // the primary one first
};

// The clipboard contents for the projects; caller owns.
QMimeData *mimeDataForProjects(const QList<WABProject *> &projects);
// The projects on the clipboard; nothing (and *problem) when the data is
// missing or refused.
std::optional<QList<Entry>> read(const QMimeData *data, QString *problem = nullptr);
// New projects in the context and store. Projects, processes, steps and
// custom fields get new unique ids, except a process that keeps the id of a
// process template of the store.
QList<WABProject *> paste(const QList<Entry> &entries, platform::ManagedObjectContext *context,
                          platform::PersistentStore *store);

} // namespace WABProjectClipboard
