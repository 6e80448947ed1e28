#include "PaneTestSupport.h"

#include "WABTaskTitles.h"
#include "WABTitleController.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QVariantMap storedFile(const QTemporaryDir &dir)
{
    return platform::PropertyList::readFile(dir.filePath(QString::fromLatin1(WABTaskTitles::fileName))).toMap();
}

} // namespace

TEST(TaskTitles, TheComboBoxAnswersKeepWhatIsTyped)
{
    QTemporaryDir dir;
    WABTaskTitles titles(dir.path());
    titles.cleanCache();
    for (const char *title : {"Appointment", "banana", "a", "Cherry"})
        EXPECT_TRUE(titles.addTitleToCombo(QLatin1String(title))) << title;

    struct Case
    {
        const char *typed;
        const char *completion;
    };
    const Case cases[] = {{"ap", "appointment"}, {"APP", "APPointment"}, {"Ban", "Banana"},
                          {"zz", "zz"},          {"banana", "banana"}};
    for (const Case &c : cases)
        EXPECT_EQ(titles.completedString(QLatin1String(c.typed)), QLatin1String(c.completion)) << c.typed;

    // One character is looked up with its case; longer texts without.
    EXPECT_EQ(titles.indexOfItem(QStringLiteral("A")), -1);
    EXPECT_EQ(titles.all().at(titles.indexOfItem(QStringLiteral("a"))), QStringLiteral("a"));
    EXPECT_EQ(titles.all().at(titles.indexOfItem(QStringLiteral("CHERRY"))), QStringLiteral("Cherry"));
    EXPECT_EQ(titles.indexOfItem(QStringLiteral("zz")), -1);
    const int appointment = titles.indexOfItem(QStringLiteral("appointment"));
    EXPECT_EQ(titles.comboItem(appointment, QStringLiteral("app")), QStringLiteral("appointment"));

    EXPECT_FALSE(titles.addTitleToCombo(QStringLiteral("CHERRY")));
    EXPECT_FALSE(titles.addTitleToCombo(QString()));
    EXPECT_FALSE(titles.addTitleToCombo(QStringLiteral("")));
}

TEST(TaskTitles, EveryChangeIsSavedAtOnce)
{
    QTemporaryDir dir;
    WABTaskTitles titles(dir.path());
    ASSERT_TRUE(titles.addTitleToCombo(QStringLiteral("Learnt title")));
    // Nothing waits for the quit: the file already holds it.
    EXPECT_TRUE(storedFile(dir).value(QStringLiteral("All")).toStringList().contains(QStringLiteral("Learnt title")));
    WABTaskTitles reread(dir.path());
    EXPECT_TRUE(reread.all().contains(QStringLiteral("Learnt title")));
}

