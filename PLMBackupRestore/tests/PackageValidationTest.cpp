// Package checks shared by the backup writer and the restorer.

#include "RestoreFixture.h"

#include <QDir>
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

TEST_F(PackageValidationTest, WhatTheUserReadsComesThroughTheLookupWithTheFileNamed)
{
    // A table that brackets the texts it holds; others answer themselves.
    const QStringList table{QStringLiteral("The provided backup bundle is invalid or corrupted."),
                            QStringLiteral("A required file can't be found:%1 type:%2"),
                            QStringLiteral("The provided backup bundle is invalid."),
                            QStringLiteral("The provided backup bundle does not seem to be a Pelmora Backup package!")};
    const auto lookup = [&](const QString &english) {
        return table.contains(english) ? QStringLiteral("[%1]").arg(english) : english;
    };
    struct Case {
        const char *what;
        std::function<void()> make;
        QString description;
        QString reason;
    };
    const Case cases[] = {
        {"missing file whose name holds a format mark",
         [this] { writeInfo(QStringLiteral("1.3"), {{QStringLiteral("odd%2name"), QStringLiteral("data")}}); },
         QStringLiteral("[The provided backup bundle is invalid or corrupted.]"),
         QStringLiteral("[A required file can't be found:odd%2name type:data]")},
        {"damaged file keeps its detail after the reason",
         [this] {
             QFile f(QDir(package).filePath(QStringLiteral("Tasks.coredata")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
             f.close();
             writeInfo(QStringLiteral("1.3"), {{QStringLiteral("Tasks"), QStringLiteral("coredata")}});
         },
         QStringLiteral("[The provided backup bundle is invalid or corrupted.]"),
         QStringLiteral("[A required file can't be found:Tasks type:coredata] (")},
        {"no keys", [this] { writeInfo(QVariant(), {}, false); },
         QStringLiteral("[The provided backup bundle is invalid.]"),
         QStringLiteral("[The provided backup bundle does not seem to be a Pelmora Backup package!]")},
        {"newer format not in the table", [this] { writeInfo(QStringLiteral("1.4"), {}); },
         QStringLiteral("The provided backup was made by a newer version of Pelmora."),
         QStringLiteral("Backup format 1.4 can't be restored: this restorer reads formats up to 1.3.")},
    };
    for (const Case &c : cases) {
        QFile::remove(QDir(package).filePath(QStringLiteral("Tasks.coredata")));
        c.make();
        const auto error = validatePackage(package);
        ASSERT_FALSE(error.isValid()) << c.what;
        const auto shown = error.localized(lookup);
        EXPECT_EQ(shown.code, error.code) << c.what;
        EXPECT_EQ(shown.description, c.description) << c.what;
        EXPECT_TRUE(shown.failureReason.startsWith(c.reason)) << c.what << ": " << shown.failureReason.toStdString();
        // Without a table the English reason is what was shown before.
        EXPECT_EQ(error.localized([](const QString &english) { return english; }).failureReason, error.failureReason)
            << c.what;
    }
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
