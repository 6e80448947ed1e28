// libzip is opened on first use, from a library of its own: a process that
// reads and writes no archive never loads it (nor the cryptography library
// it needs), and one where it cannot be loaded gets an error value from every
// call instead of a crash.

#include "platform/testmain/ChildProcess.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zip = platform::zip;

namespace {

bool libzipIsLoaded()
{
    return childprocess::libraryIsLoaded("libzip.so");
}

const QList<std::pair<QString, QByteArray>> kMembers = {
    {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
    {QStringLiteral("content.xml"), "<office:document-content/>"},
};

} // namespace

// Run by the tests below in a process of their own.
TEST(ZipBackendChild, LoadsLibzipOnlyWhenAnArchiveIsUsed)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by ZipBackend.LibzipIsLoadedOnFirstUse";
    EXPECT_FALSE(libzipIsLoaded()) << "the zip layer alone loads no libzip";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.odt"));
    QString error;
    ASSERT_TRUE(zip::createArchive(path, kMembers, &error)) << error.toStdString();
    EXPECT_TRUE(libzipIsLoaded());
    EXPECT_EQ(zip::memberNames(path), QStringList({QStringLiteral("mimetype"), QStringLiteral("content.xml")}));
    ASSERT_TRUE(zip::replaceMembers(path, {{QStringLiteral("content.xml"), "<replaced/>"}}, &error))
        << error.toStdString();
    EXPECT_EQ(zip::readMember(path, QStringLiteral("content.xml")), QByteArray("<replaced/>"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const std::optional<QByteArray> copy = zip::replaceMembersInData(data, {{QStringLiteral("extra.xml"), "<x/>"}});
    ASSERT_TRUE(copy);
    EXPECT_EQ(zip::readMemberFromData(*copy, QStringLiteral("extra.xml")), QByteArray("<x/>"));
    EXPECT_EQ(zip::readMemberFromData(*copy, QStringLiteral("mimetype")), kMembers.first().second);
}

TEST(ZipBackendChild, EveryCallAnswersAnErrorWithoutLibzip)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by ZipBackend.WithoutLibzipCallsAnswerErrors";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.odt"));
    const QString name = QStringLiteral("content.xml");
    const struct
    {
        const char *call;
        std::function<bool(QString *)> succeeds;
    } cases[] = {
        {"createArchive", [&](QString *e) { return zip::createArchive(path, kMembers, e); }},
        {"memberNames", [&](QString *e) { return zip::memberNames(path, e).has_value(); }},
        {"readMember", [&](QString *e) { return zip::readMember(path, name, e).has_value(); }},
        {"replaceMembers", [&](QString *e) { return zip::replaceMembers(path, kMembers, e); }},
        {"readMemberFromData", [&](QString *e) { return zip::readMemberFromData("PK", name, e).has_value(); }},
        {"replaceMembersInData", [&](QString *e) { return zip::replaceMembersInData("PK", kMembers, e).has_value(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        QString error;
        EXPECT_FALSE(c.succeeds(&error));
        EXPECT_TRUE(error.startsWith(QLatin1String("libzip cannot be loaded: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("/nonexistent/libplatform_zipbackend.so"))) << error.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(libzipIsLoaded());
}

TEST(ZipBackend, LibzipIsLoadedOnFirstUse)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(QStringLiteral("ZipBackendChild.LoadsLibzipOnlyWhenAnArchiveIsUsed"));
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}

TEST(ZipBackend, WithoutLibzipCallsAnswerErrors)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(
        QStringLiteral("ZipBackendChild.EveryCallAnswersAnErrorWithoutLibzip"),
        {{QStringLiteral("PELMORA_ZIP_LIBRARY"), QStringLiteral("/nonexistent/libplatform_zipbackend.so")}});
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}
