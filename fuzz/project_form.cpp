// Pasted project forms (a property list from the clipboard): a form the
// checks accept is loaded into a new project; that project's dictionary form,
// loaded into another new project, must give the same form again.

#include "FuzzSupport.h"

#include "WABProject.h"
#include "WABProjectForms.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"

#include "platform/foundation/PropertyList.h"

#include <QTemporaryDir>

namespace {

// The stamp is set when a form is made, never taken from one.
QVariantMap comparable(QVariantMap form)
{
    form.remove(QStringLiteral("dtstamp"));
    return form;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Metadata files are written on save only, but never into the real folder.
    static const QTemporaryDir metadata;
    WABProject::setMetadataDirectoryPath(metadata.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QVariant root = platform::PropertyList::read(fuzz::bytes(data, size));
    if (root.typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariantMap form = root.toMap();

    const auto first = WABProjectManager::create();
    fuzz::check(bool(first), "no in-memory project store");
    QString problem;
    WABProject *project = WABProject::projectFromPastedForm(
        form, first->managedObjectContext(), first->primaryStore(), &problem);
    if (!project) {
        fuzz::check(!problem.isEmpty(), "a refused form gives no reason");
        return 0;
    }
    const QVariantMap loaded = project->dictionaryRepresentation();
    fuzz::check(
        WABProjectForms::problemWithProjectForm(loaded).isEmpty(), "a project's own form is refused", [&] {
            return WABProjectForms::problemWithProjectForm(loaded) + QLatin1Char('\n')
                + fuzz::describe(loaded);
        });
    project->xmlRepresentation();

    const auto second = WABProjectManager::create();
    WABProject *copy = WABProject::projectFromPastedForm(
        loaded, second->managedObjectContext(), second->primaryStore(), &problem);
    fuzz::check(bool(copy), "a project's own form does not load", [&] { return problem; });
    const QVariantMap again = copy->dictionaryRepresentation();
    fuzz::check(fuzz::sameValue(comparable(again), comparable(loaded)),
        "a project's form changed when loaded again", [&] {
            return fuzz::describe(comparable(loaded)) + QLatin1String("\n--\n")
                + fuzz::describe(comparable(again));
        });
    return 0;
}
