#include "ProjectFixture.h"

using namespace platform;

namespace {

QStringList summaries(const QList<WABProjectStep *> &steps)
{
    QStringList names;
    for (WABProjectStep *step : steps)
        names << step->summary();
    return names;
}

} // namespace

TEST_F(ProjectFixture, ANewProcessHasAWholeProcessStepAndNoOtherStep)
{
    auto *process = context()->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
    EXPECT_EQ(process->name(), QStringLiteral("A Process"));
    ASSERT_TRUE(process->entireProcessStep());
    EXPECT_TRUE(process->entireProcessStep()->isEntireProcessStep());
    EXPECT_TRUE(process->orderedSteps().isEmpty());
    EXPECT_EQ(process->firstStep(), nullptr);
    EXPECT_EQ(process->lastStep(), nullptr);
    save();
}

TEST_F(ProjectFixture, StepOrderFollowsTheChainWhateverOrderTheStoreGives)
{
    WABProject *project = newProject();
    const QStringList names { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
        QStringLiteral("D"), QStringLiteral("E") };
    // Unique ids that sort against the chain, so no other order can pass for it.
    int rank = int(names.size());
    for (const QString &name : names) {
        WABProjectStep *step = addStep(project, name);
        step->setUniqueId(QStringLiteral("00000000-0000-0000-0000-00000000000%1").arg(rank--));
    }
    save();
    EXPECT_EQ(summaries(project->steps()), names);
    EXPECT_FALSE(project->process()->hasBrokenStepChain());
    // Fetched back in another order, the chain decides.
    reopen();
    project = manager->findAllProjects()->first();
    EXPECT_EQ(summaries(project->steps()), names);
    EXPECT_EQ(project->process()->firstStep()->summary(), QStringLiteral("A"));
    EXPECT_EQ(project->process()->lastStep()->summary(), QStringLiteral("E"));
}

TEST_F(ProjectFixture, ABrokenChainIsReportedAndNoStepIsDropped)
{
    WABProject *project = newProject();
    QList<WABProjectStep *> steps;
    for (const char *name : { "A", "B", "C", "D", "E", "F" })
        steps << addStep(project, QString::fromLatin1(name));
    // Cut the chain after B, and close D-E-F into a cycle.
    steps[2]->setPrevious(nullptr);
    steps[3]->setPrevious(steps[5]);
    WABProjectProcess *process = project->process();
    const QList<WABProjectStep *> ordered = process->orderedSteps();
    ASSERT_EQ(ordered.size(), 6) << "every step is listed";
    EXPECT_EQ(QSet<WABProjectStep *>(ordered.cbegin(), ordered.cend()),
        QSet<WABProjectStep *>(steps.cbegin(), steps.cend()));
    EXPECT_TRUE(process->hasBrokenStepChain());
    // The same answer every time.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(process->orderedSteps(), ordered);
    // Heads come in unique-id order, each followed by its own run.
    const int a = int(ordered.indexOf(steps[0]));
    EXPECT_EQ(ordered.value(a + 1), steps[1]);
    // The cycle D-E-F keeps its own link order wherever it starts.
    const int d = int(ordered.indexOf(steps[3]));
    const int e = int(ordered.indexOf(steps[4]));
    EXPECT_TRUE(e == d + 1 || (d == 5 && ordered.indexOf(steps[5]) == 4));

    ObjectStoreError error;
    EXPECT_FALSE(context()->save(&error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("must form one chain")));
    // The dictionary form keeps all six too.
    EXPECT_EQ(process->dictionaryRepresentation().value(QStringLiteral("steps")).toList().size(), 6);
}

TEST_F(ProjectFixture, StepsFollowTheirProcessProject)
{
    WABProject *project = newProject();
    auto *step = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    project->process()->addStepsObject(step);
    EXPECT_EQ(step->project(), project);
    project->process()->removeStepsObject(step);
    EXPECT_EQ(step->project(), nullptr);
    context()->deleteObject(step);
    EXPECT_EQ(step->stepSummary(), QString());
    auto *counted = addStep(project, QStringLiteral("Write"));
    counted->setPercent(40);
    EXPECT_EQ(counted->stepSummary(), QStringLiteral("Write (40 %)"));
    save();
}

