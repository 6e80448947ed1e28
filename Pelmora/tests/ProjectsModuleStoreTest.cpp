#include "ProjectsModuleFixture.h"

#include "WABProjectCustomField.h"
#include "WABProjectModel.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"
#include "WABProjectSmartGroup.h"
#include "WFKStepDescription.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserAccount.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreMigration.h"

#include <QCryptographicHash>
#include <QFile>

using namespace platform;

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

int versionOf(const QString &path)
{
    return PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path).value(WABProjectModel::versionKey).toInt();
}

// A store of the first layout (steps on the project), stamped with the
// version the program wrote before this one; a due date before the start
// makes a project the current model refuses.
void writeOldStore(const QString &path, bool refusedByNewModel)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(WABProjectModel::modelVersion1());
    PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::SQLite, path);
    ASSERT_TRUE(store);
    coordinator->setMetadata({{WABProjectModel::versionKey, 4}}, store);
    ManagedObjectContext context(coordinator);
    ManagedObject *project = context.insertNewObjectForEntityForName(QStringLiteral("Project"));
    project->setValueForKey(QStringLiteral("ABCDEF00-0000-0000-0000-0000000000A1"), QStringLiteral("uniqueId"));
    project->setValueForKey(QStringLiteral("Garden"), QStringLiteral("summary"));
    project->setValueForKey(QDateTime(QDate(2020, 3, 1), QTime(9, 0)), QStringLiteral("dtstart"));
    project->setValueForKey(QDateTime(QDate(refusedByNewModel ? 2019 : 2021, 3, 1), QTime(9, 0)),
                            QStringLiteral("dtend"));
    ManagedObject *step = context.insertNewObjectForEntityForName(QStringLiteral("Step"));
    step->setValueForKey(QStringLiteral("ABCDEF00-0000-0000-0000-0000000000B1"), QStringLiteral("uniqueId"));
    step->setValueForKey(QStringLiteral("Dig"), QStringLiteral("summary"));
    step->setValueForKey(1, QStringLiteral("order"));
    step->setObjectForKey(project, QStringLiteral("project"));
    ObjectStoreError error;
    ASSERT_TRUE(context.save(&error)) << error.description().toStdString();
}

QList<ManagedObject *> fetchAll(ManagedObjectContext *context, const QString &entity)
{
    return context->executeFetchRequest(FetchRequest(entity));
}

} // namespace

class ProjectsModuleStoreTest : public ProjectsModuleFixture
{
};

