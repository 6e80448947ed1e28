// The communication importer on fixture files: kinds by content type, coded
// values, directions and the related people's names.

#include "CommunicationImporter.h"
#include "MetadataAttributes.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform;

namespace {

using CommunicationImporter::importFile;

const QString call = QStringLiteral("com.norvale.nv4call");
const QString chat = QStringLiteral("com.norvale.nv4chat");
const QString document = QStringLiteral("com.norvale.nv4document");
const QString fax = QStringLiteral("com.norvale.nv4fax");

QString people(const QString &id)
{
    if (id == QLatin1String("A:ABPerson"))
        return QStringLiteral("Ann Archer");
    if (id == QLatin1String("C:ABPerson"))
        return QStringLiteral("Cogs Ltd");
    return {};
}

class CommunicationImporterTest : public ::testing::Test
{
protected:
    QString write(const QVariant &plist)
    {
        const QString path = dir.filePath(QStringLiteral("r%1.plist").arg(++count));
        EXPECT_TRUE(platform::PropertyList::writeFile(path, plist, platform::PlistFormat::Binary));
        return path;
    }
    QVariantMap import(const QString &type, const QVariantMap &plist, bool *ok = nullptr)
    {
        QVariantMap out;
        const bool result = importFile(type, write(plist), &out, people);
        if (ok)
            *ok = result;
        return out;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(CommunicationImporterTest, CodedValuesPerKind)
{
    struct Case {
        QString type;
        QVariantMap file;
        QString attribute;
        QString expected;
    };
    const Case cases[] = {
        {call, {{"deviceType", 2}}, "deviceType", "Bluetooth"},
        {call, {{"deviceType", 1}}, "deviceType", "Fax/Modem"},
        {call, {}, "deviceType", "Phone"},
        {chat, {{"type", 2}}, "type", "Video"},
        {chat, {{"type", 1}}, "type", "Audio"},
        {chat, {{"type", 7}}, "type", "Text"},
        {fax, {{"deviceName", 2}}, "deviceName", "Cellular Phone"},
        {fax, {{"deviceName", 1}}, "deviceName", "Modem/Fax"},
        {fax, {}, "deviceName", "Dedicated Fax"},
        {call, {}, "direction", "In"},
        {call, {{"direction", 0}}, "direction", "In"},
        {document, {{"direction", 1}}, "direction", "Out"},
    };
    for (const Case &c : cases) {
        bool ok = false;
        const QVariantMap out = import(c.type, c.file, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out.value(c.attribute).toString(), c.expected) << c.type.toStdString() << " " << c.attribute.toStdString();
    }
}

TEST_F(CommunicationImporterTest, CommonAndKindAttributes)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(20, 15), Qt::UTC);
    bool ok = false;
    const QVariantMap out = import(call, {{"uniqueId", "CALL-1"},
                                          {"subject", "Support line"},
                                          {"date", when},
                                          {"end", when.addSecs(300)},
                                          {"comment", "asked about invoice"},
                                          {"phoneNumber", "+33 1 23 45 67 89"},
                                          {"duration", 300},
                                          {"deviceName", "Desk phone"}},
                                   &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.value(MetadataAttributes::identifier).toString(), QStringLiteral("CALL-1"));
    EXPECT_EQ(out.value(MetadataAttributes::displayName).toString(), QStringLiteral("Support line"));
    EXPECT_EQ(out.value(MetadataAttributes::comment).toString(), QStringLiteral("asked about invoice"));
    EXPECT_EQ(out.value(MetadataAttributes::phoneNumbers).toList(), QVariantList{QStringLiteral("+33 1 23 45 67 89")});
    EXPECT_EQ(out.value(MetadataAttributes::durationSeconds).toInt(), 300);
    EXPECT_EQ(out.value(QStringLiteral("date")).toString(), QLocale().toString(when.toLocalTime(), QLocale::ShortFormat));
    EXPECT_EQ(out.value(QStringLiteral("date")).typeId(), QMetaType::QString);
    EXPECT_FALSE(out.contains(MetadataAttributes::contactKeywords)) << "no related people key";

