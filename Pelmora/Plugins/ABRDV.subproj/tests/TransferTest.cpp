// Contacts going out: the export types and files, the copy text and the
// file names of a drag. Full names are written last name first (the
// book's default ordering).

#include "WABRDVCategoryController.h"
#include "WABRDVTransfer.h"

#include "WCKRemotePerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/testmain/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

WCKPersonPtr personNamed(const QString &first, const QString &last, const QString &organization = QString(), bool company = false)
{
    WCKPerson::loadDefaultProperties();
    WCKRemotePersonPtr person = WCKRemotePerson::create();
    person->setValueForProperty(QStringLiteral("%1-%2:ABPerson").arg(first, last), kABUIDProperty);
    person->setValueForProperty(first, kABFirstNameProperty);
    person->setValueForProperty(last, kABLastNameProperty);
    if (!organization.isEmpty())
        person->setValueForProperty(organization, kABOrganizationProperty);
    if (company)
        person->setValueForProperty(1, kABPersonFlags);
    return person;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ContactSharingTransferTest, ExportsOfferTsvAndCsvUnderTheirOwnNames)
{
    const auto types = WABRDVTransfer::exportTypes();
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types.at(0).extension, QStringLiteral("vcf"));
    EXPECT_EQ(types.at(1).extension, QStringLiteral("tsv"));
    EXPECT_EQ(types.at(1).name, QStringLiteral("Tabulated Text (tsv)"));
    EXPECT_EQ(types.at(2).extension, QStringLiteral("csv"));
    EXPECT_EQ(types.at(2).name, QStringLiteral("Comma Separated Text (csv)"));
    EXPECT_EQ(WABRDVTransfer::exportTypes(true).at(1).extension, QStringLiteral("txt"));
}

// The columns of the contact list's export, the categories named as the
// peer sent them.
TEST(ContactSharingTransferTest, ExportFilesMatchTheirGoldenCopies)
{
    const QList<WCKPersonPtr> people{personNamed(QStringLiteral("Ann"), QStringLiteral("Abel"), QStringLiteral("Acme, Inc.")),
        personNamed(QStringLiteral("Ben"), QStringLiteral("=Baker"))};
    people.first()->setPrimaryCategoryId(QStringLiteral("peer-work"));
    auto categories = std::make_shared<WABRDVCategoryController>();
    categories->resetArrayControllerWithDictionary({{QStringLiteral("peer-work"),
        std::make_shared<WABCategoryShared>(QStringLiteral("peer-work"), QStringLiteral("Their Work"), Qt::red)}});
    QTemporaryDir dir;
    for (const char *extension : {"tsv", "csv"}) {
        SCOPED_TRACE(extension);
        const QString path = dir.filePath(QStringLiteral("export.") + QLatin1String(extension));
        QString error;
        ASSERT_TRUE(WABRDVTransfer::writeExport(people, QLatin1String(extension), path, categories, &error)) << error.toStdString();
        EXPECT_TRUE(contents(path).contains("Their Work"));
        const QString golden = testsupport::sourcePath(QStringLiteral("Pelmora/Plugins/ABRDV.subproj/tests/golden/export.") + QLatin1String(extension));
        if (qEnvironmentVariableIsSet("CONTACTSHARING_WRITE_GOLDEN"))
            QFile::copy(path, golden);
        EXPECT_EQ(contents(path), contents(golden));
    }
    // vCards: one after the other, each with its name.
    const QString vcf = dir.filePath(QStringLiteral("export.vcf"));
    ASSERT_TRUE(WABRDVTransfer::writeExport(people, QStringLiteral("vcf"), vcf, categories));
    const QString text = QString::fromUtf8(contents(vcf));
    EXPECT_EQ(text.count(QStringLiteral("BEGIN:VCARD")), 2);
    EXPECT_LT(text.indexOf(QStringLiteral("Abel")), text.indexOf(QStringLiteral("Baker")));
    QString error;
    EXPECT_FALSE(WABRDVTransfer::writeExport(people, QStringLiteral("exe"), dir.filePath(QStringLiteral("x")), categories, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
}

TEST(ContactSharingTransferTest, DraggedContactsGetSafeNamesInThePrivateFolder)
{
    const struct
    {
        const char *name;
        QList<WCKPersonPtr> people;
        bool filePerContact;
        QStringList names;
    } cases[] = {
        {"two named alike", {personNamed(QStringLiteral("Ann"), QStringLiteral("Abel")), personNamed(QStringLiteral("Ann"), QStringLiteral("Abel"))},
            true, {QStringLiteral("abel ann.vcf"), QStringLiteral("abel ann_1.vcf")}},
        {"a company with a slash", {personNamed(QStringLiteral("Cid"), QStringLiteral("Cole"), QStringLiteral("Acme/Labs"), true)}, true,
            {QStringLiteral("acme-labs.vcf")}},
        {"a name that climbs out", {personNamed(QStringLiteral(".."), QString())}, true, {QStringLiteral("%2e..vcf")}},
        {"one file for one", {personNamed(QStringLiteral("Ann"), QStringLiteral("Abel"))}, false, {QStringLiteral("Abel Ann.vcf")}},
        {"one file for two", {personNamed(QStringLiteral("Ann"), QStringLiteral("Abel")), personNamed(QStringLiteral("Ben"), QStringLiteral("Baker"))},
            false, {QStringLiteral("vcards.vcf")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WABRDVTransfer::dragFileNames(c.people, c.filePerContact), c.names);
    }
    QString error;
    const QStringList written = WABRDVTransfer::writeDragFiles(cases[0].people, true, false, &error);
    ASSERT_EQ(written.size(), 2) << error.toStdString();
    const QString folder = WABRDVTransfer::dragFolder();
    for (const QString &path : written) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_TRUE(contents(path).startsWith("BEGIN:VCARD"));
    }
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}
