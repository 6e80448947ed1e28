#include "ProjectFixture.h"

#include "WABProjectCustomField.h"
#include "WABProjectForms.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"

#include "platform/foundation/PropertyList.h"
#include "platform/testmain/LogCapture.h"

#include <QFile>

using namespace platform;

namespace {

const QString kProjectId = QStringLiteral("0F0F0F0F-1111-2222-3333-444444444444");

QDateTime utc(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

// A fake of the records the export looks up: "ann" is in the address book,
// "gone" is not; the task "T-1", the event "E-1" and the communication
// "SMS-1" exist, and the task "T-blank" exists without an iCalendar text.
WABProjectRecordLookup fakeLookup()
{
    WABProjectRecordLookup lookup;
    lookup.contactVCard = [](const QString &id) {
        return id == QLatin1String("ann") ? QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nEND:VCARD\n")
                                          : QString();
    };
    lookup.taskICalendar = [](const QString &id) -> std::optional<QString> {
        if (id == QLatin1String("T-1"))
            return QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:T-1\nEND:VTODO\nEND:VCALENDAR\n");
        if (id == QLatin1String("T-blank"))
            return QString();
        return std::nullopt;
    };
    lookup.eventICalendar = [](const QString &id) -> std::optional<QString> {
        if (id == QLatin1String("E-1"))
            return QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:E-1\nEND:VEVENT\nEND:VCALENDAR\n");
        return std::nullopt;
    };
    lookup.communications = [](const QStringList &ids) -> std::optional<QList<QVariantMap>> {
        QList<QVariantMap> found;
        if (ids.contains(QStringLiteral("SMS-1")))
            found.append({ { QStringLiteral("uniqueId"), QStringLiteral("SMS-1") },
                { QStringLiteral("text"), QStringLiteral("On my way") } });
        return found;
    };
    return lookup;
}

} // namespace

class ProjectFormsTest : public ProjectFixture
{
protected:
    // A project with a process of three steps and resources of every kind.
    WABProject *fixtureProject()
    {
        WABProject *project = newProject(QStringLiteral("Spring launch"));
        project->beginTransaction();
        project->setUniqueId(kProjectId);
        project->setObjective(QStringLiteral("Ship it"));
        project->setLocation(QStringLiteral("Lyon"));
        project->setPriority(3);
        project->setStatus(8);
        project->setPercentComplete(25);
        project->setDtstart(utc(2026, 3, 1));
        project->setDtend(utc(2026, 6, 30));
        WABProjectProcess *process = project->process();
        process->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-000000000001"));
        process->setIsDefaultProcess(false);
        process->setName(QStringLiteral("Launch"));
        process->setDomain(QStringLiteral("Marketing"));
        process->setTextualDescription(QString());
        process->entireProcessStep()->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-000000000010"));
        const char *names[] = { "Plan", "Build", "Ship" };
        for (int i = 0; i < 3; ++i) {
            WABProjectStep *step = addStep(project, QString::fromLatin1(names[i]));
            step->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-00000000002%1").arg(i));
            step->setPercent(30 + 5 * i);
            step->setStatus(i == 0 ? 2 : 1);
            step->setDtend(utc(2026, 4 + i, 15));
        }
        WABProjectStep *plan = process->orderedSteps().at(0);
        WABProjectStep *whole = process->entireProcessStep();
        auto *role = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
        role->setSummary(QStringLiteral("Sponsor"));
        role->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-000000000100"));

        // Contacts: "ann" (found, with a role) and "gone" (no longer in the address book).
        for (const char *id : { "ann", "gone" }) {
            auto *contact = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
            contact->setUniqueId(QString::fromLatin1(id));
            contact->setObjectForKey(whole, QStringLiteral("step"));
            if (QLatin1String(id) == QLatin1String("ann"))
                contact->setRole(role);
        }
        auto plainResource = [&](const QString &entity, const QString &id, WABProjectStep *step) {
            auto *resource = context()->insertNewObject<WABProjectResource>(entity);
            resource->setUniqueId(id);
            resource->setObjectForKey(step, QStringLiteral("step"));
        };
        plainResource(QStringLiteral("Task"), QStringLiteral("T-1"), plan);
        plainResource(QStringLiteral("Task"), QStringLiteral("T-gone"), plan);
        plainResource(QStringLiteral("Event"), QStringLiteral("E-1"), plan);
        plainResource(QStringLiteral("Document"), QStringLiteral("SCAN-1"), plan);
        plainResource(QStringLiteral("Notes"), QStringLiteral("NOTE-1"), whole);
        auto *sms = context()->insertNewObject<WABProjectCommunication>(QStringLiteral("Communication"));
        sms->setUniqueId(QStringLiteral("SMS-1"));
        sms->setType(96);
        sms->setObjectForKey(plan, QStringLiteral("step"));
        auto *call = context()->insertNewObject<WABProjectCommunication>(QStringLiteral("Communication"));
        call->setUniqueId(QStringLiteral("CALL-gone"));
        call->setType(80);
        call->setObjectForKey(plan, QStringLiteral("step"));
        plan->addAsResource(QStringLiteral("/home/ann/plan.odt"));

        auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
        field->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-000000001000"));
        field->setLabel(QStringLiteral("Budget"));
        field->setValue(QStringLiteral("1200"));
        project->addCustomField(field);
        project->endTransaction();
        project->setDtstamp(utc(2026, 3, 2));
        return project;
    }
};

TEST_F(ProjectFormsTest, TheDictionaryFormSurvivesSaveAndReopen)
{
    const QVariantMap before = fixtureProject()->dictionaryRepresentation();
    save();
    reopen();
    WABProject *project = manager->findProjectWithUniqueId(kProjectId);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->dictionaryRepresentation(), before);
    // Every resource kind is there, as lists.
    const QVariantMap plan = WABProjectForms::steps(before).first().toMap();
    for (const char *key : { "tasks", "events", "documents", "files", "communications" })
        EXPECT_EQ(plan.value(QString::fromLatin1(key)).metaType(), QMetaType::fromType<QVariantList>())
            << key;
    EXPECT_EQ(WABProjectForms::stepSummary(plan), QStringLiteral("Plan (30 %)"));
    EXPECT_EQ(WABProjectForms::entireProcessStep(before).value(QStringLiteral("notes")).toList().size(), 1);
}

