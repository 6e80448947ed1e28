#include "ComFixture.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreSms.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKCorePerson.h"
#include "WCMKEmailManager.h"
#include "WCMKKindArtwork.h"
#include "WEMKMailAppWrapper.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/testmain/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

using platform::ManagedObject;

namespace {

// An e-mail manager over an empty mail store, with contacts that share an
// address and one that owns it alone.
class EmailPersonLookup : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        contacts->contacts.insert(
            QStringLiteral("ANN"), { QStringLiteral("Ann"), { QStringLiteral("Ann@Example.org") }, {} });
        contacts->contacts.insert(
            QStringLiteral("BOB"), { QStringLiteral("Bob"), { QStringLiteral("team@example.org") }, {} });
        contacts->contacts.insert(QStringLiteral("CY"),
            { QStringLiteral("Cy"), { QStringLiteral("TEAM@example.org"), QStringLiteral("cy@example.org") },
                {} });
        const QString root = dir.filePath(QStringLiteral("Maildir"));
        ASSERT_TRUE(QDir().mkpath(root));
        WCMKEmailManager::setSharedInstance(std::make_unique<WCMKEmailManager>(
            std::make_unique<WEMKMailAppWrapper>(platform::MailStore({ root })),
            dir.filePath(QStringLiteral("prefs.plist"))));
    }
    void TearDown() override
    {
        WCMKEmailManager::setSharedInstance(nullptr);
        ComFixture::TearDown();
    }
    WCMKEmailManager *manager() { return WCMKEmailManager::sharedInstance(); }
    static QStringList ids(const QSet<ManagedObject *> &rows)
    {
        QStringList list;
        for (ManagedObject *row : rows)
            list << row->valueForKey(QStringLiteral("uniqueId")).toString();
        list.sort();
        return list;
    }
    // The unique ids of the "Person" rows: in the shared context, or saved in the store.
    QStringList personIds() { return ids(rowsOf(context())); }
    QStringList storedPersonIds()
    {
        platform::ManagedObjectContext reader(
            WCMKRecordManager::sharedInstance()->persistentStoreCoordinator());
        return ids(rowsOf(&reader));
    }
    static QSet<ManagedObject *> rowsOf(platform::ManagedObjectContext *context)
    {
        const QList<ManagedObject *> rows = WCMKStore::fetch(context, QStringLiteral("Person"));
        return QSet<ManagedObject *>(rows.cbegin(), rows.cend());
    }
};

TEST_F(EmailPersonLookup, SingleAddressMakesMissingRowsOnceAndSavesThemLater)
{
    // Steps run in order on one store: each shows the answer, the "Person"
    // rows of the context afterwards and whether a save is pending.
    struct Step
    {
        const char *address;
        bool create;
        QStringList answer;
        QStringList rowsAfter;
        bool savePending;
    };
    const Step steps[] = {
        { "ann@example.org", false, {}, {}, false }, // no row yet, none made
        { "nobody@example.org", true, {}, {}, false }, // no contact: nothing to make
        { "", true, {}, {}, false },
        { "ann@example.org", true, { "ANN" }, { "ANN" }, true }, // exactly one made
        { "ANN@EXAMPLE.ORG", true, { "ANN" }, { "ANN" }, true }, // found again, none made
        { "Team@Example.Org", false, {}, { "ANN" }, true },
        { "team@example.org", true, { "BOB", "CY" }, { "ANN", "BOB", "CY" }, true }, // one per contact
        { "cy@example.org", true, { "CY" }, { "ANN", "BOB", "CY" }, true },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.address);
        EXPECT_EQ(ids(manager()->personsForEmailAddress(
                      QString::fromLatin1(step.address), QStringLiteral("Person"), step.create)),
            step.answer);
        EXPECT_EQ(personIds(), step.rowsAfter);
        EXPECT_EQ(manager()->hasPendingDelayedSave(), step.savePending);
    }
    // The burst is saved once, later.
    EXPECT_TRUE(storedPersonIds().isEmpty());
    EXPECT_TRUE(manager()->flushDelayedSave());
    EXPECT_EQ(storedPersonIds(), (QStringList { "ANN", "BOB", "CY" }));
    EXPECT_FALSE(manager()->flushDelayedSave());

    // The plain lookup only finds.
    EXPECT_EQ(ids(manager()->personsForEmailAddress(QStringLiteral("TEAM@example.org"))),
        (QStringList { "BOB", "CY" }));
    EXPECT_TRUE(manager()->personsForEmailAddress(QStringLiteral("nobody@example.org")).isEmpty());
}