TEST_F(ProjectsModuleStoreTest, AFreshStoreIsSeededOnceWithRolesLabelAndSmartFilters)
{
    openModel();
    EXPECT_EQ(versionOf(storePath()), 5);
    const QList<ManagedObject *> roles = fetchAll(context(), QStringLiteral("ContactRole"));
    EXPECT_EQ(roles.size(), 11);
    EXPECT_EQ(model->allLabels(), QStringList{QStringLiteral("Estimated Budget")});

    QList<WABProjectSmartGroup *> groups = model->projectManager()->findProjectSmartFilters();
    ASSERT_EQ(groups.size(), 3);
    std::sort(groups.begin(), groups.end(),
              [](auto *a, auto *b) { return a->order() != b->order() ? a->order() > b->order() : a->name() < b->name(); });
    EXPECT_EQ(groups[0]->order(), 5);
    EXPECT_FALSE(groups[0]->isSelectable());
    EXPECT_EQ(groups[1]->name(), QStringLiteral("Important Projects to do"));
    EXPECT_EQ(groups[1]->filterPredicateFormat(), QStringLiteral("(status != 4) AND (priority > 3)"));
    EXPECT_FALSE(groups[1]->predicateData().isEmpty()) << "the rules come back into the rule editor";
    EXPECT_TRUE(groups[1]->conjonction());
    EXPECT_EQ(groups[2]->name(), QStringLiteral("Modified in last 10 days"));
    EXPECT_EQ(groups[2]->filterPredicateFormat(), QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"));

    // The smart filter means what it says: an important open project matches, a completed one not.
    WABProject *open = newProject(QStringLiteral("Open"));
    open->setPriority(5);
    WABProject *done = newProject(QStringLiteral("Done"));
    done->setPriority(5);
    done->setStatus(WABProjectCompleted);
    EXPECT_TRUE(groups[1]->filterPredicate().evaluateWithObject(QVariant::fromValue<QObject *>(open)));
    EXPECT_FALSE(groups[1]->filterPredicate().evaluateWithObject(QVariant::fromValue<QObject *>(done)));
    ASSERT_TRUE(model->saveDataSource());

    // Opened again: nothing is added.
    openModel();
    EXPECT_EQ(fetchAll(context(), QStringLiteral("ContactRole")).size(), 11);
    EXPECT_EQ(fetchAll(context(), QStringLiteral("CustomField")).size(), 1);
    EXPECT_EQ(model->projectManager()->findProjectSmartFilters().size(), 3);
    EXPECT_EQ(model->projectManager()->findAllProjects()->size(), 2);
}

TEST_F(ProjectsModuleStoreTest, AnOlderStoreIsConvertedWithoutDefaultSmartFilters)
{
    writeOldStore(storePath(), false);
    openModel();
    EXPECT_EQ(versionOf(storePath()), 5);
    WABProject *project = model->projectManager()->findProjectWithUniqueId(QStringLiteral("ABCDEF00-0000-0000-0000-0000000000A1"));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->summary(), QStringLiteral("Garden"));
    ASSERT_EQ(project->steps().size(), 1);
    EXPECT_EQ(project->steps().first()->summary(), QStringLiteral("Dig"));
    EXPECT_TRUE(model->projectManager()->findProjectSmartFilters().isEmpty())
        << "the file existed: it gets no default smart filters";
}

TEST_F(ProjectsModuleStoreTest, AStoreThatCannotBeConvertedIsLeftAsItWasAndNothingOpens)
{
    writeOldStore(storePath(), true);
    const QByteArray before = digest(storePath());
    model = std::make_unique<WABProjectLocalModel>(storePath());
    EXPECT_FALSE(model->open());
    EXPECT_FALSE(model->isOpen());
    EXPECT_EQ(model->projectManager(), nullptr);
    EXPECT_EQ(digest(storePath()), before);
    EXPECT_EQ(versionOf(storePath()), 4);
    EXPECT_TRUE(model->openFailureMessage().contains(storePath()));
}

// The labels offered to the custom-field rows: templates only, each once,
// in the user's order whatever the case; a label added is kept only by the
// next save.
TEST_F(ProjectsModuleStoreTest, TemplateLabelsAreOfferedOnceInCaseBlindOrder)
{
    openModel();
    for (const char *label : {"b", "A", "b"})
        model->addLabel(QString::fromLatin1(label));
    // A project's own field is no template.
    auto *own = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    context()->assignObjectToPersistentStore(own, model->projectManager()->primaryStore());
    own->setLabel(QStringLiteral("Architect"));
    own->setObjectForKey(newProject(QStringLiteral("House")), QStringLiteral("project"));
    const QStringList offered{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("Estimated Budget")};
    EXPECT_EQ(model->allLabels(), offered);

    openModel();
    EXPECT_EQ(model->allLabels(), QStringList{QStringLiteral("Estimated Budget")}) << "nothing was saved";
    model->addLabel(QStringLiteral("b"));
    ASSERT_TRUE(model->saveDataSource());
    openModel();
    EXPECT_EQ(model->allLabels(), (QStringList{QStringLiteral("b"), QStringLiteral("Estimated Budget")}));
}

