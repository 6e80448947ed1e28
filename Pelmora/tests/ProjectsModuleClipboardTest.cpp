#include "ProjectsModuleFixture.h"

#include "WABProjectClipboard.h"

#include "platform/foundation/PropertyList.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

using namespace platform;

namespace {

QString projectsMime()
{
    const QString known = mimeTypeForPasteboardType(WABProjectClipboard::kProjectsType);
    return known.isEmpty() ? QStringLiteral("application/x-pelmora-") + WABProjectClipboard::kProjectsType : known;
}

} // namespace

class ProjectsModuleClipboardTest : public ProjectsModuleFixture
{
};

TEST_F(ProjectsModuleClipboardTest, PastingTwiceMakesDistinctProjectsWithTheirCategory)
{
    openModel();
    WABProject *original = newProject(QStringLiteral("Source"));
    addStep(original, QStringLiteral("Step"));
    original->setCategoryIds({QStringLiteral("cat-1")});
    original->setPrimaryCategoryId(QStringLiteral("cat-1"));
    ASSERT_TRUE(model->saveDataSource());
    std::unique_ptr<QMimeData> data(WABProjectClipboard::mimeDataForProjects({original}));

    QString problem;
    const auto entries = WABProjectClipboard::read(data.get(), &problem);
    ASSERT_TRUE(entries) << problem.toStdString();
    const auto first = WABProjectClipboard::paste(*entries, context(), model->projectManager()->primaryStore());
    const auto second = WABProjectClipboard::paste(*entries, context(), model->projectManager()->primaryStore());
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    ASSERT_TRUE(model->saveDataSource());
    QSet<QString> projectIds{original->uniqueId(), first[0]->uniqueId(), second[0]->uniqueId()};
    EXPECT_EQ(projectIds.size(), 3);
    QSet<QString> stepIds;
    for (WABProject *project : {original, first[0], second[0]}) {
        ASSERT_EQ(project->steps().size(), 1);
        stepIds.insert(project->steps().first()->uniqueId());
    }
    EXPECT_EQ(stepIds.size(), 3);
    EXPECT_NE(first[0]->process()->uniqueId(), second[0]->process()->uniqueId());
    EXPECT_EQ(first[0]->summary(), QStringLiteral("Source"));
    EXPECT_EQ(second[0]->primaryCategoryId(), QStringLiteral("cat-1"));
    EXPECT_EQ(second[0]->categoryIds(), QSet<QString>{QStringLiteral("cat-1")});
}

TEST_F(ProjectsModuleClipboardTest, ForeignClipboardDataIsRefused)
{
    openModel();
    WABProject *original = newProject(QStringLiteral("Source"));
    ASSERT_TRUE(model->saveDataSource());
    const QVariantMap good = original->dictionaryRepresentation();
    const auto clipboardWith = [](const QVariant &forms) {
        auto *data = new QMimeData();
        data->setData(projectsMime(), PropertyList::write(forms, PlistFormat::Binary));
        return std::unique_ptr<QMimeData>(data);
    };
    QVariantMap badId = good;
    badId.insert(QStringLiteral("uniqueId"), QStringLiteral("../../etc/passwd"));
    QVariantMap unknown = good;
    unknown.insert(QStringLiteral("runScript"), QStringLiteral("rm -rf ~"));
    const struct
    {
        const char *what;
        QVariant forms;
    } table[] = {
        {"a bad unique id", QVariantList{badId}},
        {"an unknown key", QVariantList{unknown}},
        {"not a list", good},
        {"a list of texts", QVariantList{QStringLiteral("x")}},
    };
    for (const auto &row : table) {
        auto data = clipboardWith(row.forms);
        QString problem;
        EXPECT_FALSE(WABProjectClipboard::read(data.get(), &problem)) << row.what;
        EXPECT_FALSE(problem.isEmpty()) << row.what;
    }
    auto fine = clipboardWith(QVariantList{good});
    EXPECT_TRUE(WABProjectClipboard::read(fine.get()));
    EXPECT_FALSE(WABProjectClipboard::read(nullptr));
    EXPECT_EQ(model->projectManager()->findAllProjects()->size(), 1);
}

// A project built on a process template keeps the template's process id when
// pasted (that is how it finds its template again); a project with a process
// of its own gets new ids for the process and every step.
TEST_F(ProjectsModuleClipboardTest, AProcessTemplateKeepsItsIdAndAnOwnProcessIsRenewed)
{
    openModel();
    WABProjectProcess *audit = storedTemplate(QStringLiteral("Audit"), {100});
    WABProject *onTemplate = newProject(QStringLiteral("On template"));
    onTemplate->process()->setUniqueId(audit->uniqueId());
    WABProject *own = newProject(QStringLiteral("Own"));
    addStep(own, QStringLiteral("Step"));
    ASSERT_TRUE(model->saveDataSource());
    const QString ownProcess = own->process()->uniqueId();
    const QString ownStep = own->steps().first()->uniqueId();
    std::unique_ptr<QMimeData> data(WABProjectClipboard::mimeDataForProjects({onTemplate, own}));

    const auto entries = WABProjectClipboard::read(data.get());
    ASSERT_TRUE(entries);
    const auto made = WABProjectClipboard::paste(*entries, context(), model->projectManager()->primaryStore());
    ASSERT_EQ(made.size(), 2);
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(made[0]->summary(), QStringLiteral("On template"));
    EXPECT_NE(made[0]->uniqueId(), onTemplate->uniqueId());
    EXPECT_EQ(made[0]->process()->uniqueId(), audit->uniqueId());
    EXPECT_EQ(made[1]->summary(), QStringLiteral("Own"));
    EXPECT_NE(made[1]->uniqueId(), own->uniqueId());
    EXPECT_NE(made[1]->process()->uniqueId(), ownProcess);
    ASSERT_EQ(made[1]->steps().size(), 1);
    EXPECT_NE(made[1]->steps().first()->uniqueId(), ownStep);
}