TEST_F(EmailPersonLookup, DelayedSaveRunsFromTheEventLoop)
{
    manager()->setDelayedSaveInterval(std::chrono::milliseconds(10));
    ASSERT_EQ(manager()
                  ->personsForEmailAddress(QStringLiteral("ann@example.org"), QStringLiteral("Person"), true)
                  .size(),
        1);
    QElapsedTimer timer;
    timer.start();
    while (manager()->hasPendingDelayedSave() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(storedPersonIds(), QStringList { "ANN" });
}

TEST_F(EmailPersonLookup, SeveralAddressesMakeOnlyTheMissingRowsAndSaveAtOnce)
{
    const QStringList addresses { "ANN@example.org", "nobody@example.org", "team@EXAMPLE.org",
        "cy@example.org" };
    EXPECT_TRUE(manager()->personsForEmailAddresses(addresses, QStringLiteral("Person"), false).isEmpty());
    EXPECT_TRUE(personIds().isEmpty());
    EXPECT_TRUE(manager()->personsForEmailAddresses({}, QStringLiteral("Person"), true).isEmpty());
    EXPECT_TRUE(manager()
                    ->personsForEmailAddresses({ "nobody@example.org" }, QStringLiteral("Person"), true)
                    .isEmpty());
    EXPECT_TRUE(personIds().isEmpty());

    // One row exists already; only the others are made, each contact once.
    ASSERT_EQ(manager()
                  ->personsForEmailAddress(QStringLiteral("cy@example.org"), QStringLiteral("Person"), true)
                  .size(),
        1);
    ASSERT_TRUE(manager()->flushDelayedSave());
    const QSet<ManagedObject *> found
        = manager()->personsForEmailAddresses(addresses, QStringLiteral("Person"), true);
    EXPECT_EQ(ids(found), (QStringList { "ANN", "BOB", "CY" }));
    EXPECT_EQ(personIds(), (QStringList { "ANN", "BOB", "CY" }));
    EXPECT_EQ(storedPersonIds(), (QStringList { "ANN", "BOB", "CY" }));
    EXPECT_FALSE(manager()->hasPendingDelayedSave());
    EXPECT_EQ(manager()->personsForEmailAddresses(addresses, QStringLiteral("Person"), false), found);
}

TEST_F(EmailPersonLookup, EmailPersonMatchesTheRowsOfItsContacts)
{
    auto *team = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    team->setAddress(QStringLiteral("Team@Example.org"));
    EXPECT_TRUE(team->matchingPersons().isEmpty()); // no "Person" rows yet, none made
    EXPECT_TRUE(personIds().isEmpty());
    manager()->personsForEmailAddress(team->address(), QStringLiteral("Person"), true);
    EXPECT_EQ(ids(team->matchingPersons()), (QStringList { "BOB", "CY" }));
}

TEST_F(EmailPersonLookup, EmailsNameTheirPeopleByTheirContacts)
{
    contacts->contacts.insert(QStringLiteral("DEE"),
        { QStringLiteral("Dee"), { QStringLiteral("dee@home.org"), QStringLiteral("dee@work.org") }, {} });
    contacts->contacts.insert(QStringLiteral("NN"),
        { platform::localizedString(QStringLiteral("No Name"), QStringLiteral("WCKStrings")),
            { QStringLiteral("nameless@example.org") }, {} });
    WCMKPersonConverter::resetSharedInstance();
    const auto row = [this](const char *address) {
        auto *person = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
        person->setAddress(QString::fromLatin1(address));
        return person;
    };
    WCMKCoreEmailPerson *ann = row("ann@example.org");
    WCMKCoreEmailPerson *team = row("team@example.org");
    WCMKCoreEmailPerson *stranger = row("Stranger@Example.org");
    WCMKCoreEmailPerson *nameless = row("nameless@example.org");
    WCMKCoreEmailPerson *deeHome = row("dee@home.org");
    WCMKCoreEmailPerson *deeWork = row("dee@work.org");

    EXPECT_EQ(ann->uniqueId(), QStringLiteral("ANN"));
    EXPECT_EQ(team->uniqueId(), QStringLiteral("BOB")); // Bob and Cy share it: the lower id
    EXPECT_TRUE(stranger->uniqueId().isEmpty());
    EXPECT_TRUE(WCMKCoreEmailPerson::otherPerson(context())->uniqueId().isEmpty());

    const struct
    {
        WCMKCoreEmailPerson *sender;
        const char *name;
    } senders[] = { { ann, "Ann" }, { team, "Bob" }, { stranger, "stranger@example.org" },
        { nameless, "nameless@example.org" } };
    for (const auto &c : senders) {
        SCOPED_TRACE(c.name);
        auto *mail = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        mail->setSender(c.sender);
        EXPECT_EQ(mail->senderName(), QString::fromLatin1(c.name));
        EXPECT_EQ(mail->valueForProperty(kWCMKEmailSenderNameProperty).toString(), QString::fromLatin1(c.name));
        EXPECT_TRUE(mail->recipientsName().isNull());
    }

    auto *mail = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    mail->setSender(ann);
    mail->setObjects({ team, stranger, nameless, deeHome, deeWork }, QStringLiteral("recipients"));
    // Dee is named once for her two addresses.
    EXPECT_EQ(mail->recipientsName(), QStringLiteral("Bob, Dee, nameless@example.org, stranger@example.org"));
    // The second line of the summary keeps the addresses.
    EXPECT_EQ(mail->subPartSummary(),
        QStringLiteral("From: ann@example.org\nTo: dee@home.org, dee@work.org, nameless@example.org, "
                       "stranger@example.org, team@example.org"));
}

TEST_F(EmailPersonLookup, EmailsHaveTheirKindsIconAndTheDirectionPictures)
{
    const auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(image(manager()->icon()), WCMKKindArtwork::sourceIcon(QStringLiteral("WCMKCoreEmail")).toImage());
    EXPECT_FALSE(manager()->icon().isNull());
    EXPECT_EQ(image(manager()->imageForDirection(0)), WCMKKindArtwork::directionIcon(0).toImage());
    EXPECT_EQ(image(manager()->imageForDirection(1)), WCMKKindArtwork::directionIcon(1).toImage());
    // The labels show mailboxes, apart from the messages' direction pictures.
    EXPECT_EQ(image(manager()->imageForLabel(QStringLiteral("Out"))), WCMKKindArtwork::mailboxIcon(1).toImage());
    EXPECT_EQ(image(manager()->imageForLabel(QStringLiteral("In"))), WCMKKindArtwork::mailboxIcon(0).toImage());
    EXPECT_NE(WCMKKindArtwork::mailboxIcon(0).toImage(), WCMKKindArtwork::directionIcon(0).toImage());
    EXPECT_NE(WCMKKindArtwork::mailboxIcon(0).toImage(), WCMKKindArtwork::mailboxIcon(1).toImage());
    EXPECT_TRUE(manager()->imageForLabel(QStringLiteral("All")).isNull());
}

TEST_F(EmailPersonLookup, APersonsRecordsTakeInTheEmailsOfTheirAddresses)
{
    auto *ann = insert<WCMKCorePerson>(QStringLiteral("Person"));
    ann->setUniqueId(QStringLiteral("ANN"));
    auto *address = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    address->setAddress(QStringLiteral("ann@example.org"));
    auto *other = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    other->setAddress(QStringLiteral("other@example.org"));
    auto *sent = insert<WCMKCoreEmail>(QStringLiteral("Email")); // Ann wrote it
    sent->setSender(address);
    sent->setObjects({ other }, QStringLiteral("recipients"));
    auto *received = insert<WCMKCoreEmail>(QStringLiteral("Email")); // Ann got it
    received->setSender(other);
    received->setObjects({ address }, QStringLiteral("recipients"));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setObjects({ ann }, QStringLiteral("recipients"));
    ASSERT_TRUE(context()->save());

    using Rows = QSet<ManagedObject *>;
    const auto set = [](const QList<ManagedObject *> &rows) { return Rows(rows.cbegin(), rows.cend()); };
    EXPECT_EQ(set(ann->inEmails()), Rows({ received }));
    EXPECT_EQ(set(ann->outEmails()), Rows({ sent }));
    EXPECT_EQ(set(ann->emails()), Rows({ sent, received }));
    EXPECT_EQ(set(ann->inRecords()), Rows({ received, call }));
    EXPECT_EQ(set(ann->outRecords()), Rows({ sent }));
    EXPECT_EQ(set(ann->records()), Rows({ sent, received, call }));
    EXPECT_EQ(ann->records().size(), 3);
}

// An address row's records are its e-mails with the calls, chats, documents
// and faxes (not the SMS) of the contact owning the address; an address two
// contacts share takes one contact's, the same each time, and says so in the
// log, as its unique id does.
TEST_F(EmailPersonLookup, AnAddressRecordsTakeInTheCommunicationsOfItsContact)
{
    auto *bob = insert<WCMKCorePerson>(QStringLiteral("Person"));
    bob->setUniqueId(QStringLiteral("BOB"));
    auto *cy = insert<WCMKCorePerson>(QStringLiteral("Person"));
    cy->setUniqueId(QStringLiteral("CY"));
    auto *own = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    own->setAddress(QStringLiteral("cy@example.org"));
    auto *team = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    team->setAddress(QStringLiteral("team@example.org"));
    auto *nobody = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    nobody->setAddress(QStringLiteral("nobody@example.org"));
    auto *mail = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    mail->setSender(own);
    mail->setObjects({ team, nobody }, QStringLiteral("recipients"));
    auto *callToCy = insert<WCMKCoreCall>(QStringLiteral("Call"));
    callToCy->setObjects({ cy }, QStringLiteral("recipients"));
    auto *callFromBob = insert<WCMKCoreCall>(QStringLiteral("Call"));
    callFromBob->setSender(bob);
    auto *smsToCy = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    smsToCy->setObjects({ cy }, QStringLiteral("recipients"));
    ASSERT_TRUE(context()->save());

    using Rows = QSet<ManagedObject *>;
    const auto set = [](const QList<ManagedObject *> &rows) { return Rows(rows.cbegin(), rows.cend()); };
    struct Case
    {
        WCMKCoreEmailPerson *address;
        Rows records;
        const char *uniqueId;
        bool shared;
    };
    const QList<Case> cases{
        { own, { mail, callToCy }, "CY", false },
        { team, { mail, callFromBob }, "BOB", true },
        { nobody, { mail }, "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address->address().toStdString());
        for (int turn = 0; turn < 2; ++turn) {
            LogCapture log;
            EXPECT_EQ(set(c.address->records()), c.records);
            EXPECT_EQ(log.contains(QStringLiteral("only one will be returned, choosed randomly")), c.shared);
        }
        LogCapture log;
        EXPECT_EQ(c.address->uniqueId(), QString::fromLatin1(c.uniqueId));
        EXPECT_EQ(log.contains(QStringLiteral("only the one with the \"lowest\" uniqueId will be returned")), c.shared);
    }
}

} // namespace
