#include "ProjectFixture.h"

#include "WABProjectCustomField.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/ZoneAndLocale.h"

#include <sqlite3.h>

using namespace platform;

namespace {

QSet<QString> ids(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    for (const char *id : list)
        set.insert(QString::fromLatin1(id));
    return set;
}

} // namespace

TEST_F(ProjectFixture, ANewProjectHasAnIdADefaultProcessAndAStampOnly)
{
    WABProject *project = newProject();
    EXPECT_EQ(project->uniqueId().size(), 36);
    ASSERT_TRUE(project->process());
    EXPECT_TRUE(project->process()->isDefaultProcess());
    EXPECT_EQ(project->process()->name(), QString());
    EXPECT_TRUE(project->process()->textualDescription().endsWith(project->uniqueId()));
    ASSERT_TRUE(project->entireProcessStep());
    EXPECT_EQ(project->entireProcessStep()->project(), project);
    EXPECT_TRUE(project->steps().isEmpty());
    EXPECT_TRUE(project->dtstamp().isValid());
    EXPECT_EQ(project->boxIndex(), 0);
    EXPECT_EQ(project->textualDescription(), QStringLiteral("No Specified Process"));
    save();
}

TEST_F(ProjectFixture, ChangesStampTheModificationDateExceptInsideATransaction)
{
    WABProject *project = newProject();
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    project->setDtstamp(old);
    project->setValueForKey(QStringLiteral("A"), QStringLiteral("primaryCategoryId"));
    EXPECT_EQ(project->dtstamp(), old) << "the primary category id does not stamp";

    ASSERT_TRUE(project->beginTransaction());
    EXPECT_FALSE(project->beginTransaction()) << "transactions do not nest";
    project->setSummary(QStringLiteral("quiet"));
    EXPECT_EQ(project->dtstamp(), old);
    project->endTransaction();
    EXPECT_GT(project->dtstamp(), old);

    project->setDtstamp(old);
    auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    project->addCustomField(field);
    EXPECT_GT(project->dtstamp(), old) << "adding a custom field stamps";
}

TEST_F(ProjectFixture, DueTextsCountWholeDays)
{
    // Days are counted on the calendar of one zone, whatever the machine's.
    const testsupport::ZoneScope zone("Europe/Paris");
    const QTimeZone paris("Europe/Paris");
    WABProject *project = newProject();
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), paris);
    EXPECT_EQ(project->beforedue(now), -1);
    EXPECT_EQ(project->dueDescription(now), QString());
    struct Case
    {
        qint64 hours;
        int status;
        const char *overdue;
    } cases[] = {
        { 36, 0, "Project due in 1 day" },
        { 72, 8, "Project due in 3 days" },
        { 12, 0, "" },
        { -12, 0, "" },
        { -36, 0, "Project overdue since 1 day" },
        { -100, 0, "Project overdue since 4 days" },
        { -100, 4, "" },
        { -100, 32, "" },
        { -100, 1, "" },
        { -100, 16, "" },
    };
    for (const Case &c : cases) {
        project->setDtend(now.addSecs(c.hours * 3600));
        project->setStatus(c.status);
        EXPECT_EQ(project->overduedescription(now), QString::fromLatin1(c.overdue))
            << c.hours << " " << c.status;
    }
    project->setStatus(0);
    project->setDtend(now.addSecs(36 * 3600));
    EXPECT_EQ(project->beforedue(now), 1);
    project->setDtend(now.addSecs(12 * 3600));
    EXPECT_TRUE(project->dueDescription(now).startsWith(QStringLiteral("Due on ")));
    project->setDtend(now.addDays(5));
    EXPECT_TRUE(project->dueDescription(now).startsWith(QStringLiteral("Due in 5 (")));

    // A day is the same time of day on the next date, even on the days the
    // clocks go forward (23 hours) or back (25 hours).
    struct Calendar
    {
        QDateTime from;
        QDateTime due;
        int days;
        const char *overdue;
    } calendarCases[] = {
        { QDateTime(QDate(2026, 3, 28), QTime(12, 0), paris), QDateTime(QDate(2026, 3, 29), QTime(12, 30), paris),
            1, "Project due in 1 day" },
        { QDateTime(QDate(2026, 10, 24), QTime(12, 0), paris),
            QDateTime(QDate(2026, 10, 25), QTime(11, 30), paris), 0, "" },
        { QDateTime(QDate(2026, 3, 29), QTime(12, 30), paris), QDateTime(QDate(2026, 3, 28), QTime(12, 0), paris),
            -1, "Project overdue since 1 day" },
        { QDateTime(QDate(2026, 10, 25), QTime(11, 30), paris),
            QDateTime(QDate(2026, 10, 24), QTime(12, 0), paris), 0, "" },
    };
    for (const Calendar &c : calendarCases) {
        project->setDtend(c.due);
        EXPECT_EQ(project->beforedue(c.from), c.days) << text(c.from.toString(Qt::ISODate));
        EXPECT_EQ(project->overduedescription(c.from), QString::fromLatin1(c.overdue))
            << text(c.from.toString(Qt::ISODate));
    }
}

