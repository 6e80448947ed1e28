#include "ProjectBrowserFixture.h"
#include "WABNMGroupView.h"
#include "WABProjectBasicController.h"
#include "WABProjectBrowserRules.h"
#include "WABProjectTableView.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ProjectBrowserRules, TypeSelectSearchesFromTheSelectionInTheSortDirection)
{
    const QStringList ascending = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bêta two"),
                                   QStringLiteral("Delta"), QStringLiteral("Écho"), QStringLiteral("Zulu")};
    const struct
    {
        int selected;
        const char *typed;
        int expected;
    } cases[] = {
        {0, "be", 1},   // below the selection
        {4, "be", 2},   // above it: walks up to the nearest one
        {1, "BETA", 1}, // the selection matches itself, case ignored
        {0, "bet", 1},
        {0, "echo", 4}, // accents ignored
        {0, "xyz", -1},
        {0, "Alphabet", -1}, // longer than every text
        {-1, "be", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABProjectBrowserRules::typeSelectMatch(ascending, c.selected, QString::fromUtf8(c.typed), true),
                  c.expected)
            << c.typed << " from " << c.selected;
    }
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    // Zulu Écho Delta Bêta two Beta Alpha: from Zulu, "be" lies below.
    EXPECT_EQ(WABProjectBrowserRules::typeSelectMatch(descending, 0, QStringLiteral("be"), false), 3);
    EXPECT_EQ(WABProjectBrowserRules::typeSelectMatch(descending, 5, QStringLiteral("de"), false), 2);
    // Full-width letters count as their plain forms.
    EXPECT_EQ(WABProjectBrowserRules::typeSelectMatch(ascending, 0, QStringLiteral("ｄｅ"), true), 3);
}

TEST(ProjectBrowserRules, ColumnsRowSizesAndDates)
{
    for (const char *off : {"status", "overdue", "hasNote", "priority", "dtstart", "dtend", "completedDate", "category"})
        EXPECT_FALSE(WABProjectBrowserRules::allowsTypeSelect(QString::fromLatin1(off))) << off;
    EXPECT_TRUE(WABProjectBrowserRules::allowsTypeSelect(QStringLiteral("summary")));
    EXPECT_TRUE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("priority")));
    EXPECT_TRUE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("status")));
    EXPECT_FALSE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("summary")));

    const struct
    {
        const char *code;
        double regular;
        double bold;
    } sizes[] = {{"0", 11, 12}, {"1", 13, 13}, {"2", 15, 14}, {"", 15, 14}};
    for (const auto &c : sizes) {
        const auto fonts = WABProjectBrowserRules::rowFonts(QString::fromLatin1(c.code));
        EXPECT_EQ(fonts.regularSize, c.regular) << c.code;
        EXPECT_EQ(fonts.boldSize, c.bold) << c.code;
    }
    EXPECT_TRUE(WABProjectBrowserRules::dateCellTitle(QDateTime()).isEmpty());
    EXPECT_FALSE(WABProjectBrowserRules::dateCellTitle(QDateTime::currentDateTime()).isEmpty());
}

// A browser whose save panel answers a fixed path.
class TestBrowser : public WABProjectBasicController
{
public:
    QString path;
    int asked = 0;

protected:
    void askForExportPath(std::function<void(const QString &)> done) override
    {
        ++asked;
        done(path);
    }
};

class ProjectBrowser : public ProjectBrowserFixture
{
protected:
    void SetUp() override
    {
        ProjectBrowserFixture::SetUp();
        for (const char *name : {"Alpha", "Beta", "Gamma"})
            projects << newProject(QString::fromLatin1(name));
        platform::ObjectStoreError error;
        ASSERT_TRUE(manager->saveToArchive(&error));
        browser.setProjectManager(manager.get());
        browser.projectsArrayController()->setAvoidsEmptySelection(false);
        QVariantList content;
        for (WABProject *project : projects)
            content << QVariant::fromValue<QObject *>(project);
        browser.setContent(content);
    }
    QVariant readBack(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return platform::PropertyList::read(file.readAll());
    }

    QList<WABProject *> projects;
    TestBrowser browser;
};

TEST_F(ProjectBrowser, ExportOneAsADictionaryTwoAsAnArray)
{
    browser.path = dir.filePath(QStringLiteral("one.plist"));
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[1])});
    browser.export_(nullptr);
    const QVariant one = readBack(browser.path);
    ASSERT_EQ(one.metaType().id(), QMetaType::QVariantMap);
    EXPECT_EQ(one.toMap().value(QStringLiteral("summary")).toString(), QStringLiteral("Beta"));

    browser.path = dir.filePath(QStringLiteral("two.plist"));
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0]), QVariant::fromValue<QObject *>(projects[2])});
    browser.export_(nullptr);
    EXPECT_EQ(readBack(browser.path).toList().size(), 2);

    // Nothing selected: the selection export does not even ask.
    browser.setSelectedObjects({});
    const int asked = browser.asked;
    browser.export_(nullptr);
    EXPECT_EQ(browser.asked, asked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ProjectBrowser, ExportAllWritesEveryProjectWhateverIsSelected)
{
    browser.setSelectedObjects({});
    browser.path = dir.filePath(QStringLiteral("all.plist"));
    browser.exportAll(nullptr);
    EXPECT_EQ(readBack(browser.path).toList().size(), 3);
}

TEST_F(ProjectBrowser, AFailedWriteIsShown)
{
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0])});
    browser.path = dir.filePath(QStringLiteral("missing-folder/out.plist"));
    browser.export_(nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(QFile::exists(browser.path));
}

TEST_F(ProjectBrowser, PriorityTagTypeSelectAndFetchedContent)
{
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0]), QVariant::fromValue<QObject *>(projects[2])});
    QObject item;
    item.setProperty("tag", 3);
    browser.changePriority(&item);
    EXPECT_EQ(projects[0]->priority(), 3);
    EXPECT_EQ(projects[1]->priority(), 0);
    EXPECT_EQ(projects[2]->priority(), 3);

    EXPECT_EQ(browser.projectsMatchingFetchPredicate().size(), 3);

    browser.setColumnIdentifiers({QStringLiteral("summary"), QStringLiteral("priority")});
    browser.projectsArrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"))});
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0])});
    EXPECT_TRUE(browser.shouldTypeSelect());
    EXPECT_EQ(browser.nextTypeSelectMatch(QStringLiteral("ga")), 2);
    browser.projectsArrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("priority"))});
    EXPECT_FALSE(browser.shouldTypeSelect());
}

TEST_F(ProjectBrowser, RemoveButtonOnlyWithItsDefault)
{
    browser.setupInterface();
    EXPECT_NE(browser.addProjectButton(), nullptr);
    EXPECT_FALSE(browser.addProjectButton()->isEnabled());
    EXPECT_EQ(browser.removeProjectButton(), nullptr);
    EXPECT_EQ(browser.searchTextFieldPlaceHolderString(), QStringLiteral("Search Projects"));

    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    TestBrowser withRemove;
    withRemove.setupInterface();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
    ASSERT_NE(withRemove.removeProjectButton(), nullptr);
    EXPECT_FALSE(withRemove.removeProjectButton()->isEnabled());
}

} // namespace