TEST_F(ProjectsModuleStoreTest, StepDescriptionNamesTheProjectFirstThenTheSteps)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("P"));
    WABProjectStep *step = addStep(project, QStringLiteral("S"));
    const QString contact = QStringLiteral("person-1:ABPerson");
    // Attached to the step first, then to the whole process.
    for (WABProjectStep *target : {step, project->entireProcessStep()}) {
        auto *resource = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
        context()->assignObjectToPersistentStore(resource, model->projectManager()->primaryStore());
        resource->setUniqueId(contact);
        resource->setObjectForKey(target, QStringLiteral("step"));
    }
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(model->stepDescriptionForResource(QStringLiteral("Contact"), contact),
              QStringLiteral("P (Project)\nS (Step)"));
    EXPECT_EQ(model->stepDescriptionForResource(QStringLiteral("Contact"), QStringLiteral("nobody")), QString());
    // The record libraries reach it by class name.
    ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"), [this] { return model.get(); });
    EXPECT_EQ(WFKStepDescription(QStringLiteral("Contact"), contact), QStringLiteral("P (Project)\nS (Step)"));
    ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"), [] { return WABProjectLocalModel::sharedInstance(); });
    EXPECT_TRUE(model->projectManager()->findContactsWithUniqueId(QStringLiteral("nobody")).isEmpty());
}

// Each box's node names itself, the user, the model that keeps it and the
// list that shows it.
TEST_F(ProjectsModuleStoreTest, TheSourceNodesCarryTheirBoxesTexts)
{
    openModel();
    const struct
    {
        int box;
        const char *name, *windowTitle, *image;
        QString tooltip;
    } cases[] = {{0, "Projects", "Project Manager", "projectPlugin.tiff", userFullName() + QStringLiteral("'s Projects")},
                 {1, "Archived Projects", "Archived Projects", "ArchiveProject.tiff", QStringLiteral("Archived Projects")},
                 {-1, "Trash", "Project Trash", "Trash16.tiff", QStringLiteral("Project Trash")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        const QVariantMap data = model->nodeForBox(c.box)->nodeData().toMap();
        EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QLatin1String(c.name));
        EXPECT_EQ(data.value(QStringLiteral("WindowTitle")).toString(), QLatin1String(c.windowTitle));
        EXPECT_EQ(data.value(QStringLiteral("Image")).toString(), QLatin1String(c.image));
        EXPECT_EQ(data.value(QStringLiteral("Tooltip")).toString(), c.tooltip);
        EXPECT_EQ(data.value(QStringLiteral("Number")).toString(), QStringLiteral("0"));
        EXPECT_EQ(data.value(QStringLiteral("Model")).value<QObject *>(), model.get());
        EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABProjectLocalController"));
    }
}

TEST_F(ProjectsModuleStoreTest, SavingRecountsTheThreeSourceNodes)
{
    openModel();
    EXPECT_EQ(model->projectTrashPluginNode()->nodeData().toMap().value(QStringLiteral("Image")),
              QStringLiteral("Trash16.tiff"));
    newProject(QStringLiteral("a"));
    newProject(QStringLiteral("b"));
    newProject(QStringLiteral("old"), 1);
    newProject(QStringLiteral("gone"), -1);
    QList<int> changed;
    QObject::connect(model.get(), &WABProjectLocalModel::nodeChanged, [&](int box) { changed.append(box); });
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(changed, (QList<int>{0, 1, -1}));
    const auto number = [](const WFKNodePtr &node) { return node->nodeData().toMap().value(QStringLiteral("Number")); };
    EXPECT_EQ(number(model->pluginProjectNode()), QStringLiteral("2"));
    EXPECT_EQ(number(model->projectArchivePluginNode()), QStringLiteral("1"));
    EXPECT_EQ(number(model->projectTrashPluginNode()), QStringLiteral("1"));
    EXPECT_EQ(model->projectTrashPluginNode()->nodeData().toMap().value(QStringLiteral("Image")),
              QStringLiteral("TrashFull16"));
    EXPECT_EQ(model->projectManager()->findAllLocalProjects()->size(), 2);

    model->setLastSearch(QStringLiteral("x"));
    model->setLastSearch(QString());
    EXPECT_EQ(model->lastSearch(), QStringLiteral("x"));
}
