#include "ComFixture.h"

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
    void post(const QString &list, const QStringList &ids)
    {
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("kWCKDatabaseChangedNotification"),
                                                                      nullptr, {}, {{list, ids}});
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

    contacts->contacts.insert(QStringLiteral("C:ABPerson"), {QStringLiteral("Cy"), {QStringLiteral("cy@x.org")}, {}});
    post(platform::kABInsertedRecords, {QStringLiteral("C:ABPerson")});
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("cy@x.org")), QSet<QString>{QStringLiteral("C:ABPerson")});
    EXPECT_EQ(reloads(), 1);

    // An update that adds nothing posts nothing; one that removes an address takes it out at once.
    post(platform::kABUpdatedRecords, {QStringLiteral("C:ABPerson")});
    EXPECT_EQ(reloads(), 1);
    contacts->contacts[QStringLiteral("A:ABPerson")].emails = {QStringLiteral("ann@new.org")};
    post(platform::kABUpdatedRecords, {QStringLiteral("A:ABPerson")});
    EXPECT_EQ(reloads(), 2);
    EXPECT_TRUE(converter->wckPersonsForEmailAddress(QStringLiteral("ann@x.org")).isEmpty());
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("shared@x.org")), QSet<QString>{QStringLiteral("B:ABPerson")});
    EXPECT_EQ(converter->wckPersonsForEmailAddress(QStringLiteral("ann@new.org")), QSet<QString>{QStringLiteral("A:ABPerson")});

    contacts->contacts.remove(QStringLiteral("B:ABPerson"));
    post(platform::kABDeletedRecords, {QStringLiteral("B:ABPerson")});
    EXPECT_TRUE(converter->wckPersonsForEmailAddress(QStringLiteral("shared@x.org")).isEmpty());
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

} // namespace
