#include "WABProjectClipboard.h"

#include "WABProject.h"
#include "WABProjectForms.h"
#include "WABProjectProcess.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QSet>

using namespace platform;

namespace WABProjectClipboard {

namespace {

QString mime(const QString &type)
{
    const QString known = mimeTypeForPasteboardType(type);
    return known.isEmpty() ? QStringLiteral("application/x-pelmora-") + type : known;
}

const QSet<QString> &projectKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("uniqueId"),      QStringLiteral("summary"),       QStringLiteral("objective"),
        QStringLiteral("note"),          QStringLiteral("location"),      QStringLiteral("url"),
        QStringLiteral("completedDate"), QStringLiteral("dtend"),         QStringLiteral("dtstamp"),
        QStringLiteral("dtstart"),       QStringLiteral("automaticPercentComplete"),
        QStringLiteral("percentComplete"), QStringLiteral("priority"),    QStringLiteral("status"),
        QStringLiteral("image"),         QStringLiteral("process"),       QStringLiteral("customFields"),
        QStringLiteral("xmlRepresentationVersion")};
    return keys;
}

} // namespace

QMimeData *mimeDataForProjects(const QList<WABProject *> &projects)
{
    QVariantList forms;
    QVariantList categories;
    for (const WABProject *project : projects) {
        forms.append(project->dictionaryRepresentation());
        QStringList ids = project->categoryIds().values();
        ids.sort();
        if (!project->primaryCategoryId().isEmpty()) {
            ids.removeAll(project->primaryCategoryId());
            ids.prepend(project->primaryCategoryId());
        }
        categories.append(ids.isEmpty() ? QVariant(QString()) : QVariant(ids));
    }
    auto *data = new QMimeData();
    data->setData(mime(kProjectsType), PropertyList::write(forms, PlistFormat::Binary));
    data->setData(mime(kCategoriesType), PropertyList::write(categories, PlistFormat::Binary));
    return data;
}

std::optional<QList<Entry>> read(const QMimeData *data, QString *problem)
{
    const auto fail = [problem](const QString &why) -> std::optional<QList<Entry>> {
        if (problem)
            *problem = why;
        log(QStringLiteral("WABProjectClipboard,read refused the clipboard: %1").arg(why));
        return std::nullopt;
    };
    if (!data || !data->hasFormat(mime(kProjectsType)))
        return fail(QStringLiteral("no projects on the clipboard"));
    const QByteArray bytes = data->data(mime(kProjectsType));
    const QByteArray categoryBytes = data->data(mime(kCategoriesType));
    if (bytes.size() > kMaximumBytes || categoryBytes.size() > kMaximumBytes)
        return fail(QStringLiteral("the clipboard data is too large"));
    QString error;
    const QVariant forms = PropertyList::read(bytes, &error);
    if (forms.typeId() != QMetaType::QVariantList)
        return fail(QStringLiteral("the projects are not a list"));
    const QVariantList list = forms.toList();
    if (list.size() > kMaximumProjects)
        return fail(QStringLiteral("too many projects"));
    const QVariantList categories = categoryBytes.isEmpty() ? QVariantList()
                                                            : PropertyList::read(categoryBytes).toList();
    QList<Entry> entries;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).typeId() != QMetaType::QVariantMap)
            return fail(QStringLiteral("a project is not a dictionary"));
        Entry entry;
        entry.form = list.at(i).toMap();
        for (auto it = entry.form.cbegin(); it != entry.form.cend(); ++it)
            if (!projectKeys().contains(it.key()))
                return fail(QStringLiteral("unknown key \"%1\"").arg(it.key().left(64)));
        if (const QString refused = WABProjectForms::problemWithProjectForm(entry.form); !refused.isEmpty())
            return fail(refused);
        const QVariant ids = categories.value(i);
        if (ids.typeId() == QMetaType::QVariantList) {
            for (const QVariant &id : ids.toList()) {
                const QString text = id.toString();
                if (id.typeId() != QMetaType::QString || text.isEmpty() || text.size() > 64)
                    return fail(QStringLiteral("a category id is not valid"));
                entry.categoryIds.append(text);
            }
        }
        entries.append(entry);
    }
    return entries;
}

QList<WABProject *> paste(const QList<Entry> &entries, ManagedObjectContext *context, PersistentStore *store)
{
    QList<WABProject *> made;
    if (!context)
        return made;
    for (const Entry &entry : entries) {
        QString problem;
        WABProject *project = WABProject::projectFromPastedForm(entry.form, context, store, &problem);
        if (!project) {
            log(QStringLiteral("WABProjectClipboard,paste refused a project: %1").arg(problem));
            continue;
        }
        // The process id as copied: the load may already have renewed the
        // ids of a project the store holds.
        const QString processId
            = entry.form.value(QStringLiteral("process")).toMap().value(QStringLiteral("uniqueId")).toString();
        project->renewUniqueIds();
        // A process made from a template keeps the template's id: that is how
        // the project finds its template again.
        if (!processId.isEmpty() && project->process()) {
            FetchRequest templates(QStringLiteral("Process"),
                                   Predicate::predicateWithFormat(QStringLiteral("project == nil AND uniqueId == %@"),
                                                                  {processId}));
            if (store)
                templates.affectedStores = {store};
            if (context->countForFetchRequest(templates) > 0)
                project->process()->setUniqueId(processId);
        }
        if (!entry.categoryIds.isEmpty()) {
            project->setCategoryIds(QSet<QString>(entry.categoryIds.cbegin(), entry.categoryIds.cend()));
            project->setPrimaryCategoryId(entry.categoryIds.first());
        }
        made.append(project);
    }
    return made;
}

} // namespace WABProjectClipboard
