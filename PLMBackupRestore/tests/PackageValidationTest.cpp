// Package checks shared by the backup writer and the restorer.

#include "RestoreFixture.h"

#include <QFile>

using platform::backup::validatePackage;

namespace {

class PackageValidationTest : public RestoreFixture
{
};

TEST_F(PackageValidationTest, InfoKeysAndVersion)
{
    struct Case {
        const char *what;
        QVariant version;
        bool withRequired;
        int code; // -1: valid
    };
    const Case cases[] = {
        {"no RequiredFiles", QStringLiteral("1.3"), false, 0},
        {"no CFBundleVersion", QVariant(), true, 0},
        {"empty RequiredFiles is valid", QStringLiteral("1.3"), true, -1},
        {"older format", QStringLiteral("1.0"), true, -1},
        {"numeric version", 1.2, true, -1},
        {"newer format", QStringLiteral("1.4"), true, 1},
        // Read as the number the text starts with.
        {"version with a third part", QStringLiteral("1.3.2"), true, -1},
        {"newer version with a third part", QStringLiteral("1.4.0"), true, 1},
        {"padded version", QStringLiteral(" 1.30"), true, -1},
        {"newer whole version", QStringLiteral("2"), true, 1},
        {"version that is no number reads as 0", QStringLiteral("current"), true, -1},
    };
    for (const Case &c : cases) {
        writeInfo(c.version, {}, c.withRequired);
        const auto error = validatePackage(package);
        if (c.code < 0) {
            EXPECT_TRUE(error.isValid()) << c.what << ": " << error.failureReason.toStdString();
        } else {
            EXPECT_EQ(error.code, c.code) << c.what;
            EXPECT_EQ(error.domain, QStringLiteral("com.norvale.PelmoraRestorer")) << c.what;
        }
    }
    EXPECT_EQ(validatePackage(package + QStringLiteral("/missing.plmbackup")).code, 0);
}

TEST_F(PackageValidationTest, EveryFileIsCheckedAndNamedWhenBad)
{
    writeFullPackage();
    ASSERT_TRUE(validatePackage(package).isValid());

    struct Case {
        const char *what;
        const char *file;
        std::function<void(const QString &)> damage;
    };
    const Case cases[] = {
        {"missing required store", "Tasks.coredata", [](const QString &p) { QFile::remove(p); }},
        {"store that is no database", "Links.coredata",
         [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
         }},
        {"property list that does not parse", "WABTaskTitles.plist",
         [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("<plist><dict><key>");
         }},
        {"entry that is a link", "Events.coredata",
         [this](const QString &p) {
             const QString elsewhere = root.filePath(QStringLiteral("elsewhere.coredata"));
             QFile::rename(p, elsewhere);
             QFile::link(elsewhere, p);
         }},
        {"contact store that is a folder", "ab.abbu",
         [](const QString &p) {
             QFile::remove(p);
             QDir().mkpath(p + QStringLiteral("/Contents"));
         }},
    };
    for (const Case &c : cases) {
        writeFullPackage();
        const QString path = QDir(package).filePath(QString::fromLatin1(c.file));
        c.damage(path);
        const auto error = validatePackage(package);
        EXPECT_EQ(error.code, 259) << c.what;
        const QString name = QString::fromLatin1(c.file).section(QLatin1Char('.'), 0, 0);
        EXPECT_TRUE(error.failureReason.contains(name)) << c.what << ": " << error.failureReason.toStdString();
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

TEST_F(PackageValidationTest, RequiredNamesStayInsideThePackage)
{
    writeEntryFile(root.filePath(QStringLiteral("outside.plist")), QStringLiteral("plist"), QStringLiteral("x"));
    writeInfo(QStringLiteral("1.3"), {{QStringLiteral("../outside"), QStringLiteral("plist")}});
    EXPECT_EQ(validatePackage(package).code, 259);
}

TEST_F(PackageValidationTest, OlderPackageExtensionIsAccepted)
{
    const QString older = root.filePath(QStringLiteral("Saved.nv4backup"));
    ASSERT_TRUE(QDir().rename(package, older));
    package = older;
    writeInfo(QStringLiteral("1.3"), {});
    EXPECT_TRUE(validatePackage(package).isValid());
    const QString plain = root.filePath(QStringLiteral("Saved.zip"));
    ASSERT_TRUE(QDir().rename(package, plain));
    EXPECT_EQ(validatePackage(plain).code, 0);
}

} // namespace
