#include "WABProjectModel.h"

#include "WABProject.h"
#include "WABProjectCategory.h"
#include "WABProjectCustomField.h"
#include "WABProjectGroup.h"
#include "WABProjectPersonRole.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectSmartGroup.h"
#include "WABProjectStep.h"

#include "platform/foundation/Log.h"

using namespace platform;

namespace {

AttributeDescription text(const QString &name, bool indexed = false)
{
    return { .name = name, .type = AttributeType::String, .indexed = indexed };
}

AttributeDescription date(const QString &name)
{
    return { .name = name, .type = AttributeType::Date };
}

AttributeDescription number(const QString &name, AttributeType type = AttributeType::Integer32)
{
    return { .name = name, .type = type, .defaultValue = 0 };
}

AttributeDescription flag(const QString &name)
{
    return { .name = name, .type = AttributeType::Boolean, .defaultValue = false };
}

AttributeDescription data(const QString &name)
{
    return { .name = name, .type = AttributeType::Binary };
}

RelationshipDescription toOne(const QString &name, const QString &destination, const QString &inverse,
    DeleteRule rule = DeleteRule::Nullify)
{
    return {
        .name = name, .destination = destination, .inverse = inverse, .toMany = false, .deleteRule = rule
    };
}

RelationshipDescription toMany(const QString &name, const QString &destination, const QString &inverse,
    DeleteRule rule = DeleteRule::Nullify)
{
    return {
        .name = name, .destination = destination, .inverse = inverse, .toMany = true, .deleteRule = rule
    };
}

std::shared_ptr<const ManagedObjectModel> finished(
    std::shared_ptr<ManagedObjectModel> model, const char *which)
{
    QString problem;
    if (!model->finish(&problem))
        log(QStringLiteral("WABProjectModel: the %1 model is inconsistent: %2")
                .arg(QLatin1String(which), problem));
    return model;
}

// Each resource entity relates to its step under its own inverse key.
void addResource(ManagedObjectModel &model, const QString &entity, const QString &stepKey)
{
    model.addEntity(entity, QStringLiteral("Resource"))
        .addRelationship(toOne(QStringLiteral("step"), QStringLiteral("Step"), stepKey));
}

// The values a project has had since the first release.
void addProjectValues(ManagedObjectModel::EntityBuilder &project)
{
    project.addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("objective")))
        .addAttribute(text(QStringLiteral("note")))
        .addAttribute(text(QStringLiteral("location")))
        .addAttribute(text(QStringLiteral("url")))
        .addAttribute(number(QStringLiteral("status")))
        .addAttribute(number(QStringLiteral("priority"), AttributeType::Integer16))
        .addAttribute(number(QStringLiteral("percentComplete"), AttributeType::Double))
        .addAttribute(date(QStringLiteral("dtstart")))
        .addAttribute(date(QStringLiteral("dtend")))
        .addAttribute(date(QStringLiteral("completedDate")))
        .addAttribute(date(QStringLiteral("dtstamp")));
}

