#include "WABGroupProjectSource.h"

#include "WABProject.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"

namespace WABGroupProjectSource {

namespace {

WABGroupTree::Step stepOf(const WABProjectStep &step)
{
    WABGroupTree::Step made;
    made.uniqueId = step.uniqueId();
    made.summary = step.summary();
    made.entireProcess = step.isEntireProcessStep();
    for (platform::ManagedObject *object : step.resourcesForKey(QStringLiteral("contacts")))
        if (auto *contact = qobject_cast<WABProjectPerson *>(object); contact && !contact->uniqueId().isEmpty())
            made.contactIds.append(contact->uniqueId());
    return made;
}

bool isEntity(const platform::ManagedObject *object, const char *entity)
{
    return object && object->entity() && object->entity()->name() == QLatin1String(entity);
}

} // namespace

QList<WABGroupTree::Project> projectsOfStore(WABProjectManager *manager)
{
    QList<WABGroupTree::Project> projects;
    if (!manager)
        return projects;
    for (WABProject *project : manager->findAllProjects().value_or(QList<WABProject *>())) {
        if (!project || project->boxIndex() != 0)
            continue;
        WABGroupTree::Project made;
        made.uniqueId = project->uniqueId();
        made.summary = project->summary();
        made.textualDescription = project->textualDescription();
        made.status = project->status();
        if (WABProjectStep *whole = project->entireProcessStep())
            made.steps.append(stepOf(*whole));
        for (WABProjectStep *step : project->steps())
            if (step && step != project->entireProcessStep())
                made.steps.append(stepOf(*step));
        projects.append(made);
    }
    return projects;
}

bool changesProjects(const platform::ContextNotification &saved)
{
    for (const platform::ManagedObject *object : saved.insertedObjects)
        if (isEntity(object, "Contact"))
            return true;
    for (const platform::ManagedObject *object : saved.updatedObjects)
        if (isEntity(object, "Contact") || isEntity(object, "Project"))
            return true;
    for (const platform::ManagedObject *object : saved.deletedObjects)
        if (isEntity(object, "Contact"))
            return true;
    return false;
}

} // namespace WABGroupProjectSource
