// What the print windows read of records kept in the real stores: the
// communication and project records are saved, the stores opened again as
// at the next start, and the records read back into card contents.

#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCardContent.h"
#include "WABComPrintController.h"
#include "WABProjectCardContent.h"
#include "WABProjectPrintController.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreFax.h"
#include "WCMKCoreSms.h"

#include "platform/objectstore/FetchRequest.h"

#include <algorithm>
#include <memory>

namespace {

class RecordPrintStoreRecords : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        contacts->contacts.insert(QStringLiteral("A:ABPerson"), {QStringLiteral("Ann Lee"), {}, {}});
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("projects-meta")));
    }
    void TearDown() override
    {
        WABProject::spotlightQueue().waitUntilIdle();
        projects.reset();
        ComFixture::TearDown();
    }

    // The record of that unique id, read from the store as it is now.
    template<class T>
    T *stored(const QString &entity, const QString &uniqueId)
    {
        const auto found = context()->executeFetchRequest(platform::FetchRequest(
            entity, platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId})));
        return found.isEmpty() ? nullptr : qobject_cast<T *>(found.first());
    }
    platform::ManagedObject *emailPerson(const QString &address)
    {
        platform::ManagedObject *row = context()->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
        if (!address.isEmpty())
            row->setValueForKey(address, QStringLiteral("address"));
        return row;
    }

    WABProjectLocalModel &openProjects()
    {
        projects.reset();
        projects = std::make_unique<WABProjectLocalModel>(dir.filePath(QStringLiteral("Projects.coredata")));
        EXPECT_TRUE(projects->open());
        return *projects;
    }
    WABProjectManagedObjectContext *projectContext() const { return projects->projectManager()->managedObjectContext(); }
    template<class T>
    T *insertProjectObject(const QString &entity)
    {
        auto *object = projectContext()->insertNewObject<T>(entity);
        projectContext()->assignObjectToPersistentStore(object, projects->projectManager()->primaryStore());
        return object;
    }
    // A resource of a step naming a record by unique id (a file by path).
    void addResource(WABProjectStep *step, const QString &entity, const QString &id)
    {
        auto *resource = insertProjectObject<platform::ManagedObject>(entity);
        resource->setValueForKey(id, entity == QLatin1String("File") ? QStringLiteral("path") : QStringLiteral("uniqueId"));
        resource->setObjectForKey(step, QStringLiteral("step"));
    }

    std::unique_ptr<WABProjectLocalModel> projects;
};

