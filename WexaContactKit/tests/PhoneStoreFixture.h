#pragma once

// A phone contact store on a file of its own, reopened on demand, and a
// recorder of the store's change notifications.

#include "WCKGlobals.h"
#include "WCKiPhoneAddressBook.h"
#include "WCKiPhoneAddressBookManagedObjectContext.h"
#include "WCKiPhoneGroup.h"
#include "WCKiPhoneMultiValue.h"
#include "WCKiPhonePerson.h"

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>


namespace phonetest {

// A phone multi-value of (label, value) entries; the first is primary.
inline WCKiPhoneMultiValuePtr phoneMulti(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    auto mv = WCKiPhoneMultiValue::create();
    for (const auto &[label, value] : entries)
        mv->addValue(value, label);
    return mv;
}

inline QVariant var(const WCKiPhoneMultiValuePtr &mv)
{
    return WCKiPhoneMultiValue::toVariant(mv);
}

inline QSet<QString> setOf(const QVariant &list)
{
    const QStringList ids = list.toStringList();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// Notifications of one name posted by one store.
class StoreNotifications
{
public:
    StoreNotifications(const QString &name, const void *sender)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_context, name, sender, [this](const platform::Notification &n) { infos << n.userInfo; });
    }
    QList<QVariantMap> infos;
    QVariantMap last() const { return infos.isEmpty() ? QVariantMap() : infos.last(); }

private:
    QObject m_context;
};

class PhoneStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Contacts.plmab")));
        platform::ObjectStoreError error;
        book = WCKiPhoneAddressBook::initWithURL(url, &error);
        ASSERT_TRUE(book) << error.description().toStdString();
    }

    // Saves, closes and opens the file again.
    void reopen()
    {
        ASSERT_TRUE(book->save());
        book.reset();
        book = WCKiPhoneAddressBook::initWithURL(url);
        ASSERT_TRUE(book);
    }

    WCKiPhonePerson *personById(const QString &uniqueId)
    {
        return qobject_cast<WCKiPhonePerson *>(book->recordForUniqueId(uniqueId));
    }

    WCKiPhonePerson *newPerson(const QString &first, const QString &last)
    {
        WCKiPhonePerson *person = WCKiPhonePerson::create(book.get());
        person->setValueForProperty(first, kWCKFirstNameProperty);
        person->setValueForProperty(last, kWCKLastNameProperty);
        return person;
    }

    QTemporaryDir dir;
    QUrl url;
    std::unique_ptr<WCKiPhoneAddressBook> book;
};

} // namespace phonetest