TEST_F(ProjectFixture, TextualDescriptionAndCustomFieldsByLabel)
{
    WABProject *project = newProject();
    WABProjectProcess *process = project->process();
    process->setIsDefaultProcess(false);
    process->setName(QStringLiteral("Launch"));
    process->setDomain(QStringLiteral("Marketing"));
    for (const char *name : { "a", "b", "c" })
        addStep(project, QString::fromLatin1(name));
    EXPECT_EQ(project->textualDescription(), QStringLiteral("Launch (Marketing) - 3 steps"));

    auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    field->setLabel(QStringLiteral("Budget"));
    field->setValue(QStringLiteral("1200"));
    project->addCustomField(field);
    EXPECT_EQ(project->customFieldValueForLabel(QStringLiteral("bUdGeT")), QStringLiteral("1200"));
    EXPECT_EQ(project->valueForKey(QStringLiteral("customFieldValueForLabel:BUDGET")).toString(),
        QStringLiteral("1200"));
    EXPECT_TRUE(project->customFieldValueForLabel(QString()).isNull());
}

TEST_F(ProjectFixture, CategoriesChangeOnlyAsAsked)
{
    WABProject *project = newProject();
    ASSERT_TRUE(project->setPrimaryCategoryId(QStringLiteral("A")));
    ASSERT_TRUE(project->addCategoriesIds(ids({ "B", "C" })));
    EXPECT_EQ(project->categoryIds(), ids({ "A", "B", "C" }));
    EXPECT_EQ(project->primaryCategoryId(), QStringLiteral("A"));

    // Removing the primary category removes it alone; another becomes primary.
    ASSERT_TRUE(project->removeCategoriesIds(ids({ "A" })));
    EXPECT_EQ(project->categoryIds(), ids({ "B", "C" }));
    EXPECT_EQ(project->primaryCategoryId(), QStringLiteral("B"));
    save();
    EXPECT_EQ(context()->executeFetchRequest(FetchRequest(QStringLiteral("Category"))).size(), 3)
        << "new category records are saved with the caller's save";

    project->setPrimaryCategoryId(QStringLiteral("0"));
    EXPECT_TRUE(project->categoryIds().isEmpty());
    EXPECT_TRUE(project->primaryCategoryId().isEmpty());
}

TEST_F(ProjectFixture, AFailedCategoryFetchChangesNothing)
{
    WABProject *project = newProject();
    project->setPrimaryCategoryId(QStringLiteral("A"));
    project->addCategoriesIds(ids({ "B" }));
    save();
    reopen();
    project = manager->findAllProjects()->first();
    const QSet<QString> before = project->categoryIds(); // read while the store is whole
    // Another program breaks the store under us.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE \"t_Category\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ShownAlerts alerts;
    QList<AlertRequest> &shown = alerts.shown;
    EXPECT_FALSE(project->setCategoryIds(ids({ "C" })));
    EXPECT_EQ(project->categoryIds(), before);
    EXPECT_EQ(project->primaryCategoryId(), QStringLiteral("A"));
    // The user is told why the categories did not change.
    EXPECT_EVENTUALLY_EQ(shown.size(), 1);
}