// A process form answers for its steps in chain order, as the process does;
// a process without ordinary steps has no first or last one.
TEST_F(ProjectFormsTest, AProcessFormAnswersForItsStepsInChainOrder)
{
    WABProject *project = fixtureProject();
    const QVariantMap process = project->dictionaryRepresentation().value(QStringLiteral("process")).toMap();
    QStringList chain;
    for (const QVariant &step : WABProjectForms::orderedSteps(process))
        chain.append(WABProjectForms::stepSummary(step.toMap()));
    EXPECT_EQ(chain, QStringList({ QStringLiteral("Plan (30 %)"), QStringLiteral("Build (35 %)"),
                         QStringLiteral("Ship (40 %)") }));
    EXPECT_EQ(WABProjectForms::firstStep(process).value(QStringLiteral("uniqueId")),
        project->process()->firstStep()->uniqueId());
    EXPECT_EQ(WABProjectForms::lastStep(process).value(QStringLiteral("summary")), QStringLiteral("Ship"));

    QVariantMap bare = process;
    bare.remove(QStringLiteral("steps"));
    EXPECT_TRUE(WABProjectForms::firstStep(bare).isEmpty());
    EXPECT_TRUE(WABProjectForms::lastStep(bare).isEmpty());
    EXPECT_TRUE(WABProjectForms::steps(QVariantMap()).isEmpty());
}