TEST(TaskTitles, ResetReadsTheLegacyListAndDeletesBothLegacyFiles)
{
    struct Case
    {
        QByteArray legacy; // empty: no file
        bool expectLegacy;
    };
    const QByteArray readable = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>Zeta</string>"
                                "<string>alpha</string><string>Zeta</string></array></plist>";
    const QByteArray emptyList = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    const Case cases[] = {{readable, true}, {emptyList, true}, {"garbage", false}, {{}, false}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        if (!c.legacy.isEmpty()) {
            QFile legacy(dir.filePath(QStringLiteral("taskTitles.plist")));
            ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
            legacy.write(c.legacy);
        }
        QFile other(dir.filePath(QStringLiteral("taskTitlesFromTasks.plist")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();

        WABTaskTitles titles(dir.path()); // no store file yet: reset
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("taskTitles.plist"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("taskTitlesFromTasks.plist"))));
        if (c.legacy == emptyList) {
            EXPECT_TRUE(titles.preferences().isEmpty());
            EXPECT_TRUE(titles.all().isEmpty());
        } else if (c.expectLegacy) {
            EXPECT_EQ(titles.preferences(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta"), QStringLiteral("Zeta")}));
            EXPECT_EQ(titles.all(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta")}));
        } else {
            EXPECT_EQ(titles.preferences().size(), WABTaskTitles::templateTitles().size());
        }
    }
}

class TitlesPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pane = std::make_unique<WABTitleController>(dir.path());
        pane->setupPreferences();
    }
    QTemporaryDir dir;
    std::unique_ptr<WABTitleController> pane;
};

TEST_F(TitlesPane, AnAddedTitleSavedUneditedLeavesNothingBehind)
{
    const qsizetype before = pane->titles().preferences().size();
    pane->addActivated();
    EXPECT_EQ(pane->titles().preferences().size(), before + 1);
    EXPECT_FALSE(pane->addTitleButton()->isEnabled());
    pane->savePreferences();
    EXPECT_EQ(pane->titles().preferences().size(), before);
    EXPECT_FALSE(pane->titles().preferences().contains(QStringLiteral("Title")));
    EXPECT_FALSE(pane->titles().all().contains(QStringLiteral("Title")));
    EXPECT_TRUE(pane->addTitleButton()->isEnabled());
}

TEST(TitlesPaneStored, SavingDropsOnlyTheRowsAddLeftUneditedNotAStoredTitleSpelledTheSame)
{
    QTemporaryDir dir;
    const QVariantMap stored{{QStringLiteral("Preferences"), QStringList{QStringLiteral("Title"), QStringLiteral("Zeta")}},
                             {QStringLiteral("All"), QStringList{QStringLiteral("Title"), QStringLiteral("Zeta")}}};
    ASSERT_TRUE(platform::PropertyList::writeFile(dir.filePath(QString::fromLatin1(WABTaskTitles::fileName)), stored,
                                                  platform::PlistFormat::Xml));
    WABTitleController pane(dir.path());
    pane.setupPreferences();
    pane.addActivated();
    pane.addActivated();
    ASSERT_EQ(pane.titles().preferences().count(QStringLiteral("Title")), 3);

    pane.savePreferences();
    EXPECT_EQ(pane.titles().preferences(), (QStringList{QStringLiteral("Title"), QStringLiteral("Zeta")}));
    EXPECT_EQ(pane.titleTableView()->rowCount(), 2);
    EXPECT_EQ(storedFile(dir).value(QStringLiteral("Preferences")).toStringList(), pane.titles().preferences());
}

TEST_F(TitlesPane, AnEditIntoAnExistingTitleIsRefusedAndTheRowKeepsItsTitle)
{
    BeepCounter beeps;
    pane->addActivated();
    const int row = int(pane->titles().preferences().size()) - 1;
    pane->setTitleForRow(row, QStringLiteral("Invoice Acme"));
    const int invoice = int(pane->titles().preferences().indexOf(QStringLiteral("Invoice Acme")));
    ASSERT_GE(invoice, 0);
    EXPECT_EQ(pane->titleTableView()->currentRow(), invoice);

    // Any case of a title already there.
    pane->setTitleForRow(invoice, QStringLiteral("LUNCH"));
    EXPECT_EQ(BeepCounter::count(), 1);
    EXPECT_TRUE(pane->titles().preferences().contains(QStringLiteral("Invoice Acme")));
    EXPECT_EQ(pane->titles().preferences().count(QStringLiteral("Lunch")), 1);
    EXPECT_EQ(pane->titleTableView()->item(invoice, 0)->text(), QStringLiteral("Invoice Acme"));
}

TEST_F(TitlesPane, RemovingAndCleaningTouchOnlyTheirOwnList)
{
    const int lunch = int(pane->titles().preferences().indexOf(QStringLiteral("Lunch")));
    ASSERT_GE(lunch, 0);
    pane->titleTableView()->selectRow(lunch);
    pane->removeActivated();
    EXPECT_FALSE(pane->titles().preferences().contains(QStringLiteral("Lunch")));
    EXPECT_TRUE(pane->titles().all().contains(QStringLiteral("Lunch")));

    AlertAnswers ok(0);
    pane->cleanCacheActivated();
    EXPECT_TRUE(pane->titles().all().isEmpty());
    EXPECT_EQ(pane->numberOfItems(), 0);
    pane->savePreferences();
    EXPECT_EQ(pane->titles().all(), pane->titles().preferences());
}
