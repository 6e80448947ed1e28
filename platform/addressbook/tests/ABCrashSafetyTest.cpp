// The address book file survives its writer being killed at any point: it
// opens, and every save that returned is in it.

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/testmain/CrashSafety.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The one person whose note counts the saves.
ABPersonPtr counterPerson(const ABAddressBook &book)
{
    for (const ABPersonPtr &person : book.people())
        if (person->valueForProperty(kABLastNameProperty).toString() == QLatin1String("Counter"))
            return person;
    return nullptr;
}

// Save n adds the person "n" and sets the counter person's note to n.
const bool registered = testsupport::registerCrashWriter(
    "addressbook", [](const QString &path, int first, const testsupport::Acknowledge &acknowledge) {
        ABAddressBook book(path);
        if (!book.isOpen())
            return;
        ABPersonPtr counter = counterPerson(book);
        if (!counter) {
            counter = ABPerson::create();
            counter->setValueForProperty(QStringLiteral("Counter"), kABLastNameProperty);
            book.addRecord(counter);
        }
        for (int n = first;; ++n) {
            auto person = ABPerson::create();
            person->setValueForProperty(QString::number(n), kABFirstNameProperty);
            person->setValueForProperty(QStringLiteral("Saved"), kABLastNameProperty);
            if (!book.addRecord(person))
                return;
            counter->setValueForProperty(QString::number(n), kABNoteProperty);
            if (!book.save())
                return;
            acknowledge(n);
        }
    });

} // namespace

TEST(ABCrashSafety, EverySaveThatReturnedSurvivesAKill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
    testsupport::killWriterRepeatedly("addressbook", path, 5, 150, [&](const QList<int> &acknowledged) {
        ABAddressBook book(path);
        ASSERT_TRUE(book.isOpen()) << book.lastError().toStdString();
        QSet<int> stored;
        for (const ABPersonPtr &person : book.people())
            if (person->valueForProperty(kABLastNameProperty).toString() == QLatin1String("Saved"))
                stored.insert(person->valueForProperty(kABFirstNameProperty).toInt());
        for (int n : acknowledged)
            EXPECT_TRUE(stored.contains(n)) << "save " << n << " was lost";
        const ABPersonPtr counter = counterPerson(book);
        ASSERT_TRUE(counter);
        EXPECT_GE(counter->valueForProperty(kABNoteProperty).toString().toInt(), acknowledged.last())
            << "the last reported change was lost";
    });
}