TEST_F(ProjectFormsTest, CopyAndPasteThroughThePropertyListKeepsEveryResource)
{
    WABProject *original = fixtureProject();
    save();
    const QVariantMap form = original->dictionaryRepresentation();
    QString error;
    const QByteArray clipboard = PropertyList::write(form, PlistFormat::Binary, &error);
    ASSERT_FALSE(clipboard.isEmpty()) << text(error);

    // Pasted into a scratch store, then written back over the original.
    auto scratch = WABProjectManager::create();
    auto *pasted = scratch->managedObjectContext()->insertNewObject<WABProject>(QStringLiteral("Project"));
    QString problem;
    ASSERT_TRUE(pasted->loadFromDictionaryRepresentation(
        PropertyList::read(clipboard).toMap(), scratch->primaryStore(), &problem))
        << text(problem);
    ObjectStoreError saveError;
    ASSERT_TRUE(scratch->saveToArchive(&saveError)) << text(saveError.description());
    QVariantMap pastedForm = pasted->dictionaryRepresentation();
    pastedForm.remove(QStringLiteral("dtstamp"));
    QVariantMap expected = form;
    expected.remove(QStringLiteral("dtstamp"));
    EXPECT_EQ(pastedForm, expected);
    // A step without a percentage stays without one: a paste never shows
    // "(0 %)" after the name of a step that had none.
    EXPECT_FALSE(WABProjectForms::entireProcessStep(pastedForm).contains(QStringLiteral("percent")));
    EXPECT_FALSE(pasted->entireProcessStep()->hasPercent());

    ASSERT_TRUE(original->loadFromDictionaryRepresentation(pastedForm, manager->primaryStore(), &problem))
        << text(problem);
    save();
    QVariantMap written = original->dictionaryRepresentation();
    written.remove(QStringLiteral("dtstamp"));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(original->tasks().size(), 2);
    EXPECT_EQ(original->communications().size(), 2);
    EXPECT_EQ(context()->executeFetchRequest(FetchRequest(QStringLiteral("Task"))).size(), 2)
        << "old resources are gone";
}

