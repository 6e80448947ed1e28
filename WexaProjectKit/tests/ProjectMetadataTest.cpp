#include "ProjectFixture.h"

#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QFileInfo>

using namespace platform;

class ProjectMetadataTest : public ProjectFixture
{
protected:
    QString fileOf(WABProject *project) const
    {
        return dir.filePath(QStringLiteral("meta/%1.nv4project").arg(project->uniqueId()));
    }
    QVariantMap written(WABProject *project)
    {
        WABProject::spotlightQueue().waitUntilIdle();
        return PropertyList::readFile(fileOf(project)).toMap();
    }
};

TEST_F(ProjectMetadataTest, SavingWritesTheFileWithLabels)
{
    WABProject *project = newProject(QStringLiteral("Garden"));
    save();
    QVariantMap metadata = written(project);
    EXPECT_EQ(metadata.value(QStringLiteral("summary")).toString(), QStringLiteral("Garden"));
    EXPECT_EQ(metadata.value(QStringLiteral("status")).toString(), QStringLiteral("Not Started Yet"));
    EXPECT_EQ(metadata.value(QStringLiteral("uniqueId")).toString(), project->uniqueId());

    struct Case
    {
        int stars;
        const char *label;
    } cases[] = { { 3, "Normal Priority" }, { 5, "Highest Priority" }, { 0, "None" } };
    for (const Case &c : cases) {
        project->setPriority(c.stars);
        save();
        EXPECT_EQ(written(project).value(QStringLiteral("priority")).toString(), QString::fromLatin1(c.label))
            << c.stars;
    }
    project->setStatus(64);
    save();
    EXPECT_EQ(written(project).value(QStringLiteral("status")).toString(), QStringLiteral("64"))
        << "a code without a label";
}

// Only a change of a value the project importer reads rewrites the file; the
// objective, the picture and the automatic-percent switch ride along with
// the next such save.
TEST_F(ProjectMetadataTest, OnlyTheValuesTheImporterReadsRewriteIt)
{
    WABProject *project = newProject(QStringLiteral("Garden"));
    project->setObjective(QStringLiteral("Grow"));
    save();
    ASSERT_EQ(written(project).value(QStringLiteral("objective")).toString(), QStringLiteral("Grow"));
    const struct {
        const char *what;
        std::function<void()> change;
        bool rewrites;
    } cases[] = {
        { "objective", [&] { project->setObjective(QStringLiteral("Harvest")); }, false },
        { "automaticPercentComplete", [&] { project->setAutomaticPercentComplete(true); }, false },
        { "image",
            [&] {
                QImage picture(8, 8, QImage::Format_ARGB32);
                picture.fill(Qt::green);
                project->setImage(picture);
            },
            false },
        { "due date", [&] { project->setDtend(QDateTime(QDate(2030, 5, 1), QTime(12, 0), QTimeZone::utc())); }, true },
    };
    for (const auto &c : cases) {
        // A marker in the file shows whether the save wrote it again.
        const QVariantMap before = written(project);
        QVariantMap marked = before;
        marked.insert(QStringLiteral("marker"), true);
        ASSERT_TRUE(PropertyList::writeFile(fileOf(project), marked, PlistFormat::Xml));
        c.change();
        save();
        EXPECT_EQ(!written(project).contains(QStringLiteral("marker")), c.rewrites) << c.what;
    }
    // The rewrite carries the values changed meanwhile.
    const QVariantMap last = written(project);
    EXPECT_EQ(last.value(QStringLiteral("objective")).toString(), QStringLiteral("Harvest"));
    EXPECT_TRUE(last.contains(QStringLiteral("image")));
    EXPECT_TRUE(last.value(QStringLiteral("automaticPercentComplete")).toBool());
}

TEST_F(ProjectMetadataTest, DeletingRemovesTheFileAndMemoryProjectsHaveNone)
{
    WABProject *project = newProject(QStringLiteral("Gone soon"));
    save();
    const QString path = fileOf(project);
    written(project);
    ASSERT_TRUE(QFile::exists(path));
    context()->deleteObject(project);
    save();
    WABProject::spotlightQueue().waitUntilIdle();
    EXPECT_FALSE(QFile::exists(path));

    WABProject *scratch = newProject(QStringLiteral("In memory"));
    context()->assignObjectToPersistentStore(scratch, manager->inMemoryStore());
    save();
    EXPECT_FALSE(QFile::exists(fileOf(scratch)));
}

TEST_F(ProjectMetadataTest, FilesStayInsideTheirFolderAndAreNeverEmptied)
{
    WABProject *project = newProject(QStringLiteral("Kept"));
    save();
    const QVariantMap good = written(project);
    ASSERT_FALSE(good.isEmpty());
    // An empty dictionary never replaces a good file.
    EXPECT_FALSE(WABProjectSpotlightQueue::performItem({ true, project->uniqueId(), QVariantMap() }));
    EXPECT_EQ(PropertyList::readFile(fileOf(project)).toMap(), good);
    // Ids that are not unique ids name no file.
    for (const char *id : { "../x", "../../outside", "a/b", "" }) {
        EXPECT_TRUE(WABProject::metadataFilePathForUniqueId(QString::fromLatin1(id)).isEmpty()) << id;
        EXPECT_FALSE(WABProjectSpotlightQueue::performItem({ true, QString::fromLatin1(id), good })) << id;
        EXPECT_FALSE(WABProjectSpotlightQueue::performItem({ false, QString::fromLatin1(id) })) << id;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.nv4project"))));
    // No temporary file is left beside the written ones.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("meta"))).entryList(QDir::Files).size(), 1);
}

TEST_F(ProjectMetadataTest, TheRebuildWritesEveryStoredProject)
{
    WABProject *a = newProject(QStringLiteral("A"));
    WABProject *b = newProject(QStringLiteral("B"));
    save();
    WABProject::spotlightQueue().waitUntilIdle();
    manager->resetMetadataDirectory();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("meta"))));
    EXPECT_TRUE(manager->createLackingMetadataFiles());
    EXPECT_FALSE(written(a).isEmpty());
    EXPECT_FALSE(written(b).isEmpty());
}

// Dates cleared after being set (a project completed, then opened again;
// its start and end taken away) leave the form: the metadata file is still
// written and the copy form still makes a property list.
TEST_F(ProjectMetadataTest, ClearedDatesLeaveTheFormsAndTheFileIsStillWritten)
{
    WABProject *project = newProject(QStringLiteral("Garden"));
    const QDateTime day(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    project->setCompletedDate(day);
    project->setDtstart(day);
    project->setDtend(day);
    save();
    ASSERT_EQ(written(project).value(QStringLiteral("dtstart")).toDateTime(), day);

    project->setCompletedDate(QDateTime());
    project->setDtstart(QDateTime());
    project->setDtend(QDateTime());
    project->setSummary(QStringLiteral("Garden again"));
    save();
    const QVariantMap metadata = written(project);
    EXPECT_EQ(metadata.value(QStringLiteral("summary")).toString(), QStringLiteral("Garden again"));
    for (const char *key : { "completedDate", "dtstart", "dtend" })
        EXPECT_FALSE(metadata.contains(QLatin1String(key))) << key;

    QString error;
    const QByteArray bytes = PropertyList::write(QVariantList { project->dictionaryRepresentation() },
        PlistFormat::Binary, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    EXPECT_EQ(PropertyList::read(bytes).toList().value(0).toMap().value(QStringLiteral("summary")).toString(),
        QStringLiteral("Garden again"));
}
