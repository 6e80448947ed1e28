// The projects module in the assembled program: a project given a process
// and steps in its editor, records made for a step and dropped on it,
// archiving, categories from the panel, the search field and the window
// title per source; what is made is kept across a quit and a start.

#include "ProgramFixture.h"

#include <QFile>

#include <sqlite3.h>

namespace programtest {
namespace {

const QString kMainWindowClass = QStringLiteral("WABMainWindow");

class ProjectsProgram : public StartedProgramFixture
{
protected:
    void restartInTheProjects()
    {
        ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
        chooseModule(QStringLiteral("Projects"));
    }

    // The project list's rows, by the project's title.
    bool listShows(const QString &title)
    {
        for (const QString &row : rows({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}))
            if (row.split(QLatin1Char('\t')).contains(title))
                return true;
        return false;
    }

    // The project list's rows, once it shows that many (a save refetches
    // the list after the turn of the loop that made it).
    QStringList projectRows(qsizetype expected)
    {
        QStringList shown;
        for (int round = 0; round < 30; ++round) {
            shown = rows({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
            if (shown.size() == expected)
                break;
            sync(100 * timeScale());
        }
        return shown;
    }

    // Deletes every contact from the contact store's file.
    bool deleteContacts()
    {
        sqlite3 *db = nullptr;
        const QByteArray path = (dataFolder() + QStringLiteral("/AddressBook/AddressBook.sqlite")).toUtf8();
        const bool done = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(db, "DELETE FROM records WHERE kind = 'ABPerson'", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    // The questions shown, once one is (a busy machine shows them late).
    QStringList waitForAlerts()
    {
        QStringList shown = alerts();
        for (int round = 0; round < 30 && shown.isEmpty(); ++round) {
            sync(100 * timeScale());
            shown = alerts();
        }
        return shown;
    }

    // The resources listed under the process strip (group rows included).
    QStringList resources() { return rows({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")}); }

    bool resourcesShow(const QString &title)
    {
        for (const QString &row : resources())
            if (row == title)
                return true;
        return false;
    }

    QString searchText() { return text({.window = kMainWindowClass, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")}); }
};


TEST_F(ProjectsProgram, ATaskAndAnEventMadeForAStepAreStoredAsItsResources)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    // The pane below the list shows what the editor saved, the project
    // still selected.
    const QJsonArray labels = call(QStringLiteral("widgets"), {{QLatin1String("window"), kMainWindowClass},
                                                                {QLatin1String("class"), QStringLiteral("QLabel")}})
                                  .value(QLatin1String("widgets"))
                                  .toArray();
    QStringList shownTitles;
    for (const QJsonValue &label : labels)
        shownTitles << label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_TRUE(shownTitles.contains(QStringLiteral("Project Process: Launch process - 2 steps")))
        << shownTitles.join(QLatin1Char('|')).toStdString();
    // Each step's name and, after a Tab, its weight went to their own columns.
    EXPECT_EQ(query(dataFolder() + QStringLiteral("/Projects.coredata"),
                    QStringLiteral("SELECT a_summary, a_percent FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                   "AND r_process IS NOT NULL ORDER BY a_summary DESC")),
              (QList<QVariantList>{{QStringLiteral("Design"), 40}, {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));

    // The step's menu, on its segment: a task, typed and saved in its window.
    rightClick(projectStepStrip(), projectStepPoint(0, 2));
    choosePopupItem(QStringLiteral("New Task for Step"));
    sync(500);
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("New Task"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    click({.window = QStringLiteral("New Task"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Write the brief"));
    key(QStringLiteral("Return"));
    // The task's card ends its edit with its edit button.
    click({.window = QStringLiteral("New Task"), .cls = QStringLiteral("WABMetalOnOffButton")});
    sync(300);

    // An event: its window has its start and end.
    rightClick(projectStepStrip(), projectStepPoint(0, 2));
    choosePopupItem(QStringLiteral("New Event for Step"));
    sync(500);
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("New Event"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("New Event")},
                                               {QLatin1String("class"), QStringLiteral("WTKARUnitTextField")}})
                  .value(QLatin1String("widgets"))
                  .toArray()
                  .size(),
              6)
        << "the day, month, year and hour fields of the start and of the end";
    click({.window = QStringLiteral("New Event"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Design review"));
    key(QStringLiteral("Return"));
    click({.window = QStringLiteral("New Event"), .text = QStringLiteral("Done")});
    sync(300);
    dismissWindows();

    const auto stored = [this] {
        return query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                     QStringLiteral("SELECT count(*) FROM t_CalendarElement WHERE a_summary = ?"), {QStringLiteral("Write the brief")})
                   .value(0)
                   .value(0)
                   .toInt()
            + query(dataFolder() + QStringLiteral("/Events.coredata"),
                    QStringLiteral("SELECT count(*) FROM t_CalendarElement WHERE a_summary = ?"), {QStringLiteral("Design review")})
                  .value(0)
                  .value(0)
                  .toInt();
    };
    EXPECT_EQ(stored(), 2);
    EXPECT_TRUE(resourcesShow(QStringLiteral("Write the brief"))) << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("Design review"))) << resources().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_EQ(stored(), 2);
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Write the brief"))) << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("Design review"))) << resources().join(QLatin1Char('|')).toStdString();
    // The other step has none of them.
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    EXPECT_FALSE(resourcesShow(QStringLiteral("Write the brief")));
}

TEST_F(ProjectsProgram, AContactFromTheDataPickerAndAFileAreResourcesUntilTheContactIsDeleted)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));

    // A contact dragged from the data picker onto the step's resources.
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync(500);
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")},
         {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")});
    sync(300);
    EXPECT_TRUE(resourcesShow(QStringLiteral("Ada"))) << resources().join(QLatin1Char('|')).toStdString();

    // A file chosen with the add button.
    const QString path = home() + QStringLiteral("/brief.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the brief\n");
    file.close();
    click({.window = kMainWindowClass, .name = QStringLiteral("addFileButton")});
    chooseFile(path);
    sync(300);
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt"))) << resources().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Ada"))) << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt")));

    // The contact deleted from the contact store while the program was not
    // running (as another program syncing it would): the step keeps it in
    // the project store but no longer lists it, under any name.
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    ASSERT_TRUE(deleteContacts());
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    const QStringList shown = resources();
    EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QLatin1String("Ada"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QLatin1String("ABPerson"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt")));
}

TEST_F(ProjectsProgram, AProjectIsArchivedFromTheMenuBarAndFromTheListsMenu)
{
    chooseModule(QStringLiteral("Projects"));
    sync(500);
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    sync(300);
    ASSERT_EQ(projectRows(2).size(), 2);
    selectRow(0, {}, {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
    ASSERT_TRUE(menu(QStringLiteral("Projects > Archive Project")));
    // An open project: archived as it is (the question is answered once it shows).
    if (!waitForAlerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync(300);
    EXPECT_EQ(projectRows(1).size(), 1);

    // The list's own menu on the other one.
    selectRow(0, {}, {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
    rightClick({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}, QPoint(60, 8));
    choosePopupItem(QStringLiteral("Archive Project"));
    if (!waitForAlerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync(300);
    EXPECT_TRUE(projectRows(0).isEmpty());

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), {.window = kMainWindowClass, .cls = QStringLiteral("QListWidget")}));
    sync(300);
    EXPECT_EQ(projectRows(2).size(), 2);
}

TEST_F(ProjectsProgram, ACategorySetInThePanelIsKeptAfterAQuit)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    sync(300);
    ASSERT_TRUE(select(QStringLiteral("New Project"), {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync(500);
    call(QStringLiteral("select"), {{QLatin1String("title"), QStringLiteral("Work")},
                                    {QLatin1String("window"), QStringLiteral("Categories")},
                                    {QLatin1String("column"), 0}});
    sync(500);
    const auto categoryRows = [this] {
        return query(dataFolder() + QStringLiteral("/Projects.coredata"),
                     QStringLiteral("SELECT count(*) FROM j_Category_projects"))
            .value(0)
            .value(0)
            .toInt();
    };
    // Saved at once, not at the next save of something else.
    EXPECT_EQ(categoryRows(), 1);
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_EQ(categoryRows(), 1);
    // The sidebar lists the category in use.
    EXPECT_TRUE(rows({.window = kMainWindowClass, .cls = QStringLiteral("WTKTableView"), .index = 1}).contains(QStringLiteral("Work")))
        << rows({.window = kMainWindowClass, .cls = QStringLiteral("WTKTableView"), .index = 1}).join(QLatin1Char('|')).toStdString();
}

TEST_F(ProjectsProgram, TheSearchFieldAndTheWindowTitleFollowWhatIsSelected)
{
    chooseModule(QStringLiteral("Projects"));
    const Locator sidebar{.window = kMainWindowClass, .cls = QStringLiteral("WTKTableView"), .index = 1};
    const Locator field{.window = kMainWindowClass, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    ASSERT_TRUE(select(QStringLiteral("Important Projects to do"), sidebar));
    focus(field);
    type(QStringLiteral("Launch"));
    key(QStringLiteral("Return"));
    sync(300);
    ASSERT_TRUE(select(QStringLiteral("All Projects"), sidebar));
    // An empty field shows its placeholder.
    EXPECT_EQ(text(field), QStringLiteral("Search Projects")) << "All Projects has no search";
    ASSERT_TRUE(select(QStringLiteral("Important Projects to do"), sidebar));
    EXPECT_EQ(text(field), QStringLiteral("Launch"));

    // The window is named after the source shown.
    const Locator sources{.window = kMainWindowClass, .cls = QStringLiteral("QListWidget")};
    const struct
    {
        const char *source;
        const char *title;
    } cases[] = {{"Archived Projects", "Pelmora - Archived Projects"},
                 {"Trash", "Pelmora - Project Trash"},
                 {"Projects", "Pelmora - Project Manager"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(select(QLatin1String(c.source), sources));
        sync(200);
        EXPECT_TRUE(windowTitles().contains(QLatin1String(c.title))) << c.source << ": "
                                                                    << windowTitles().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
} // namespace programtest
