#include "WABProjectDrag.h"

#include "WABProject.h"
#include "WCLKCalendarDrag.h"
#include "WCMKLinkDrop.h"

#include "platform/objectstore/ManagedObjectID.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace WABProjectDrag {

void registerTypes()
{
    static const bool registered = [] {
        WCLKCalendarDrag::registerTypes();
        platform::registerPasteboardType(
            {QString::fromLatin1(kUriType), QStringLiteral("application/x-pelmora-uri-project"), 256 * 1024});
        platform::registerPasteboardType(
            {QString::fromLatin1(kUidType), QStringLiteral("application/x-pelmora-uid-project"), 1024});
        return true;
    }();
    Q_UNUSED(registered);
}

QMimeData *mimeDataForProjects(const QList<WABProject *> &projects)
{
    registerTypes();
    QJsonArray uris;
    for (const WABProject *project : projects)
        if (project)
            uris.append(project->objectID().URIRepresentation().toString());
    auto *data = new QMimeData;
    data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(kUriType)),
                  QJsonDocument(uris).toJson(QJsonDocument::Compact));
    data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(kUidType)), kSourceName.toUtf8());
    return data;
}

bool hasProjects(const QMimeData *data)
{
    registerTypes();
    const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data, kUriType);
    return uris && !uris->isEmpty();
}

QList<WABProject *> projects(const QMimeData *data, platform::ManagedObjectContext *context)
{
    registerTypes();
    QList<WABProject *> found;
    const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data, kUriType);
    if (!uris || !context)
        return found;
    for (platform::ManagedObject *object : WCMKLinkDrop::objectsForURIs(context, *uris))
        if (auto *project = qobject_cast<WABProject *>(object); project && !found.contains(project))
            found.append(project);
    return found;
}

} // namespace WABProjectDrag
