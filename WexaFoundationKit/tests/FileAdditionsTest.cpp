#include "WFKFileManagerAdditions.h"
#include "WFKPropertyListSerializationAdditions.h"
#include "WFKWorkspaceAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

TEST(WFKFileManagerAdditions, createsEveryMissingFolderWithExactPermissions)
{
    QTemporaryDir root;
    const QString deep = root.path() + "/a/b/c";
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const mode_t savedMask = ::umask(077);
    EXPECT_TRUE(WFKFileManagerAdditions::createDirectoriesAtPath(deep, ownerOnly | QFileDevice::ReadGroup
                                                                          | QFileDevice::ExeGroup));
    ::umask(savedMask);
    for (const QString &folder : {root.path() + "/a", root.path() + "/a/b", deep})
        EXPECT_EQ(modeOf(folder), mode_t(0750)) << folder.toStdString(); // the umask did not narrow it

    // Existing folders are success and keep their permissions.
    EXPECT_TRUE(WFKFileManagerAdditions::createDirectoriesAtPath(deep, ownerOnly));
    EXPECT_EQ(modeOf(deep), mode_t(0750));
    EXPECT_TRUE(WFKFileManagerAdditions::createDirectoriesAtPath(root.path() + "/a/../d/"));
    EXPECT_TRUE(QFileInfo(root.path() + "/d").isDir());

    QFile blocker(root.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WFKFileManagerAdditions::createDirectoriesAtPath(root.path() + "/file/sub"));
    EXPECT_FALSE(WFKFileManagerAdditions::createDirectoriesAtPath(QString()));
}

TEST(WFKPropertyListSerializationAdditions, writesAtomicallyAndReadsBackWithTheFormat)
{
    QTemporaryDir root;
    const QString path = root.path() + "/list.plist";
    const QVariantMap value{{"name", "Pelmora"}, {"count", qint64(3)}, {"flags", QVariantList{true, false}}};
    for (auto format : {platform::PlistFormat::Xml, platform::PlistFormat::Binary}) {
        QString error;
        ASSERT_TRUE(WFKPropertyListSerializationAdditions::write(value, path, format, &error)) << error.toStdString();
        platform::PlistFormat readFormat = format == platform::PlistFormat::Xml ? platform::PlistFormat::Binary
                                                                                 : platform::PlistFormat::Xml;
        EXPECT_EQ(WFKPropertyListSerializationAdditions::propertyListFromFile(path, &readFormat, &error), value);
        EXPECT_EQ(readFormat, format);
    }

    // A value with no property-list form fails and leaves the old file whole.
    QString error;
    EXPECT_FALSE(WFKPropertyListSerializationAdditions::write(QVariantMap{{"url", QUrl("http://x")}}, path,
                                                              platform::PlistFormat::Xml, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(WFKPropertyListSerializationAdditions::propertyListFromFile(path), value);

    error.clear();
    EXPECT_FALSE(WFKPropertyListSerializationAdditions::propertyListFromFile(root.path() + "/missing.plist",
                                                                             nullptr, &error)
                     .isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(WFKWorkspaceAdditions, findsInstalledApplicationsByIdentifierOnly)
{
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile desktop(applications + "/org.example.Tool.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nExec=tool\n");
    desktop.close();

    EXPECT_EQ(WFKWorkspaceAdditions::urlOfApplicationWithIdentifier("org.example.Tool"),
              QUrl::fromLocalFile(desktop.fileName()));
    for (const char *id : {"org.example.Missing", "", "../applications/org.example.Tool", ".hidden"})
        EXPECT_TRUE(WFKWorkspaceAdditions::urlOfApplicationWithIdentifier(id).isEmpty()) << id;
}
