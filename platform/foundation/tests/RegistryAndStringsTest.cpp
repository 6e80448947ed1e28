#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QObject>

#include <gtest/gtest.h>

using platform::ClassRegistry;
using platform::localizedString;

TEST(ClassRegistry, AnswersTheRegisteredInstanceOrNothing)
{
    EXPECT_FALSE(ClassRegistry::isRegistered(QStringLiteral("WFKNothing")));
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKNothing")), nullptr);

    QObject first;
    QObject second;
    ClassRegistry::registerClass(QStringLiteral("WFKThing"), [&first] { return &first; });
    EXPECT_TRUE(ClassRegistry::isRegistered(QStringLiteral("WFKThing")));
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKThing")), &first);
    ClassRegistry::registerClass(QStringLiteral("WFKThing"), [&second] { return &second; });
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKThing")), &second);

    // A factory may look up other classes while it runs.
    ClassRegistry::registerClass(QStringLiteral("WFKOuter"), [] { return ClassRegistry::sharedInstance(QStringLiteral("WFKThing")); });
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKOuter")), &second);

    ClassRegistry::unregisterClass(QStringLiteral("WFKThing"));
    ClassRegistry::unregisterClass(QStringLiteral("WFKOuter"));
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKThing")), nullptr);
}

TEST(ClassRegistry, RegistrationsAreGivenBackAsTaken)
{
    QObject kept;
    QObject replaced;
    ClassRegistry::registerClass(QStringLiteral("WFKKept"), [&kept] { return &kept; });
    const ClassRegistry::Registrations taken = ClassRegistry::registrations();
    ClassRegistry::registerClass(QStringLiteral("WFKKept"), [&replaced] { return &replaced; });
    ClassRegistry::registerClass(QStringLiteral("WFKAdded"), [&replaced] { return &replaced; });
    ClassRegistry::setRegistrations(taken);
    EXPECT_EQ(ClassRegistry::sharedInstance(QStringLiteral("WFKKept")), &kept);
    EXPECT_FALSE(ClassRegistry::isRegistered(QStringLiteral("WFKAdded")));
    ClassRegistry::unregisterClass(QStringLiteral("WFKKept"));
}

// A class made on first need: its instance as it stands is nothing until
// something asks for the shared instance; a class without that check
// answers its shared instance; a new registration drops the check, and the
// check is given back with the registrations.
TEST(ClassRegistry, AClassMadeOnFirstNeedIsAnsweredOnlyOnceMade)
{
    QObject lazy;
    QObject plain;
    bool made = false;
    const QString lazyName = QStringLiteral("WFKLazy");
    const QString plainName = QStringLiteral("WFKPlain");
    ClassRegistry::registerClass(lazyName, [&] {
        made = true;
        return &lazy;
    });
    ClassRegistry::setMadeInstance(lazyName, [&]() -> QObject * { return made ? &lazy : nullptr; });
    ClassRegistry::registerClass(plainName, [&plain] { return &plain; });
    const ClassRegistry::Registrations taken = ClassRegistry::registrations();

    EXPECT_EQ(ClassRegistry::madeInstance(lazyName), nullptr);
    EXPECT_FALSE(made) << "asking what stands makes nothing";
    EXPECT_EQ(ClassRegistry::madeInstance(plainName), &plain);
    EXPECT_EQ(ClassRegistry::madeInstance(QStringLiteral("WFKAbsent")), nullptr);
    EXPECT_EQ(ClassRegistry::sharedInstance(lazyName), &lazy);
    EXPECT_EQ(ClassRegistry::madeInstance(lazyName), &lazy);

    made = false;
    ClassRegistry::registerClass(lazyName, [&plain] { return &plain; });
    EXPECT_EQ(ClassRegistry::madeInstance(lazyName), &plain) << "the new registration has no check";
    ClassRegistry::setRegistrations(taken);
    EXPECT_EQ(ClassRegistry::madeInstance(lazyName), nullptr) << "the check comes back with its registration";
    ClassRegistry::unregisterClass(lazyName);
    ClassRegistry::unregisterClass(plainName);
}

TEST(LocalizedString, AnswersTheTableTextOrTheKey)
{
    const struct {
        const char *key;
        const char *table;
        const char *expected;
    } cases[] = {
        {"DeleteContactsConfirm", "FoundationTests", "Are you sure you want to delete the %@ selected contacts?"},
        {"Delete", "FoundationTests", "Delete"},
        {"Missing", "FoundationTests", "Missing"},
        {"NotText", "FoundationTests", "NotText"},
        {"DeleteContactsConfirm", "NoSuchTable", "DeleteContactsConfirm"},
        {"DeleteContactsConfirm", "../strings/FoundationTests", "DeleteContactsConfirm"},
        {"unterminated", "Broken", "unterminated"},
        {"Print\u2026", "FoundationTests", "Imprimer\u2026"},
        {"Save\u2026", "FoundationTests", "Save\u2026"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(localizedString(QString::fromUtf8(c.key), QString::fromUtf8(c.table)), QString::fromUtf8(c.expected))
            << c.key << " in " << c.table;
        // A key as the sources write it is read as UTF-8, found or answered.
        EXPECT_EQ(localizedString(c.key, QString::fromUtf8(c.table)), QString::fromUtf8(c.expected))
            << c.key << " in " << c.table;
    }
}