QStringList sortedCopy(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST_F(RecordPrintStoreRecords, CommunicationsReadBackFromTheStoreGiveTheirCards)
{
    const QDateTime when(QDate(2026, 3, 2), QTime(9, 30));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setUniqueId(QStringLiteral("call-1"));
    call->setDirection(1);
    call->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    call->setValueForKey(when, QStringLiteral("date"));
    call->setValueForKey(QStringLiteral("Call back on Monday"), QStringLiteral("comment"));
    call->setValueForProperty(3725, kWCMKCallDurationProperty);
    call->setValueForProperty(QStringLiteral("+33 1 23 45 67 89"), kWCMKCallPhoneNumberProperty);
    call->setSender(person(QStringLiteral("A:ABPerson")));
    call->setCategoryIds({QStringLiteral("cat-b"), QStringLiteral("cat-a")});
    call->setPrimaryCategoryId(QStringLiteral("cat-b"));

    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setUniqueId(QStringLiteral("mail-1"));
    email->setValueForKey(QStringLiteral("Contract"), QStringLiteral("subject"));
    email->setSender(emailPerson(QStringLiteral("ann@example.org")));
    // One recipient has no address: it is skipped, the others are printed.
    email->setObjects({emailPerson(QStringLiteral("bob@example.org")), emailPerson(QString()),
                       emailPerson(QStringLiteral("cy@example.org"))},
                      QStringLiteral("recipients"));

    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    sms->setUniqueId(QStringLiteral("sms-1"));
    sms->setValueForProperty(QStringLiteral("See you at noon"), kWCMKSmsContentProperty);

    auto *fax = insert<WCMKCoreFax>(QStringLiteral("Fax"));
    fax->setUniqueId(QStringLiteral("fax-1"));
    fax->setValueForProperty(QStringLiteral("Signed offer"), kWCMKDocumentTitleProperty);
    ASSERT_TRUE(context()->save());

    startManager();
    const auto *storedCall = stored<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("call-1"));
    const auto *storedEmail = stored<WCMKCoreEmail>(QStringLiteral("Email"), QStringLiteral("mail-1"));
    const auto *storedSms = stored<WCMKCoreSms>(QStringLiteral("Sms"), QStringLiteral("sms-1"));
    const auto *storedFax = stored<WCMKCoreFax>(QStringLiteral("Fax"), QStringLiteral("fax-1"));
    ASSERT_TRUE(storedCall && storedEmail && storedSms && storedFax);

    const WABComCardRecord callCard = WABComCardRecordFromCoreRecord(*storedCall);
    EXPECT_EQ(callCard.kind, WABComKind::Call);
    EXPECT_EQ(callCard.subject, QStringLiteral("Quarterly figures"));
    EXPECT_EQ(callCard.date, when);
    EXPECT_EQ(callCard.comment, QStringLiteral("Call back on Monday"));
    EXPECT_EQ(callCard.values.value(kWCMKDirectionProperty).toInt(), 1);
    EXPECT_EQ(callCard.relatedPeopleUniqueIds, QStringList{QStringLiteral("A:ABPerson")});
    EXPECT_EQ(callCard.categoryIds, (QStringList{QStringLiteral("cat-a"), QStringLiteral("cat-b")}));
    EXPECT_EQ(callCard.primaryCategoryId, QStringLiteral("cat-b"));
    EXPECT_FALSE(callCard.recipientAddresses.has_value()) << "only e-mails list addresses";
    const WABComCardContent callContent =
        WABComCardContentForRecord(callCard, {kWCMKCallDurationProperty, kWCMKCallPhoneNumberProperty});
    QStringList callTexts;
    for (const WABCardRow &row : callContent.rows)
        callTexts << row.text;
    EXPECT_TRUE(callTexts.contains(QStringLiteral("01:02"))) << callTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(callTexts.contains(QStringLiteral("+33 1 23 45 67 89")));

    const WABComCardRecord emailCard = WABComCardRecordFromCoreRecord(*storedEmail);
    EXPECT_EQ(emailCard.kind, WABComKind::Email);
    EXPECT_EQ(emailCard.senderAddress, QStringLiteral("ann@example.org"));
    ASSERT_TRUE(emailCard.recipientAddresses.has_value());
    EXPECT_EQ(sortedCopy(*emailCard.recipientAddresses),
              (QStringList{QString(), QStringLiteral("bob@example.org"), QStringLiteral("cy@example.org")}));
    const WABComCardContent emailContent = WABComCardContentForRecord(emailCard, {kWCMKEmailRecipientsProperty});
    ASSERT_EQ(emailContent.rows.size(), 1);
    EXPECT_TRUE(emailContent.rows.first().text.contains(QStringLiteral("bob@example.org")));
    EXPECT_TRUE(emailContent.rows.first().text.contains(QStringLiteral("cy@example.org")));

    // Each kind keeps the values of its own keys; a fax is not a document.
    const WABComCardRecord smsCard = WABComCardRecordFromCoreRecord(*storedSms);
    EXPECT_EQ(smsCard.kind, WABComKind::Sms);
    EXPECT_EQ(smsCard.values.value(kWCMKSmsContentProperty).toString(), QStringLiteral("See you at noon"));
    EXPECT_FALSE(smsCard.values.contains(kWCMKCallDurationProperty));
    const WABComCardRecord faxCard = WABComCardRecordFromCoreRecord(*storedFax);
    EXPECT_EQ(faxCard.kind, WABComKind::Fax);
    EXPECT_FALSE(faxCard.values.contains(kWCMKDocumentTitleProperty)) << "a fax card reads the fax keys";
}

