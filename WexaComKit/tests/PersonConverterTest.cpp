#include "ComFixture.h"

#include "WCKPerson.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

class PersonConverter : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        contacts->contacts.insert(QStringLiteral("A:ABPerson"), {QStringLiteral("Ann"), {QStringLiteral("Shared@x.org"), QStringLiteral("ann@x.org")}, {}});
        contacts->contacts.insert(QStringLiteral("B:ABPerson"), {QStringLiteral("Bob"), {QStringLiteral("shared@x.org")}, {}});
    }
    // A change as the contact store posts it: the records under the store's key.
    void post(const QString &key, const QList<WCKRecordPtr> &records,
              const QString &name = kWCKDatabaseChangedNotification)
    {
        platform::NotificationCenter::defaultCenter().postNotification(name, nullptr, {},
                                                                      {{key, WCKRecordsToVariantList(records)}});
    }
    // A contact of the store with the given addresses.
    WCKPersonPtr addContact(const QString &name, const QStringList &emails)
    {
        WCKPersonPtr person = WCKPerson::create();
        contacts->contacts.insert(person->uniqueId(), {name, emails, {}});
        return person;
    }
    int reloads() const { return m_reloads; }
    void countReloads()
    {
        platform::NotificationCenter::defaultCenter().addObserver(&m_observer, QStringLiteral("ReloadBrowser"), nullptr,
                                                                 [this](const platform::Notification &) { ++m_reloads; });
    }

private:
    QObject m_observer;
    int m_reloads = 0;
};

TEST_F(PersonConverter, LooksUpAddressesIgnoringCase)
{
    WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("SHARED@x.org")),
              (QSet<QString>{QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")}));
    const QVariantList found = converter->wckPersonsForEmailAddresses(
        {QStringLiteral("ann@X.org"), QStringLiteral("nobody@x.org"), QStringLiteral("shared@x.org")}, QStringLiteral("none"));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0).toStringList(), QStringList{QStringLiteral("A:ABPerson")});
    EXPECT_EQ(found.at(1).toString(), QStringLiteral("none"));
    EXPECT_TRUE(converter->emailPersonsForPerson(QStringLiteral("Z:ABPerson")).isEmpty());
    EXPECT_TRUE(converter->emailPersonForPerson(QStringLiteral("A:ABPerson")).isEmpty());
}

TEST_F(PersonConverter, ContactChangesUpdateTheTable)
{
    WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
    converter->buildEmailAddressToWCKPersons();
    countReloads();

    const WCKPersonPtr cy = addContact(QStringLiteral("Cy"), {QStringLiteral("cy@x.org")});
    post(kWCKInsertedRecords, {cy});
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("cy@x.org")), QSet<QString>{cy->uniqueId()});
    EXPECT_EQ(reloads(), 1);

    // An update that adds nothing posts nothing; one that removes an address takes it out at once.
    post(kWCKUpdatedRecords, {cy});
    EXPECT_EQ(reloads(), 1);
    contacts->contacts[cy->uniqueId()].emails = {QStringLiteral("cy@new.org")};
    post(kWCKUpdatedRecords, {cy}, kWCKDatabaseChangedExternallyNotification);
    EXPECT_EQ(reloads(), 2);
    EXPECT_TRUE(converter->wckPersonsForEmailAddress(QStringLiteral("cy@x.org")).isEmpty());
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("cy@new.org")), QSet<QString>{cy->uniqueId()});

    // Losing an address, or the whole contact, changes what the lists show, so they reload too.
    contacts->contacts[cy->uniqueId()].emails = {QStringLiteral("cy@new.org"), QStringLiteral("cy@two.org")};
    post(kWCKUpdatedRecords, {cy});
    EXPECT_EQ(reloads(), 3);
    contacts->contacts[cy->uniqueId()].emails = {QStringLiteral("cy@two.org")};
    post(kWCKUpdatedRecords, {cy});
    EXPECT_EQ(reloads(), 4);
    EXPECT_TRUE(converter->wckPersonsForEmailAddress(QStringLiteral("cy@new.org")).isEmpty());

    contacts->contacts.remove(cy->uniqueId());
    post(kWCKDeletedRecords, {cy}, kWCKDatabaseChangedExternallyNotification);
    EXPECT_TRUE(converter->wckPersonsForEmailAddress(QStringLiteral("cy@two.org")).isEmpty());
    EXPECT_EQ(reloads(), 5);
    // A deletion of a contact the table never held changes nothing.
    post(kWCKDeletedRecords, {cy});
    EXPECT_EQ(reloads(), 5);
}

TEST_F(PersonConverter, DeletionKnownOnlyByIdStillLeavesTheTable)
{
    // The store lists only the deleted records it still held; the book's id list covers the rest.
    WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
    converter->buildEmailAddressToWCKPersons();
    contacts->contacts.remove(QStringLiteral("B:ABPerson"));
    platform::NotificationCenter::defaultCenter().postNotification(
        kWCKDatabaseChangedNotification, nullptr, {},
        {{kWCKDeletedRecords, QVariantList()}, {platform::kABDeletedRecords, QStringList{QStringLiteral("B:ABPerson")}}});
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("shared@x.org")), QSet<QString>{QStringLiteral("A:ABPerson")});
}

TEST_F(PersonConverter, EmailPersonsOfAContact)
{
    for (const char *address : {"ann@x.org", "shared@x.org", "other@x.org"}) {
        auto *row = context()->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
        row->setValueForKey(QString::fromLatin1(address), QStringLiteral("address"));
    }
    ASSERT_TRUE(context()->save());
    WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
    EXPECT_EQ(converter->emailPersonsForPerson(QStringLiteral("A:ABPerson")).size(), 2);
    EXPECT_EQ(converter->emailPersonForPerson(QStringLiteral("A:ABPerson")), QStringLiteral("ann@x.org"));
    EXPECT_EQ(converter->emailPersonsForPersons({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")}).size(), 2);
}

TEST_F(PersonConverter, UnreadableEmailPersonsAreToldAndAnswerNothing)
{
    auto *row = context()->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
    row->setValueForKey(QStringLiteral("ann@x.org"), QStringLiteral("address"));
    ASSERT_TRUE(context()->save());
    dropStoreTables("DROP TABLE \"t_EmailPerson\"");
    WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
    QList<platform::ManagedObject *> rows{row};
    const QStringList alerts = alertsOf([&] { rows = converter->emailPersonsForPerson(QStringLiteral("A:ABPerson")); });
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(alerts.size(), 1);
    // A contact without addresses asks the store nothing, so nobody is told.
    EXPECT_TRUE(alertsOf([&] { rows = converter->emailPersonsForPerson(QStringLiteral("Z:ABPerson")); }).isEmpty());
}

} // namespace