TEST_F(ProjectFormsTest, TheXmlExportCarriesTheAttachedRecordsThatStillExist)
{
    WABProjectRecordLookup::setShared(fakeLookup());
    WABProject *project = fixtureProject();
    auto *blank = context()->insertNewObject<WABProjectResource>(QStringLiteral("Task"));
    blank->setUniqueId(QStringLiteral("T-blank"));
    blank->setObjectForKey(project->steps().first(), QStringLiteral("step"));
    save();
    QString error;
    LogCapture log;
    const QByteArray exported = WABProject::xmlExportData({ project }, &error);
    ASSERT_FALSE(exported.isEmpty()) << text(error);
    // A task found without an iCalendar text is logged; one gone from its
    // store is left out quietly.
    EXPECT_TRUE(log.contains(QStringLiteral("Can't get ics representation for task:T-blank")))
        << text(LogCapture::lines().join(QLatin1Char('\n')));
    EXPECT_FALSE(log.contains(QStringLiteral("T-gone"))) << text(LogCapture::lines().join(QLatin1Char('\n')));
    // Set PELMORA_WRITE_EXPECTED to a path to write the export there when
    // the expected file has to change.
    if (qEnvironmentVariableIsSet("PELMORA_WRITE_EXPECTED")) {
        QFile out(qEnvironmentVariable("PELMORA_WRITE_EXPECTED"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(exported);
    }
    QFile expected(QStringLiteral(":/projecttests/ProjectExport.plist"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(exported), QString::fromUtf8(expected.readAll()));

    const QVariantMap form = PropertyList::read(exported).toMap();
    EXPECT_EQ(form.value(QStringLiteral("xmlRepresentationVersion")).toDouble(), 1.0);
    EXPECT_FALSE(form.contains(QStringLiteral("boxIndex")));
    EXPECT_FALSE(form.contains(QStringLiteral("primaryCategoryId")));
    // Records gone from their stores are left out; scanned documents and
    // notes are always empty lists.
    const QVariantMap whole = WABProjectForms::entireProcessStep(form);
    const QVariantList contacts = whole.value(QStringLiteral("contacts")).toList();
    ASSERT_EQ(contacts.size(), 1) << "a contact gone from the address book is left out";
    EXPECT_TRUE(contacts.first().toMap().value(QStringLiteral("vCard")).toString().contains(QStringLiteral("FN:Ann")));
    EXPECT_EQ(contacts.first().toMap().value(QStringLiteral("role")).toString(), QStringLiteral("Sponsor"));
    EXPECT_TRUE(whole.value(QStringLiteral("roles")).toMap().contains(QStringLiteral("Sponsor")));
    EXPECT_TRUE(whole.contains(QStringLiteral("notes")));
    EXPECT_TRUE(whole.value(QStringLiteral("notes")).toList().isEmpty());
    const QVariantMap plan = WABProjectForms::steps(form).first().toMap();
    EXPECT_TRUE(plan.contains(QStringLiteral("documents")));
    EXPECT_TRUE(plan.value(QStringLiteral("documents")).toList().isEmpty());
    EXPECT_EQ(plan.value(QStringLiteral("tasks")).toList().size(), 1) << "a task gone is left out";
    EXPECT_EQ(plan.value(QStringLiteral("events")).toList().size(), 1);
    const QVariantList communications = plan.value(QStringLiteral("communications")).toList();
    ASSERT_EQ(communications.size(), 1) << "a communication gone is left out";
    EXPECT_EQ(communications.first().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("On my way"));
    EXPECT_EQ(plan.value(QStringLiteral("files")).toList(), QVariantList { QStringLiteral("/home/ann/plan.odt") });

    // Several projects export as a list.
    const QVariant two = PropertyList::read(WABProject::xmlExportData({ project, newProject() }));
    EXPECT_EQ(two.toList().size(), 2);

    // Without a communication store that can be asked, the key is left out;
    // a store that finds none of them gives an empty list. A step without
    // resources still lists every other key, empty.
    WABProjectRecordLookup noStore = fakeLookup();
    noStore.communications = [](const QStringList &) { return std::optional<QList<QVariantMap>>(); };
    WABProjectRecordLookup::setShared(noStore);
    const QVariantMap bare = PropertyList::read(WABProject::xmlExportData({ project })).toMap();
    EXPECT_FALSE(WABProjectForms::steps(bare).first().toMap().contains(QStringLiteral("communications")));
    WABProjectRecordLookup noneFound = fakeLookup();
    noneFound.communications = [](const QStringList &) { return std::optional(QList<QVariantMap>()); };
    WABProjectRecordLookup::setShared(noneFound);
    const QVariantMap lost = PropertyList::read(WABProject::xmlExportData({ project })).toMap();
    const QVariantMap lostPlan = WABProjectForms::steps(lost).first().toMap();
    EXPECT_TRUE(lostPlan.contains(QStringLiteral("communications")));
    EXPECT_TRUE(lostPlan.value(QStringLiteral("communications")).toList().isEmpty());
    const QVariantMap build = WABProjectForms::steps(bare).at(1).toMap();
    for (const char *key : { "contacts", "events", "documents", "files", "notes", "tasks" }) {
        EXPECT_TRUE(build.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(build.value(QLatin1String(key)).toList().isEmpty()) << key;
    }
}

TEST_F(ProjectFormsTest, PastedFormsAreCheckedBeforeAnythingChanges)
{
    WABProject *project = fixtureProject();
    save();
    const QVariantMap good = project->dictionaryRepresentation();
    WABProject *target = newProject(QStringLiteral("Target"));
    const QString targetId = target->uniqueId();

    auto withStep = [&](const QString &key, const QVariant &value) {
        QVariantMap form = good;
        QVariantMap process = form.value(QStringLiteral("process")).toMap();
        QVariantList steps = process.value(QStringLiteral("steps")).toList();
        QVariantMap step = steps.first().toMap();
        step.insert(key, value);
        steps[0] = step;
        process.insert(QStringLiteral("steps"), steps);
        form.insert(QStringLiteral("process"), process);
        return form;
    };
    struct Case
    {
        const char *what;
        QVariantMap form;
    };
    QVariantMap hostile = good;
    hostile.insert(QStringLiteral("uniqueId"), QStringLiteral("../x"));
    QVariantMap badPicture = good;
    badPicture.insert(QStringLiteral("image"), QByteArray("not a picture"));
    QVariantMap wrongType = good;
    wrongType.insert(QStringLiteral("summary"), QVariantList { 1, 2 });
    const Case cases[] = {
        { "hostile project id", hostile },
        { "hostile step id", withStep(QStringLiteral("uniqueId"), QStringLiteral("../../etc/passwd")) },
        { "picture that is not one", badPicture },
        { "list where a text belongs", wrongType },
        { "communication without a communication type",
            withStep(QStringLiteral("communications"),
                QVariantList { QVariantMap {
                    { QStringLiteral("uniqueId"), QStringLiteral("c") }, { QStringLiteral("type"), 2 } } }) },
    };
    for (const Case &c : cases) {
        QString problem;
        EXPECT_FALSE(target->loadFromDictionaryRepresentation(c.form, manager->primaryStore(), &problem))
            << c.what;
        EXPECT_FALSE(problem.isEmpty()) << c.what;
        EXPECT_EQ(target->uniqueId(), targetId) << c.what;
        EXPECT_EQ(target->summary(), QStringLiteral("Target")) << c.what;
    }
    // Keys outside the schema are never read.
    QVariantMap extra = withStep(QStringLiteral("communications"),
        QVariantList { QVariantMap { { QStringLiteral("uniqueId"), QStringLiteral("c") },
            { QStringLiteral("type"), 66 }, { QStringLiteral("step"), QStringLiteral("x") } } });
    extra.insert(QStringLiteral("boxIndex"), -1);
    EXPECT_TRUE(target->loadFromDictionaryRepresentation(extra, manager->primaryStore()));
    EXPECT_EQ(target->boxIndex(), 0);
}

TEST_F(ProjectFormsTest, LoadingComputesTheAutomaticPercentage)
{
    QVariantMap form = fixtureProject()->dictionaryRepresentation();
    form.insert(QStringLiteral("automaticPercentComplete"), true);
    // Steps of 30 (completed), 35 (in process) and 40 (completed): 70.
    QVariantMap process = form.value(QStringLiteral("process")).toMap();
    QVariantList steps = process.value(QStringLiteral("steps")).toList();
    QVariantMap ship = steps.last().toMap();
    ship.insert(QStringLiteral("status"), 2);
    steps.last() = ship;
    process.insert(QStringLiteral("steps"), steps);
    form.insert(QStringLiteral("process"), process);
    WABProject *target = newProject();
    const QDateTime beforeLoading = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(target->loadFromDictionaryRepresentation(form, manager->primaryStore()));
    EXPECT_EQ(target->percentComplete(), 70.0);
    // Loading opens no transaction: its changes stamp the time of loading
    // over the form's own modification date.
    EXPECT_GE(target->dtstamp(), beforeLoading);
}

// A step form names the roles of its contacts: a role the store already has
// under that name is reused, another one is made in the store.
TEST_F(ProjectFormsTest, LoadingAStepMatchesItsRolesByName)
{
    auto *sponsor = context()->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole"));
    sponsor->setSummary(QStringLiteral("Sponsor"));
    sponsor->setUniqueId(QStringLiteral("0F0F0F0F-1111-2222-3333-000000000100"));
    WABProjectStep *step = addStep(newProject(), QStringLiteral("Review"));
    save();

    const QVariantMap form {
        { QStringLiteral("uniqueId"), QStringLiteral("0F0F0F0F-1111-2222-3333-000000000020") },
        { QStringLiteral("summary"), QStringLiteral("Review") },
        { QStringLiteral("contacts"),
            QVariantList {
                QVariantMap { { QStringLiteral("uniqueId"), QStringLiteral("ann") },
                    { QStringLiteral("role"), QStringLiteral("Sponsor") } },
                QVariantMap { { QStringLiteral("uniqueId"), QStringLiteral("bob") },
                    { QStringLiteral("role"), QStringLiteral("Reviewer") } },
                QVariantMap { { QStringLiteral("uniqueId"), QStringLiteral("cy") } } } },
        { QStringLiteral("roles"),
            QVariantMap {
                { QStringLiteral("Sponsor"),
                    QVariantMap { { QStringLiteral("summary"), QStringLiteral("Sponsor") },
                        { QStringLiteral("uniqueId"), QStringLiteral("0F0F0F0F-1111-2222-3333-000000000999") } } },
                { QStringLiteral("Reviewer"),
                    QVariantMap { { QStringLiteral("summary"), QStringLiteral("Reviewer") },
                        { QStringLiteral("uniqueId"), QStringLiteral("0F0F0F0F-1111-2222-3333-000000000101") } } } } },
    };
    ASSERT_TRUE(WABProjectForms::problemWithStepForm(form).isEmpty()) << text(WABProjectForms::problemWithStepForm(form));
    step->loadFromDictionaryRepresentation(form, manager->primaryStore());
    save();

    QHash<QString, WABProjectPersonRole *> roleOf;
    for (ManagedObject *object : step->resourcesForKey(QStringLiteral("contacts"))) {
        auto *contact = qobject_cast<WABProjectPerson *>(object);
        roleOf.insert(contact->uniqueId(), contact->role());
    }
    ASSERT_EQ(roleOf.size(), 3);
    EXPECT_EQ(roleOf.value(QStringLiteral("ann")), sponsor) << "the stored role of that name";
    ASSERT_TRUE(roleOf.value(QStringLiteral("bob")));
    EXPECT_EQ(roleOf.value(QStringLiteral("bob"))->uniqueId(), QStringLiteral("0F0F0F0F-1111-2222-3333-000000000101"));
    EXPECT_EQ(roleOf.value(QStringLiteral("bob"))->persistentStore(), manager->primaryStore());
    EXPECT_EQ(roleOf.value(QStringLiteral("cy")), nullptr);
    const auto named = [&](const QString &summary) {
        return context()->countForFetchRequest(FetchRequest(QStringLiteral("ContactRole"),
            Predicate::predicateWithFormat(QStringLiteral("summary == %@"), { summary })));
    };
    EXPECT_EQ(named(QStringLiteral("Sponsor")), 1);
    EXPECT_EQ(named(QStringLiteral("Reviewer")), 1);
    // The step gives back what it was loaded from; a role without a
    // description carries none.
    const QVariantMap again = step->dictionaryRepresentation();
    EXPECT_EQ(again.value(QStringLiteral("contacts")), form.value(QStringLiteral("contacts")));
    EXPECT_FALSE(again.value(QStringLiteral("roles")).toMap().value(QStringLiteral("Reviewer")).toMap().contains(
        QStringLiteral("textualDescription")));
}

TEST_F(ProjectFormsTest, APasteBesideTheOriginalIsANewProjectWithEveryResource)
{
    WABProject *original = fixtureProject();
    save();
    const QVariant clipboard
        = PropertyList::read(PropertyList::write(original->dictionaryRepresentation(), PlistFormat::Binary));
    QString problem;
    WABProject *pasted
        = WABProject::projectFromPastedForm(clipboard.toMap(), context(), manager->primaryStore(), &problem);
    ASSERT_TRUE(pasted) << text(problem);
    save();
    EXPECT_NE(pasted->uniqueId(), original->uniqueId());
    EXPECT_NE(pasted->steps().first()->uniqueId(), original->steps().first()->uniqueId());
    EXPECT_EQ(manager->findProjectWithUniqueId(original->uniqueId()), original);
    for (const char *key : { "contacts", "tasks", "events", "communications", "documents", "notes", "files" })
        EXPECT_EQ(pasted->resourcesForKey(QString::fromLatin1(key)).size(),
            original->resourcesForKey(QString::fromLatin1(key)).size())
            << key;

    // Into a store that does not hold it, the ids are kept.
    auto other = WABProjectManager::create();
    WABProject *moved = WABProject::projectFromPastedForm(
        clipboard.toMap(), other->managedObjectContext(), other->primaryStore());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->uniqueId(), original->uniqueId());
    // A hostile form makes nothing.
    QVariantMap hostile = clipboard.toMap();
    hostile.insert(QStringLiteral("uniqueId"), QStringLiteral("../x"));
    EXPECT_EQ(
        WABProject::projectFromPastedForm(hostile, context(), manager->primaryStore(), &problem), nullptr);
}