TEST_F(RecordPrintStoreRecords, AProjectReadBackFromTheStoreFindsItsCommunicationsInTheirStore)
{
    // A communication in its own store, which the project names.
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setUniqueId(QStringLiteral("call-9"));
    call->setValueForKey(QStringLiteral("Kick-off call"), QStringLiteral("subject"));
    ASSERT_TRUE(context()->save());

    openProjects();
    auto *project = insertProjectObject<WABProject>(QStringLiteral("Project"));
    project->setSummary(QStringLiteral("House"));
    project->setLocation(QStringLiteral("Lyon"));
    project->setPriority(3);
    project->setNote(QStringLiteral("Keep the old door."));
    project->setCategoryIds({QStringLiteral("cat-2"), QStringLiteral("cat-1")});
    WABProjectProcess *process = project->process();
    ASSERT_NE(process, nullptr);
    process->setName(QStringLiteral("Build"));
    process->setDomain(QStringLiteral("Works"));
    process->setIsDefaultProcess(false);
    QList<WABProjectStep *> steps;
    for (const char *summary : {"Walls", "Roof"}) {
        WABProjectStep *last = process->lastStep();
        auto *step = insertProjectObject<WABProjectStep>(QStringLiteral("Step"));
        step->setSummary(QString::fromLatin1(summary));
        process->addStepsObject(step);
        step->setPrevious(last);
        steps << step;
    }
    addResource(steps[0], QStringLiteral("Contact"), QStringLiteral("A:ABPerson"));
    addResource(steps[0], QStringLiteral("Contact"), QStringLiteral("gone:ABPerson"));
    addResource(steps[0], QStringLiteral("Task"), QStringLiteral("task-1"));
    addResource(steps[0], QStringLiteral("Communication"), QStringLiteral("call-9"));
    addResource(steps[0], QStringLiteral("Communication"), QStringLiteral("call-gone"));
    addResource(steps[1], QStringLiteral("File"), QStringLiteral("/home/ann/plan.pdf"));
    auto *field = insertProjectObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    field->setLabel(QStringLiteral("Budget"));
    field->setValue(QStringLiteral("12000"));
    project->addCustomField(field);
    ASSERT_TRUE(projects->saveDataSource());
    const QString id = project->uniqueId();

    openProjects();
    const auto found = projectContext()->executeFetchRequest(platform::FetchRequest(
        QStringLiteral("Project"), platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {id})));
    ASSERT_EQ(found.size(), 1);
    const auto *storedProject = qobject_cast<WABProject *>(found.first());

    // Contacts and tasks through stand-ins; communications through their store.
    WABProjectResourceResolver resolver = WABProjectResourceResolver::defaults();
    resolver.contactName = [](const QString &uid) -> std::optional<QString> {
        return uid == QLatin1String("A:ABPerson") ? std::optional<QString>(QStringLiteral("Ann Lee")) : std::nullopt;
    };
    resolver.taskSummary = [](const QString &uid) -> std::optional<QString> {
        return uid == QLatin1String("task-1") ? std::optional<QString>(QStringLiteral("Order bricks")) : std::nullopt;
    };
    const WABProjectCardRecord card = WABProjectCardRecordFromProject(*storedProject, resolver);

    EXPECT_EQ(card.summary, QStringLiteral("House"));
    EXPECT_EQ(card.location, QStringLiteral("Lyon"));
    EXPECT_EQ(card.priorityStars, 3);
    EXPECT_EQ(card.note, QStringLiteral("Keep the old door."));
    EXPECT_EQ(card.categoryIds, (QStringList{QStringLiteral("cat-1"), QStringLiteral("cat-2")}));
    EXPECT_TRUE(card.hasProcess);
    EXPECT_EQ(card.processName, QStringLiteral("Build"));
    EXPECT_EQ(card.domain, QStringLiteral("Works"));
    ASSERT_EQ(card.steps.size(), 2);
    EXPECT_EQ(card.steps[0].summary, QStringLiteral("Walls"));
    EXPECT_EQ(card.steps[1].summary, QStringLiteral("Roof"));
    const WABProjectResources &walls = card.steps[0].resources;
    ASSERT_EQ(walls.contacts.size(), 2);
    QList<std::optional<QString>> names{walls.contacts[0].name, walls.contacts[1].name};
    EXPECT_TRUE(names.contains(std::optional<QString>(QStringLiteral("Ann Lee"))));
    EXPECT_TRUE(names.contains(std::nullopt)) << "a contact no longer in the address book finds nothing";
    EXPECT_EQ(walls.tasks, (QList<std::optional<QString>>{QStringLiteral("Order bricks")}));
    ASSERT_EQ(walls.communications.size(), 2);
    // A communication reads as its store lists it: a call by its summary,
    // subject first.
    const QString shown = call->summary();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("Kick-off call\n"))) << shown.toStdString();
    EXPECT_TRUE(walls.communications.contains(std::optional<QString>(shown)));
    EXPECT_TRUE(walls.communications.contains(std::nullopt));
    EXPECT_EQ(card.steps[1].resources.filePaths, QStringList{QStringLiteral("/home/ann/plan.pdf")});
    EXPECT_EQ(card.customFields, (QList<QPair<QString, QString>>{{QStringLiteral("Budget"), QStringLiteral("12000")}}));
    // The project's own resources gather those of its steps.
    EXPECT_EQ(card.resources.filePaths, QStringList{QStringLiteral("/home/ann/plan.pdf")});

    // The texts a card prints: a record that is gone adds nothing.
    EXPECT_EQ(WABProjectEntriesText(walls.communications, QStringLiteral("No Communication")), shown);
    EXPECT_EQ(WABProjectProcessText(card), QStringLiteral("Build (Works) - 2 steps"));
}