TEST_F(ProjectFixture, StepsAddedOrRemovedTogetherFollowTheProjectToo)
{
    WABProject *project = newProject();
    QList<WABProjectStep *> steps;
    for (int i = 0; i < 2; ++i)
        steps << context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    project->process()->addSteps(steps);
    for (WABProjectStep *step : steps) {
        EXPECT_EQ(step->project(), project);
        EXPECT_EQ(step->process(), project->process());
    }
    project->process()->removeSteps(steps);
    for (WABProjectStep *step : steps) {
        EXPECT_EQ(step->project(), nullptr);
        EXPECT_EQ(step->process(), nullptr);
        context()->deleteObject(step);
    }
    save();
}

// Each broken relation of a process or its steps refuses the save with its
// own message; nothing is mended behind the user's back.
TEST_F(ProjectFixture, IncoherentStepsRefuseTheSaveWithTheirMessages)
{
    const QString bothFlagged = QStringLiteral("A process must have one and only entireProcess step, it is entireProcessStep!");
    const QString wholeAmongSteps = QStringLiteral("A process steps can't contain the entire process step!");
    const QString linkedWhole = QStringLiteral("An entireProcessStep must not have next or previous step!");
    const QString incoherent = QStringLiteral(
        "A step is not valid regarding the coherency of its relationships (entireProcessStep vs normal step)");
    const QString noProject
        = QStringLiteral("A step has a nil project when its process (or entireProcess) has a non nil project");
    const struct {
        const char *name;
        std::function<void(WABProject *)> breakIt;
        QStringList messages;
    } cases[] = {
        { "the whole-process step among the steps",
            [](WABProject *p) {
                WABProjectStep *whole = p->process()->entireProcessStep();
                p->process()->addStepsObject(whole);
            },
            { bothFlagged, wholeAmongSteps, incoherent } },
        { "a step with neither process",
            [this](WABProject *) {
                context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
            },
            { incoherent } },
        { "a linked whole-process step",
            [this](WABProject *p) {
                addStep(p, QStringLiteral("A"));
                p->process()->entireProcessStep()->setPrevious(p->process()->firstStep());
            },
            { linkedWhole } },
        { "a step without its process's project",
            [this](WABProject *p) { addStep(p, QStringLiteral("A"))->setProject(nullptr); },
            { noProject } },
    };
    for (const auto &c : cases) {
        WABProject *project = newProject();
        save();
        c.breakIt(project);
        ObjectStoreError error;
        EXPECT_FALSE(context()->save(&error)) << c.name;
        QStringList messages;
        for (const ObjectStoreError &one : error.detailedErrors.isEmpty() ? QList<ObjectStoreError> { error }
                                                                          : error.detailedErrors)
            messages << one.message;
        for (const QString &message : c.messages)
            EXPECT_TRUE(messages.contains(message)) << c.name << ": " << messages.join(QLatin1Char('|')).toStdString();
        context()->rollback();
    }
}