    const QVariantMap doc = import(document, {{"title", "Offer.pdf"}, {"files_path_lastPathComponent", "Offer.pdf"}});
    EXPECT_EQ(doc.value(MetadataAttributes::title).toString(), QStringLiteral("Offer.pdf"));
    EXPECT_FALSE(doc.contains(QStringLiteral("deviceType")));
}

TEST_F(CommunicationImporterTest, RelatedPeopleByEitherKey)
{
    struct Case {
        const char *what;
        const char *key;
        QStringList ids;
        QStringList names;
    };
    const Case cases[] = {
        {"people in order", "relatedPeopleUniqueIds", {"A:ABPerson", "C:ABPerson"}, {"Ann Archer", "Cogs Ltd"}},
        {"the other key", "related.uniqueId", {"C:ABPerson"}, {"Cogs Ltd"}},
        {"groups only", "relatedPeopleUniqueIds", {"G:ABGroup"}, {"Nobody"}},
        {"unknown and nameless", "relatedPeopleUniqueIds", {"X:ABPerson", "B:ABPerson"}, {"Nobody"}},
        {"empty list", "relatedPeopleUniqueIds", {}, {"Nobody"}},
    };
    for (const Case &c : cases) {
        const QVariantMap out = import(chat, {{QString::fromLatin1(c.key), c.ids}});
        EXPECT_EQ(out.value(MetadataAttributes::contactKeywords).toStringList(), c.names) << c.what;
    }
}

TEST_F(CommunicationImporterTest, RefusedTypesAndFiles)
{
    QVariantMap out;
    ::fflush(stdout);
    testing::internal::CaptureStdout();
    const QString path = write(QVariantMap{{"subject", "mail"}});
    EXPECT_FALSE(importFile(QStringLiteral("com.norvale.nv4email"), path, &out, people));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("can not get metadata for file:" + path.toStdString() + " , UTI:com.norvale.nv4email"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(importFile(call, write(QVariantList{1}), &out, people));
    EXPECT_FALSE(importFile(call, dir.filePath(QStringLiteral("missing")), &out, people));
    EXPECT_TRUE(out.isEmpty());
}

TEST(CommunicationImporterPeople, NamesFromTheContactStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
    QString ann, cogs, blank;
    {
        ABAddressBook book(path);
        auto a = ABPerson::create();
        a->setValueForProperty(QStringLiteral("Ann"), kABFirstNameProperty);
        a->setValueForProperty(QStringLiteral("Archer"), kABLastNameProperty);
        a->setValueForProperty(QStringLiteral("Beth"), kABMiddleNameProperty);
        auto c = ABPerson::create();
        c->setValueForProperty(QStringLiteral("Cogs Ltd"), kABOrganizationProperty);
        c->setValueForProperty(QStringLiteral("Carl"), kABFirstNameProperty);
        c->setValueForProperty(kABShowAsCompany, kABPersonFlags);
        auto b = ABPerson::create();
        b->setValueForProperty(kABShowAsCompany, kABPersonFlags);
        for (const auto &p : {a, c, b})
            ASSERT_TRUE(book.addRecord(p));
        ASSERT_TRUE(book.save());
        ann = a->uniqueId();
        cogs = c->uniqueId();
        blank = b->uniqueId();
    }
    const auto resolver = CommunicationImporter::contactStoreResolver(path);
    EXPECT_EQ(resolver(ann), QStringLiteral("Ann Beth Archer")) << "the full name, first name first";
    EXPECT_EQ(resolver(cogs), QStringLiteral("Cogs Ltd"));
    EXPECT_EQ(resolver(blank), QString()) << "a company card without an organisation has no name";
    EXPECT_EQ(resolver(QStringLiteral("none:ABPerson")), QString());
}

// The importer keeps its book open for as long as the index runs: people the
// program adds or renames afterwards are named as they are now, even when no
// change notice reached the importer.
TEST(CommunicationImporterPeople, PeopleSavedAfterTheFirstLookAreNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
    ABAddressBook program(path);
    auto ann = ABPerson::create();
    ann->setValueForProperty(QStringLiteral("Ann"), kABFirstNameProperty);
    ASSERT_TRUE(program.addRecord(ann));
    ASSERT_TRUE(program.save());

    const auto resolver = CommunicationImporter::contactStoreResolver(path);
    ASSERT_EQ(resolver(ann->uniqueId()), QStringLiteral("Ann"));

    auto bob = ABPerson::create();
    bob->setValueForProperty(QStringLiteral("Bob"), kABFirstNameProperty);
    ASSERT_TRUE(program.addRecord(bob));
    ann->setValueForProperty(QStringLiteral("Archer"), kABLastNameProperty);
    ASSERT_TRUE(program.save());
    EXPECT_EQ(resolver(bob->uniqueId()), QStringLiteral("Bob")) << "added after the first look";
    EXPECT_EQ(resolver(ann->uniqueId()), QStringLiteral("Ann Archer")) << "renamed after the first look";
}

} // namespace
