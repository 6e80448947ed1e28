#pragma once

#include "WCMKContactSource.h"
#include "WCMKCoreRecord.h"
#include "WCMKPersonConverter.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"
#include "WCMKStoreSupport.h"

#include "WCKGlobals.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#include <sqlite3.h>

// Writes a file of a test and answers its path.
inline QString writeTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return file.fileName();
}

// Contacts of a test: unique id -> e-mail addresses and screen names.
class FakeContacts : public WCMKContactSource
{
public:
    struct Contact
    {
        QString name;
        QStringList emails;
        QStringList aim;
    };
    QHash<QString, Contact> contacts;
    QHash<QString, QStringList> postal;
    // The primary postal address where it is not the card's first.
    QHash<QString, QString> primaryPostal;
    QHash<QString, QStringList> phones;
    QString me;
    QSet<QString> companies;

    QString meUniqueId() const override { return me; }
    QStringList personUniqueIds() const override { return contacts.keys(); }
    bool hasPerson(const QString &id) const override { return contacts.contains(id); }
    QStringList emailAddresses(const QString &id) const override { return contacts.value(id).emails; }
    QString displayName(const QString &id) const override { return contacts.value(id).name; }
    // The organization of a contact, and the values of its card by property.
    QHash<QString, QString> organizations;
    QHash<QString, QVariantMap> properties;
    QString name(const QString &id, NameForm form) const override
    {
        if (!contacts.contains(id))
            return {};
        const QString person = contacts.value(id).name, organization = organizations.value(id);
        switch (form) {
        case NameForm::OrganizationName:
            return organization;
        case NameForm::FullNameWithOrgName:
            return organization.isEmpty() ? person : person + QStringLiteral(" - ") + organization;
        case NameForm::OrgNameWithFullName:
            return organization.isEmpty() ? person : organization + QStringLiteral(" - ") + person;
        default:
            return person;
        }
    }
    QVariant valueForProperty(const QString &id, const QString &property) const override
    {
        return properties.value(id).value(property);
    }
    QStringList uniqueIdsWithInstantAddress(const QString &, const QString &screenName) const override
    {
        QStringList ids;
        for (auto it = contacts.cbegin(); it != contacts.cend(); ++it) {
            for (const QString &aim : it->aim) {
                if (aim.compare(screenName, Qt::CaseInsensitive) == 0)
                    ids << it.key();
            }
        }
        ids.sort();
        return ids;
    }
    QStringList changeNotificationNames() const override
    {
        return {kWCKDatabaseChangedNotification, kWCKDatabaseChangedExternallyNotification};
    }
    QStringList postalAddresses(const QString &id) const override { return postal.value(id); }
    QString primaryPostalAddress(const QString &id) const override
    {
        return primaryPostal.contains(id) ? primaryPostal.value(id) : postal.value(id).value(0);
    }
    QStringList phoneNumbers(const QString &id) const override { return phones.value(id); }
    bool isCompany(const QString &id) const override { return companies.contains(id); }
    // Numbers under their labels, for the number a record offers.
    QHash<QString, QList<std::pair<QString, QString>>> labelledPhones;
    QString phoneNumberToOffer(const QString &id, const QStringList &preferredLabels) const override
    {
        for (const QString &label : preferredLabels) {
            for (const auto &[numberLabel, number] : labelledPhones.value(id)) {
                if (numberLabel == label)
                    return number;
            }
        }
        return phones.value(id).value(0);
    }
    QList<Group> groupList;
    QList<Group> groups() const override { return groupList; }
};

// A fresh communications folder, metadata folder, store and contacts per test.
class ComFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto source = std::make_unique<FakeContacts>();
        contacts = source.get();
        WCMKContactSource::setShared(std::move(source));
        WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        startManager();
    }
    void TearDown() override
    {
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKPersonConverter::resetSharedInstance();
        WCMKRecordManager::setSharedInstance(nullptr);
        WCMKContactSource::setShared(nullptr);
    }
    // A new manager over the same folder, as a second start of the program would make.
    void startManager()
    {
        WCMKPersonConverter::resetSharedInstance();
        WCMKRecordManager::setSharedInstance(nullptr);
        WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(folder()));
    }
    QString folder() const { return dir.filePath(QStringLiteral("Communications")); }
    // Drops tables of the communication store behind its back, so that reading them fails.
    void dropStoreTables(const char *statement)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder() + QStringLiteral("/Communications.coredata")).constData(), &db),
                  SQLITE_OK);
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
    // The messages of the alerts that action asks for, each answered on the
    // event loop as a dialog would be.
    static QStringList alertsOf(const std::function<void()> &action)
    {
        QStringList alerts;
        platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
            alerts << request.messageText;
            return platform::AlertAnswer{0};
        });
        action();
        for (int turn = 0; turn < 100 && alerts.isEmpty(); ++turn)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        platform::Alert::setResponder({});
        return alerts;
    }
    platform::ManagedObjectContext *context() { return WCMKRecordManager::sharedInstance()->managedObjectContext(); }
    template<class T>
    T *insert(const QString &entity)
    {
        return context()->insertNewObject<T>(entity);
    }
    platform::ManagedObject *person(const QString &uniqueId)
    {
        return WCMKRecordManager::sharedInstance()->personsForUniqueIds({uniqueId}, true).value(0);
    }

    QTemporaryDir dir;
    FakeContacts *contacts = nullptr;
};