std::shared_ptr<ManagedObjectModel> buildModel()
{
    auto model = std::make_shared<ManagedObjectModel>();
    const QString step = QStringLiteral("Step");

    auto project = model->addEntity(QStringLiteral("Project"));
    addProjectValues(project);
    project.addAttribute(flag(QStringLiteral("automaticPercentComplete")))
        .addAttribute(data(QStringLiteral("imageData")))
        .addAttribute(number(QStringLiteral("boxIndex")))
        .addAttribute(text(QStringLiteral("primaryCategoryId")))
        .addRelationship(toOne(QStringLiteral("process"), QStringLiteral("Process"),
            QStringLiteral("project"), DeleteRule::Cascade))
        .addRelationship(
            toMany(QStringLiteral("categories"), QStringLiteral("Category"), QStringLiteral("projects")))
        .addRelationship(toMany(QStringLiteral("customFields"), QStringLiteral("CustomField"),
            QStringLiteral("project"), DeleteRule::Cascade))
        // The inverse of every step's own "project" link.
        .addRelationship(toMany(QStringLiteral("projectSteps"), step, QStringLiteral("project")));

    model->addEntity(QStringLiteral("CustomField"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("label")))
        .addAttribute(text(QStringLiteral("value")))
        .addAttribute(date(QStringLiteral("dtstamp")))
        .addRelationship(
            toOne(QStringLiteral("project"), QStringLiteral("Project"), QStringLiteral("customFields")));

    model->addEntity(QStringLiteral("Category"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addRelationship(
            toMany(QStringLiteral("projects"), QStringLiteral("Project"), QStringLiteral("categories")));

    model->addEntity(QStringLiteral("Process"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("name")))
        .addAttribute(text(QStringLiteral("domain")))
        .addAttribute(text(QStringLiteral("textualDescription")))
        .addAttribute(flag(QStringLiteral("isDefaultProcess")))
        .addAttribute(data(QStringLiteral("imageData")))
        .addRelationship(
            toOne(QStringLiteral("project"), QStringLiteral("Project"), QStringLiteral("process")))
        .addRelationship(
            toMany(QStringLiteral("steps"), step, QStringLiteral("process"), DeleteRule::Cascade))
        .addRelationship(toOne(
            QStringLiteral("entireProcessStep"), step, QStringLiteral("entireProcess"), DeleteRule::Cascade));

    model->addEntity(step)
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("textualDescription")))
        .addAttribute(number(QStringLiteral("status"), AttributeType::Integer16))
        .addAttribute({ .name = QStringLiteral("percent"), .type = AttributeType::Integer32 })
        .addAttribute(text(QStringLiteral("location")))
        .addAttribute(date(QStringLiteral("dtend")))
        .addAttribute(date(QStringLiteral("completedDate")))
        .addAttribute(flag(QStringLiteral("isEntireProcessStep")))
        .addRelationship(toOne(QStringLiteral("process"), QStringLiteral("Process"), QStringLiteral("steps")))
        .addRelationship(toOne(
            QStringLiteral("entireProcess"), QStringLiteral("Process"), QStringLiteral("entireProcessStep")))
        .addRelationship(
            toOne(QStringLiteral("project"), QStringLiteral("Project"), QStringLiteral("projectSteps")))
        .addRelationship(toOne(QStringLiteral("next"), step, QStringLiteral("previous")))
        .addRelationship(toOne(QStringLiteral("previous"), step, QStringLiteral("next")))
        .addRelationship(toMany(QStringLiteral("contacts"), QStringLiteral("Contact"), QStringLiteral("step"),
            DeleteRule::Cascade))
        .addRelationship(toMany(
            QStringLiteral("tasks"), QStringLiteral("Task"), QStringLiteral("step"), DeleteRule::Cascade))
        .addRelationship(toMany(
            QStringLiteral("events"), QStringLiteral("Event"), QStringLiteral("step"), DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("communications"), QStringLiteral("Communication"),
            QStringLiteral("step"), DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("documents"), QStringLiteral("Document"),
            QStringLiteral("step"), DeleteRule::Cascade))
        .addRelationship(toMany(
            QStringLiteral("notes"), QStringLiteral("Notes"), QStringLiteral("step"), DeleteRule::Cascade))
        .addRelationship(toMany(
            QStringLiteral("files"), QStringLiteral("File"), QStringLiteral("step"), DeleteRule::Cascade));

    model->addEntity(QStringLiteral("Resource"), {}, true)
        .addAttribute(text(QStringLiteral("uniqueId"), true));
    model->addEntity(QStringLiteral("Contact"), QStringLiteral("Resource"))
        .addRelationship(toOne(QStringLiteral("step"), step, QStringLiteral("contacts")))
        .addRelationship(
            toOne(QStringLiteral("role"), QStringLiteral("ContactRole"), QStringLiteral("contacts")));
    addResource(*model, QStringLiteral("Task"), QStringLiteral("tasks"));
    addResource(*model, QStringLiteral("Event"), QStringLiteral("events"));
    model->addEntity(QStringLiteral("Communication"), QStringLiteral("Resource"))
        .addAttribute({ .name = QStringLiteral("type"), .type = AttributeType::Integer32 })
        .addRelationship(toOne(QStringLiteral("step"), step, QStringLiteral("communications")));
    addResource(*model, QStringLiteral("Document"), QStringLiteral("documents"));
    addResource(*model, QStringLiteral("Notes"), QStringLiteral("notes"));

    model->addEntity(QStringLiteral("File"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("path")))
        .addRelationship(toOne(QStringLiteral("step"), step, QStringLiteral("files")));

    model->addEntity(QStringLiteral("ContactRole"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("textualDescription")))
        .addRelationship(
            toMany(QStringLiteral("contacts"), QStringLiteral("Contact"), QStringLiteral("role")));

    model->addEntity(QStringLiteral("ProjectGroup"))
        .addAttribute(text(QStringLiteral("name")))
        .addAttribute(number(QStringLiteral("order"), AttributeType::Integer16))
        .addAttribute(flag(QStringLiteral("isEditable")))
        .addAttribute(flag(QStringLiteral("isSelectable")))
        .addAttribute(text(QStringLiteral("search")))
        .addAttribute(text(QStringLiteral("reference")))
        .addAttribute(text(QStringLiteral("refUID")));
    model->addEntity(QStringLiteral("ProjectSmartGroup"), QStringLiteral("ProjectGroup"))
        .addAttribute(text(QStringLiteral("filterPredicateFormat")))
        .addAttribute({ .name = QStringLiteral("conjonction"), .type = AttributeType::Boolean })
        .addAttribute(data(QStringLiteral("predicateData")));

    model->registerClass<WABProject>(QStringLiteral("Project"));
    model->registerClass<WABProjectCustomField>(QStringLiteral("CustomField"));
    model->registerClass<WABProjectCategory>(QStringLiteral("Category"));
    model->registerClass<WABProjectProcess>(QStringLiteral("Process"));
    model->registerClass<WABProjectStep>(step);
    model->registerClass<WABProjectPerson>(QStringLiteral("Contact"));
    model->registerClass<WABProjectTask>(QStringLiteral("Task"));
    model->registerClass<WABProjectEvent>(QStringLiteral("Event"));
    model->registerClass<WABProjectCommunication>(QStringLiteral("Communication"));
    model->registerClass<WABProjectDocument>(QStringLiteral("Document"));
    model->registerClass<WABProjectNote>(QStringLiteral("Notes"));
    model->registerClass<WABProjectFile>(QStringLiteral("File"));
    model->registerClass<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    model->registerClass<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    model->registerClass<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
    return model;
}