TEST_F(ProjectFixture, LargePicturesAreFittedKeepingTheirProportions)
{
    struct Case
    {
        QSize given;
        QSize stored;
    } cases[]
        = { { { 200, 200 }, { 128, 128 } }, { { 400, 100 }, { 128, 32 } }, { { 100, 100 }, { 100, 100 } } };
    for (const Case &c : cases) {
        WABProject *project = newProject();
        QImage picture(c.given, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        project->setImage(picture);
        save();
        const QString id = project->uniqueId();
        reopen();
        EXPECT_EQ(manager->findProjectWithUniqueId(id)->image().size(), c.stored) << c.given.width();
    }
}

TEST_F(ProjectFixture, APictureFollowsItsStoredBytesThroughARollback)
{
    WABProject *project = newProject();
    WABProjectProcess *process = project->process();
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    project->setImage(blue);
    process->setImage(blue);
    save();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    project->setImage(red);
    process->setImage(QImage());
    ASSERT_EQ(project->image().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(process->image().isNull());

    context()->rollback();
    EXPECT_EQ(project->image().pixelColor(0, 0), QColor(Qt::blue)) << "not the picture that was dropped";
    EXPECT_EQ(process->image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ProjectFixture, ACopyBesideItsOriginalIsANewProjectWithEverything)
{
    WABProject *project = newProject(QStringLiteral("Original"));
    project->setPrimaryCategoryId(QStringLiteral("A"));
    project->addCategoriesIds(ids({ "B", "C" }));
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    project->setImage(picture);
    project->setBoxIndex(1);
    project->setPercentComplete(40);
    project->setAutomaticPercentComplete(true);
    WABProjectStep *step = addStep(project, QStringLiteral("one"));
    step->addAsResource(QStringLiteral("/tmp/a.txt"));
    auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    field->setLabel(QStringLiteral("Budget"));
    project->addCustomField(field);
    save();

    WABProject *copy = project->duplicateInManagedObjectContext(context(), manager->primaryStore(), true);
    ASSERT_TRUE(copy);
    save();
    EXPECT_NE(copy->uniqueId(), project->uniqueId());
    EXPECT_NE(copy->process()->uniqueId(), project->process()->uniqueId());
    EXPECT_NE(copy->steps().first()->uniqueId(), step->uniqueId());
    EXPECT_NE(copy->customFields().first()->uniqueId(), field->uniqueId());
    EXPECT_EQ(copy->categoryIds(), ids({ "A", "B", "C" }));
    EXPECT_EQ(copy->primaryCategoryId(), QStringLiteral("A"));
    EXPECT_EQ(copy->image().size(), QSize(20, 10));
    EXPECT_EQ(copy->boxIndex(), 1);
    EXPECT_EQ(copy->percentComplete(), 40);
    EXPECT_FALSE(copy->automaticPercentComplete()) << "a copy's percentage is its own";
    EXPECT_EQ(copy->files().size(), 1);
    EXPECT_EQ(manager->findProjectWithUniqueId(project->uniqueId()), project);

    // Into another store the ids are kept.
    auto other = WABProjectManager::create();
    WABProject *moved = project->duplicateInManagedObjectContext(
        other->managedObjectContext(), other->primaryStore(), false);
    EXPECT_EQ(moved->uniqueId(), project->uniqueId());
    EXPECT_EQ(moved->steps().first()->uniqueId(), step->uniqueId());
    EXPECT_TRUE(moved->files().isEmpty());
    ObjectStoreError error;
    EXPECT_TRUE(other->saveToArchive(&error)) << text(error.description());
    moved = nullptr;
}