TEST_F(ProjectFixture, DuplicatingAProcessKeepsTheChainOrder)
{
    WABProject *project = newProject();
    for (const char *name : { "A", "B", "C" })
        addStep(project, QString::fromLatin1(name));
    WABProjectProcess *process = project->process();
    auto other = WABProjectManager::create();
    WABProjectProcess *copy = process->duplicateInManagedObjectContext(
        other->managedObjectContext(), other->primaryStore(), false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(summaries(copy->orderedSteps()), summaries(process->orderedSteps()));
    EXPECT_EQ(copy->orderedSteps().first()->uniqueId(), process->orderedSteps().first()->uniqueId());
    ASSERT_NE(copy->entireProcessStep(), nullptr);
    EXPECT_NE(copy->entireProcessStep(), process->entireProcessStep());
    EXPECT_EQ(copy->entireProcessStep()->uniqueId(), process->entireProcessStep()->uniqueId());
    // The whole-process step the copy was born with is gone: a leftover one,
    // flagged but owned by no process, would refuse the save.
    ObjectStoreError error;
    EXPECT_TRUE(other->managedObjectContext()->save(&error)) << error.description().toStdString();
}

// A copy carries every value of the process and of each step, the whole-process
// step's included, and leaves an unset percentage unset.
TEST_F(ProjectFixture, DuplicatingAProcessCopiesEveryValueOfItAndItsSteps)
{
    WABProject *project = newProject();
    WABProjectProcess *process = project->process();
    process->setName(QStringLiteral("Launch"));
    process->setDomain(QStringLiteral("Marketing"));
    process->setTextualDescription(QStringLiteral("How a product goes out"));
    process->setIsDefaultProcess(true);
    QImage picture(12, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    process->setImage(picture);
    const QDateTime due(QDate(2024, 5, 6), QTime(9, 30), QTimeZone::utc());
    const QDateTime done(QDate(2024, 5, 4), QTime(17, 0), QTimeZone::utc());
    WABProjectStep *plan = addStep(project, QStringLiteral("Plan"));
    plan->setTextualDescription(QStringLiteral("Who does what"));
    plan->setStatus(WABStepStatusCompleted);
    plan->setPercent(30);
    plan->setLocation(QStringLiteral("Room 4"));
    plan->setDtend(due);
    plan->setCompletedDate(done);
    WABProjectStep *ship = addStep(project, QStringLiteral("Ship"));
    ship->setStatus(WABStepStatusOnHold);
    process->entireProcessStep()->setSummary(QStringLiteral("Whole"));
    save();

    auto other = WABProjectManager::create();
    WABProjectProcess *copy = process->duplicateInManagedObjectContext(
        other->managedObjectContext(), other->primaryStore(), false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), QStringLiteral("Launch"));
    EXPECT_EQ(copy->domain(), QStringLiteral("Marketing"));
    EXPECT_EQ(copy->textualDescription(), QStringLiteral("How a product goes out"));
    EXPECT_TRUE(copy->isDefaultProcess());
    EXPECT_EQ(copy->image().size(), QSize(12, 8));
    EXPECT_EQ(copy->uniqueId(), process->uniqueId());

    const QList<WABProjectStep *> steps = copy->orderedSteps();
    ASSERT_EQ(steps.size(), 2);
    const WABProjectStep *planCopy = steps[0];
    EXPECT_EQ(planCopy->summary(), QStringLiteral("Plan"));
    EXPECT_EQ(planCopy->textualDescription(), QStringLiteral("Who does what"));
    EXPECT_EQ(planCopy->status(), int(WABStepStatusCompleted));
    EXPECT_EQ(planCopy->percent(), 30);
    EXPECT_EQ(planCopy->location(), QStringLiteral("Room 4"));
    EXPECT_EQ(planCopy->dtend(), due);
    EXPECT_EQ(planCopy->completedDate(), done);
    EXPECT_EQ(planCopy->stepSummary(), QStringLiteral("Plan (30 %)"));
    EXPECT_FALSE(planCopy->isEntireProcessStep());
    EXPECT_EQ(steps[1]->status(), int(WABStepStatusOnHold));
    EXPECT_FALSE(steps[1]->hasPercent());
    EXPECT_EQ(steps[1]->stepSummary(), QStringLiteral("Ship"));
    EXPECT_EQ(copy->entireProcessStep()->summary(), QStringLiteral("Whole"));
    EXPECT_TRUE(copy->entireProcessStep()->isEntireProcessStep());
    // Nothing belongs to a project yet: that is the caller's to set.
    for (const WABProjectStep *step : steps)
        EXPECT_EQ(step->project(), nullptr);
    EXPECT_EQ(copy->project(), nullptr);
    ObjectStoreError error;
    EXPECT_TRUE(other->managedObjectContext()->save(&error)) << text(error.description());
}

// A new process given to a saved project lands, with its whole-process step,
// in the project's store, and hands the project to every step.
TEST_F(ProjectFixture, ANewProcessGivenToASavedProjectJoinsItsStore)
{
    WABProject *project = newProject();
    save();
    auto *process = context()->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
    auto *step = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    step->setSummary(QStringLiteral("Only"));
    process->addStepsObject(step);
    EXPECT_EQ(step->project(), nullptr);
    WABProjectProcess *old = project->process();
    context()->deleteObject(old);
    process->setProject(project);
    ASSERT_EQ(project->process(), process);
    EXPECT_EQ(process->persistentStore(), project->persistentStore());
    EXPECT_EQ(process->entireProcessStep()->persistentStore(), project->persistentStore());
    EXPECT_EQ(process->entireProcessStep()->project(), project);
    EXPECT_EQ(step->project(), project);
    save();
    const QString id = project->uniqueId();
    reopen();
    WABProject *reread = manager->findProjectWithUniqueId(id);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->steps().size(), 1);
    EXPECT_EQ(reread->steps().first()->summary(), QStringLiteral("Only"));
}