std::shared_ptr<ManagedObjectModel> buildVersion1Model()
{
    auto model = std::make_shared<ManagedObjectModel>();
    auto project = model->addEntity(QStringLiteral("Project"));
    addProjectValues(project);
    project.addRelationship(toMany(
        QStringLiteral("steps"), QStringLiteral("Step"), QStringLiteral("project"), DeleteRule::Cascade));
    model->addEntity(QStringLiteral("Step"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(number(QStringLiteral("status"), AttributeType::Integer16))
        .addAttribute({ .name = QStringLiteral("percent"), .type = AttributeType::Integer32 })
        .addAttribute(number(QStringLiteral("order")))
        .addAttribute(date(QStringLiteral("dtend")))
        .addAttribute(date(QStringLiteral("completedDate")))
        .addRelationship(toOne(QStringLiteral("project"), QStringLiteral("Project"), QStringLiteral("steps")))
        .addRelationship(toMany(QStringLiteral("contacts"), QStringLiteral("Contact"), QStringLiteral("step"),
            DeleteRule::Cascade));
    model->addEntity(QStringLiteral("Contact"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addRelationship(toOne(QStringLiteral("step"), QStringLiteral("Step"), QStringLiteral("contacts")));
    return model;
}

} // namespace

namespace WABProjectModel {

std::shared_ptr<ManagedObjectModel> newModel()
{
    return buildModel();
}

std::shared_ptr<const ManagedObjectModel> model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = finished(buildModel(), "project");
    return shared;
}

std::shared_ptr<const ManagedObjectModel> modelVersion1()
{
    static const std::shared_ptr<const ManagedObjectModel> shared
        = finished(buildVersion1Model(), "first project");
    return shared;
}

} // namespace WABProjectModel
