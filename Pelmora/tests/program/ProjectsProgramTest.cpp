// The projects module in the assembled program: a project given a process
// and steps in its editor, records made for a step and dropped on it,
// archiving, categories from the panel, the search field and the window
// title per source, the project's window at small sizes; what is made is
// kept across a quit and a start.

#include "ProgramFixture.h"

#include "WTKStarView.h"
#include "WTKViewArtwork.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QRect>
#include <QRegularExpression>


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

    // The row of the project list showing that title; -1 for none.
    int projectRowTitled(const QString &title)
    {
        const QJsonArray rows = call(QStringLiteral("rows"), {{QLatin1String("view"), projectList().toJson()}})
                                    .value(QLatin1String("rows"))
                                    .toArray();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).toObject().value(QLatin1String("text")).toString().split(u'\t').contains(title))
                return i;
        return -1;
    }

    // The card of the list's project of that title, opened by the list's
    // context menu "Open in Separate Window".
    void openCardFromTheList(const QString &title)
    {
        const int row = projectRowTitled(title);
        ASSERT_GE(row, 0) << title.toStdString();
        ASSERT_TRUE(rightClickRow(row, projectList()));
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        ASSERT_TRUE(waitUntil([&] { return widgets(title, QStringLiteral("WABProjectCardView")).size() == 1; }))
            << windowTitles().join(u'|').toStdString();
    }
    // A new project of that title, selected, with its card open.
    void makeProjectAndOpenItsCard(const QString &title)
    {
        ASSERT_NO_FATAL_FAILURE(makeProject(title));
        ASSERT_TRUE(select(title, projectList()));
        sync();
        ASSERT_NO_FATAL_FAILURE(openCardFromTheList(title));
    }

    // The project "Lighthouse", and a picture file of that colour in the
    // home folder, whose path `path` gets.
    void makeLighthouseAndAPictureFile(const QColor &color, QString &path)
    {
        ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Lighthouse")));
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(color);
        path = home() + QStringLiteral("/lighthouse.png");
        ASSERT_TRUE(picture.save(path));
    }
    bool lighthouseHasAPicture()
    {
        return !storeRows(Store::Projects,
                          QStringLiteral("SELECT 1 FROM t_Project WHERE a_summary = ? AND a_imageData IS NOT NULL"),
                          {QStringLiteral("Lighthouse")})
                    .isEmpty();
    }

    // The details pane's button that starts and ends a quick edit.
    static Locator quickEditButton()
    {
        return {.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                .text = QStringLiteral("Quick Edit Project")};
    }
    // Makes "Lighthouse" and a picture file, selects the project and starts
    // its quick edit.
    void quickEditLighthouseWithAPictureFile(const QColor &color, QString &path)
    {
        ASSERT_NO_FATAL_FAILURE(makeLighthouseAndAPictureFile(color, path));
        ASSERT_TRUE(select(QStringLiteral("Lighthouse"), projectList()));
        sync();
        click(quickEditButton());
        sync();
    }
    // Answers the picture chooser with the file and accepts its crop.
    void choosePictureAndCrop(const QString &path)
    {
        chooseFile(path);
        sync();
        click({.window = QStringLiteral("Add picture"), .text = QStringLiteral("OK")});
        sync();
    }

    // Opens the project's editor on its "Steps & Resources" tab and chooses
    // its first step in the step pop-up; the pop-up's locator.
    Locator chooseFirstStepInTheEditor(const QString &project)
    {
        EXPECT_TRUE(select(project, projectList()));
        sync();
        click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
        choosePopupItem(QStringLiteral("Edit"));
        sync();
        const QString editor = QStringLiteral("Edition: ") + project;
        EXPECT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor))
            << windowTitles().join(QLatin1Char('|')).toStdString();
        chooseTab(QStringLiteral("Steps & Resources"), editor);
        const Locator steps{.window = editor, .name = QStringLiteral("resourcesStepsPopUpButton")};
        focus(steps);
        type(QStringLiteral("Step #1"));
        sync();
        return steps;
    }

    // A project "Launch" of the steps "Design" and "Build", its editor open on
    // the first step, the step pop-up's list closed and the step's due date
    // switched on; the due date's calendar box.
    Locator switchOnTheFirstStepsDueDateInTheEditor()
    {
        makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50}, {QStringLiteral("Build"), 50}});
        const QString editor = chooseFirstStepInTheEditor(QStringLiteral("Launch")).window;
        // Typing the step's name left the step pop-up's list open.
        key(QStringLiteral("Escape"));
        sync();
        click({.window = editor, .name = QStringLiteral("stepDueDateSwitchButton")});
        sync();
        return {.window = editor, .name = QStringLiteral("stepDueDateCalendarComboBox")};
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
        waitUntil([&] {
            shown = rows({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
            return shown.size() == expected;
        });
        return shown;
    }

    // Deletes every contact from the contact store's file.
    void deleteContacts()
    {
        changeStore(Store::AddressBook, QStringLiteral("DELETE FROM records WHERE kind = ?"), {QStringLiteral("ABPerson")});
    }

    // The questions shown, once one is (a busy machine shows them late).
    QStringList waitForAlerts()
    {
        QStringList shown;
        waitUntil([&] { return !(shown = alerts()).isEmpty(); });
        return shown;
    }

    // A task and an event made from a step's menu, typed in their windows.
    struct StepRecord
    {
        const char *item;
        const char *window;
        const char *title;
        Store store;
        bool event;
    };
    static constexpr StepRecord kStepRecords[] = {{"New Task for Step", "Task Title", "Build homepage", Store::Tasks, false},
                                                  {"New Event for Step", "Event Title", "Homepage review", Store::Events, true}};

    // A step's menu item that opens a new task's or event's window, by its
    // segment; false when the window did not open.
    bool openForStep(int segment, int segments, const QString &item, const QString &window)
    {
        rightClick(projectStepStrip(), projectStepPoint(segment, segments));
        choosePopupItem(item);
        // A new record's window is marked edited ("[*]") until it is saved.
        return waitUntil([&] {
            const QStringList titles = windowTitles();
            return titles.contains(window) || titles.contains(window + QStringLiteral("[*]"));
        });
    }

    // The panel of the step at that segment, from the segment's menu; false
    // when it did not open.
    bool openStepPanel(int segment, int segments)
    {
        rightClick(projectStepStrip(), projectStepPoint(segment, segments));
        choosePopupItem(QStringLiteral("Edit Step..."));
        return waitUntil([&] { return !widgets(QStringLiteral("WCLKFadeWindow"), QStringLiteral("QLineEdit")).isEmpty(); });
    }

    // The project "Launch" with steps Design and Build, Build shown with a
    // task and an event made from its menu, in a window with room for
    // every resource row.
    void showStepWithTaskAndEvent()
    {
        ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                                {QStringLiteral("Build"), 60}}));
        ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
        for (const StepRecord &m : kStepRecords) {
            const QString window = QLatin1String(m.window);
            ASSERT_TRUE(openForStep(1, 2, QLatin1String(m.item), window));
            type(QLatin1String(m.title));
            key(QStringLiteral("Return"));
            finishRecord(window, m.event);
            dismissWindows();
        }
        call(QStringLiteral("resize"), {{QLatin1String("window"), kMainWindowClass},
                                        {QLatin1String("width"), 1920},
                                        {QLatin1String("height"), 1080}});
    }

    // Ends the edit of a new record's window: Done for events, the pencil
    // for tasks.
    void finishRecord(const QString &window, bool event)
    {
        if (event)
            click({.window = window, .text = QStringLiteral("Done")});
        else
            click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
    }

    // File > Export > Selected Project(s)... of the project of that title,
    // into a file of the home folder; the bytes written.
    QByteArray exportProject(const QString &title, const QString &fileName)
    {
        const QString exported = home() + QLatin1Char('/') + fileName;
        EXPECT_TRUE(select(title, projectList()));
        EXPECT_TRUE(menu(QStringLiteral("File > Export > Selected Project(s)...")));
        sync();
        chooseFile(exported);
        sync();
        QFile written(exported);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << exported.toStdString();
        return written.readAll();
    }

    // Project "Launch" with the contact Ada, dragged from the data picker
    // onto the resources of step `segment` of its steps (50 % each).
    void launchWithAdaOnStep(const QStringList &steps, int segment)
    {
        makeSampleRecords({QStringLiteral("Ada")}, 0);
        QList<QPair<QString, int>> weighted;
        for (const QString &step : steps)
            weighted.append({step, 100 / int(steps.size())});
        ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), weighted));
        ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), segment, int(steps.size())));
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")},
             {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")});
        sync();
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

    // Where the row of that title is in a view (viewport coordinates, those
    // of a click on the view); an invalid rectangle when none shows it.
    // The project of that title put in the trash from the list, the trash
    // shown and its "Empty Trash" clicked; `asked` the questions that shows.
    void trashAndEmpty(const QString &title, QStringList &asked)
    {
        ASSERT_TRUE(select(title, projectList()));
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        ASSERT_TRUE(select(QStringLiteral("Trash"), sourceList()));
        sync();
        ASSERT_EQ(projectRows(1).size(), 1);
        click({.window = kMainWindowClass, .name = QStringLiteral("emptyTrashButton")});
        asked = waitForAlerts();
    }

    // The left edge of the priority cell of the list's only row, at the
    // height of the row's middle.
    // The left end of the only row's cell in the column of that title.
    void cellOfTheOnlyRow(const QString &columnTitle, QPoint &cell)
    {
        const QList<TableColumn> columns = tableColumns(projectList());
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const TableColumn &c) { return c.title == columnTitle; });
        ASSERT_NE(column, columns.end()) << columnTitle.toStdString();
        const QStringList shown = rows(projectList());
        ASSERT_EQ(shown.size(), 1);
        const QRect row = rowRect(projectList(), shown.first());
        ASSERT_TRUE(row.isValid());
        cell = QPoint(column->left, row.center().y());
    }
    void priorityCellOfTheOnlyRow(QPoint &cell) { cellOfTheOnlyRow(QStringLiteral("Priority"), cell); }

    static Locator projectList() { return {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}; }
    // The smart filters, categories and contacts below the boxes.
    static Locator filterSidebar() { return {.window = kMainWindowClass, .cls = QStringLiteral("WTKTableView"), .index = 1}; }
    static Locator sourceList() { return {.window = kMainWindowClass, .cls = QStringLiteral("QListWidget")}; }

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
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_summary, a_percent FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                   "AND r_process IS NOT NULL ORDER BY a_summary DESC")),
              (QList<QVariantList>{{QStringLiteral("Design"), 40}, {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));

    // The step's menu, on its segment: a task, typed and saved in its window.
    ASSERT_TRUE(openForStep(0, 2, QStringLiteral("New Task for Step"), QStringLiteral("Task Title")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // Nothing is stored before the window saves.
    EXPECT_TRUE(storeRows(Store::Tasks, QStringLiteral("SELECT a_summary FROM t_CalendarElement")).isEmpty());
    click({.window = QStringLiteral("Task Title"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Write the brief"));
    key(QStringLiteral("Return"));
    // The task's card ends its edit with its edit button.
    click({.window = QStringLiteral("Task Title"), .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();

    // An event: its window has its start and end.
    ASSERT_TRUE(openForStep(0, 2, QStringLiteral("New Event for Step"), QStringLiteral("Event Title")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(storeRows(Store::Events, QStringLiteral("SELECT a_summary FROM t_CalendarElement")).isEmpty());
    EXPECT_GE(call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("Event Title")},
                                               {QLatin1String("class"), QStringLiteral("WTKARUnitTextField")}})
                  .value(QLatin1String("widgets"))
                  .toArray()
                  .size(),
              6)
        << "the day, month, year and hour fields of the start and of the end";
    click({.window = QStringLiteral("Event Title"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Design review"));
    key(QStringLiteral("Return"));
    click({.window = QStringLiteral("Event Title"), .text = QStringLiteral("Done")});
    sync();
    dismissWindows();

    const auto stored = [this] {
        return storeRows(Store::Tasks, QStringLiteral("SELECT count(*) FROM t_CalendarElement WHERE a_summary = ?"), {QStringLiteral("Write the brief")})
                   .value(0)
                   .value(0)
                   .toInt()
            + storeRows(Store::Events, QStringLiteral("SELECT count(*) FROM t_CalendarElement WHERE a_summary = ?"), {QStringLiteral("Design review")})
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

    // The export carries the task and the event as their iCalendar texts,
    // read from their stores.
    const QByteArray exported = exportProject(QStringLiteral("Launch"), QStringLiteral("launch.plist"));
    EXPECT_TRUE(exported.contains("BEGIN:VTODO")) << exported.toStdString();
    EXPECT_TRUE(exported.contains("SUMMARY:Write the brief")) << exported.toStdString();
    EXPECT_TRUE(exported.contains("BEGIN:VEVENT")) << exported.toStdString();
    EXPECT_TRUE(exported.contains("SUMMARY:Design review")) << exported.toStdString();
}

// A task or an event made from a step's menu opens with the step's link
// in place (its window names the step before anything is saved) and its
// title selected, so that what is typed replaces the default title.
// The chosen step's segment, as the main window shows it: its white label
// begins at the top of the label's room, over the arrow's middle, and its
// number sits in a dark pill at the top left.
TEST_F(ProjectsProgram, AStepsSegmentShowsItsLabelFromTheTopAndItsNumberInAPill)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    const QString path = galleryDirectory() + QStringLiteral("/program/projects-step-segments.png");
    screenshot(path, kMainWindowClass);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    const QJsonArray strips = widgets(kMainWindowClass, QStringLiteral("WABProjectStepsSegmentedControl"));
    ASSERT_EQ(strips.size(), 1);
    const QJsonArray rect = strips.at(0).toObject().value(QLatin1String("rect")).toArray();
    const QPoint origin(rect.at(0).toInt(), rect.at(1).toInt());
    const int segmentWidth = (rect.at(2).toInt() - 12) / 2;

    // The label's room: 14 points in, from 24 to 47 points below the
    // control's top edge (it is 70 high).
    QFont bold;
    bold.setBold(true);
    bold.setPointSizeF(11);
    const QFontMetricsF metrics(bold);
    int firstRow = -1;
    for (int y = 18; y < 47 && firstRow < 0; ++y)
        for (int x = 14; x < segmentWidth - 4; ++x) {
            const QColor c = picture.pixelColor(origin + QPoint(x, y));
            if (c.red() > 215 && c.green() > 215 && c.blue() > 215) {
                firstRow = y;
                break;
            }
        }
    EXPECT_NEAR(firstRow, 24 + metrics.ascent() - metrics.capHeight(), 1.5);

    // The badge of step 1: a dark pill from 6 to 27 points in, its middle
    // row 12 points below the top edge.
    const QColor pill = picture.pixelColor(origin + QPoint(8, 12));
    EXPECT_LT(std::abs(pill.red() - 96) + std::abs(pill.green() - 102) + std::abs(pill.blue() - 112), 30)
        << pill.name().toStdString();
    EXPECT_EQ(picture.pixelColor(origin + QPoint(25, 12)), pill);
}

// A double click on a step's segment opens its panel just above the strip,
// its pointer 10 points right of the segment's middle, and turns the
// edit-step button on; Escape in the panel cancels and closes it. The arrow
// keys then move the strip to the step before or after, and stay put at
// either end.
TEST_F(ProjectsProgram, ADoubleClickedStepOpensItsPanelOverItsSegmentAndTheArrowKeysMoveAlongTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    const QString panelClass = QStringLiteral("WCLKFadeWindow");
    const Locator editButton{.window = kMainWindowClass, .name = QStringLiteral("editStepButton")};
    const auto panelFrame = [&] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == panelClass) {
                const QJsonArray f = window.toObject().value(QLatin1String("frame")).toArray();
                return QRect(f.at(0).toInt(), f.at(1).toInt(), f.at(2).toInt(), f.at(3).toInt());
            }
        return QRect();
    };
    // The step the steps pop-up names.
    const auto shownStep = [&] {
        for (const QJsonValue &popUp : widgets(kMainWindowClass, QStringLiteral("WTKDetailsPopUpButton")))
            if (const QString shown = popUp.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
                shown.startsWith(QLatin1String("Step #")))
                return shown;
        return QString();
    };

    doubleClick(projectStepStrip(), projectStepPoint(1, 2));
    ASSERT_TRUE(waitUntil([&] { return panelFrame().isValid(); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownStep().toStdString(), "Step #2: Build (60%)");
    EXPECT_TRUE(value(editButton).value(QLatin1String("checked")).toBool());
    // Where the main window's inside begins on the screen: within its frame,
    // past the side border and the title bar.
    QPoint main;
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("class")).toString() == kMainWindowClass) {
            const QJsonArray f = window.toObject().value(QLatin1String("frame")).toArray();
            const QJsonArray r = window.toObject().value(QLatin1String("rect")).toArray();
            const int side = (f.at(2).toInt() - r.at(2).toInt()) / 2;
            main = QPoint(f.at(0).toInt() + side, f.at(1).toInt() + f.at(3).toInt() - r.at(3).toInt() - side);
        }
    const QJsonArray strip = widgets(kMainWindowClass, QStringLiteral("WABProjectStepsSegmentedControl"))
                                 .at(0)
                                 .toObject()
                                 .value(QLatin1String("rect"))
                                 .toArray();
    const int segmentWidth = (strip.at(2).toInt() - 12) / 2;
    const QPoint stripOrigin = main + QPoint(strip.at(0).toInt(), strip.at(1).toInt());
    const QRect panel = panelFrame();
    EXPECT_EQ(panel.x() + panel.width() / 2, stripOrigin.x() + segmentWidth + segmentWidth / 2 + 10);
    EXPECT_EQ(panel.y() + panel.height(), stripOrigin.y() + strip.at(3).toInt() - 55);

    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !panelFrame().isValid(); })) << "Escape leaves the panel open";
    EXPECT_FALSE(value(editButton).value(QLatin1String("checked")).toBool());

    const struct
    {
        const char *key;
        const char *shown;
    } moves[] = {{"Right", "Step #2: Build (60%)"}, {"Left", "Step #1: Design (40%)"}, {"Left", "Step #1: Design (40%)"},
                 {"Right", "Step #2: Build (60%)"}, {"Right", "Step #2: Build (60%)"}};
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    for (const auto &move : moves) {
        key(QLatin1String(move.key), projectStepStrip());
        EXPECT_TRUE(waitUntil([&] { return shownStep() == QLatin1String(move.shown); }))
            << move.key << ": " << shownStep().toStdString();
    }
}

// The step under the pointer is drawn in the darker grey of its roll-over
// look, and in its own grey again once the pointer has left the strip.
TEST_F(ProjectsProgram, AStepUnderThePointerIsDrawnDarkerUntilThePointerLeaves)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    const QJsonArray rect = widgets(kMainWindowClass, QStringLiteral("WABProjectStepsSegmentedControl"))
                                .at(0)
                                .toObject()
                                .value(QLatin1String("rect"))
                                .toArray();
    // High in the upper half of the second step's arrow, clear of its
    // number and label.
    const QPoint sample = QPoint(rect.at(0).toInt() + rect.at(2).toInt() - 30, rect.at(1).toInt() + 14);
    const auto shade = [&](const char *picture) {
        const QString path = galleryDirectory() + QStringLiteral("/program/") + QLatin1String(picture);
        screenshot(path, kMainWindowClass);
        return QImage(path).pixelColor(sample).red();
    };
    hover(projectList());
    const int plain = shade("projects-step-plain.png");
    EXPECT_TRUE(waitUntil([&] {
        hover(projectStepStrip(), projectStepPoint(1, 2));
        return shade("projects-step-rollover.png") < plain - 5;
    })) << "plain " << plain << ", under the pointer " << shade("projects-step-rollover.png");
    hover(projectList());
    EXPECT_TRUE(waitUntil([&] { return shade("projects-step-plain.png") == plain; }))
        << "plain " << plain << ", after leaving " << shade("projects-step-plain.png");
}

TEST_F(ProjectsProgram, ARecordMadeForAStepOpensLinkedWithItsTitleSelected)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    for (const StepRecord &c : kStepRecords) {
        SCOPED_TRACE(c.item);
        const QString window = QLatin1String(c.window);
        ASSERT_TRUE(openForStep(1, 2, QLatin1String(c.item), window)) << windowTitles().join(QLatin1Char('|')).toStdString();
        sync();
        const QString projects = text({.window = window, .cls = QStringLiteral("WTKDetailsPopUpButton"),
                                       .label = QStringLiteral("Projects")});
        EXPECT_TRUE(projects.contains(QLatin1String("Build"))) << projects.toStdString();
        // Typed straight away, into the title the window focused.
        type(QLatin1String(c.title));
        key(QStringLiteral("Return"));
        finishRecord(window, c.event);
        QStringList stored;
        for (const QVariantList &row : storeRows(c.store, QStringLiteral("SELECT a_summary FROM t_CalendarElement")))
            stored << row.value(0).toString();
        EXPECT_EQ(stored, QStringList{QLatin1String(c.title)});
        dismissWindows();
        EXPECT_TRUE(resourcesShow(QLatin1String(c.title))) << resources().join(QLatin1Char('|')).toStdString();
    }
}

// A step's menu offers "Edit Step…" only where the step can be edited: on
// an active project, not on an archived one, whose pane is read-only; the
// new task and event stay offered on both.
TEST_F(ProjectsProgram, AStepsMenuOffersItsEditOnlyWhereTheStepCanBeEdited)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    const auto showTheSecondStep = [this] {
        ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    };
    const auto itemsOfTheStepMenu = [this] {
        rightClick(projectStepStrip(), projectStepPoint(1, 2));
        QStringList enabled;
        waitUntil([&] { return !popupItems(true).isEmpty(); });
        for (const QJsonValue &item : popupItems())
            enabled << item.toObject().value(QLatin1String("text")).toString()
                    + (item.toObject().value(QLatin1String("enabled")).toBool() ? QStringLiteral(": on")
                                                                                : QStringLiteral(": off"));
        key(QStringLiteral("Escape"));
        sync();
        return enabled;
    };
    showTheSecondStep();
    EXPECT_EQ(itemsOfTheStepMenu().join(QLatin1Char('|')).toStdString(),
              "Edit Step...: on|New Task for Step: on|New Event for Step: on");

    ASSERT_TRUE(select(QStringLiteral("Launch"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Projects > Archive Project")));
    if (!waitForAlerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), sourceList()));
    ASSERT_EQ(projectRows(1).size(), 1);
    showTheSecondStep();
    EXPECT_EQ(itemsOfTheStepMenu().join(QLatin1Char('|')).toStdString(),
              "Edit Step...: off|New Task for Step: on|New Event for Step: on");
}

// A step edited in its panel from the step's menu: title and status
// stored with Save, the project put in progress; completing the last open
// step asks whether the project is complete, and "Complete Project"
// completes it.
TEST_F(ProjectsProgram, AStepEditedInItsPanelIsStoredAndTheLastCompletedStepCompletesTheProject)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const Locator panel{.window = QStringLiteral("WCLKFadeWindow")};
    // The step's panel from its segment's menu, a title typed when one is
    // given, a status chosen and Save pressed.
    const auto editStep = [&](int segment, const QString &title, const QString &status) {
        ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), segment, 2));
        ASSERT_TRUE(openStepPanel(segment, 2)) << windowTitles().join(QLatin1Char('|')).toStdString();
        Locator field = panel;
        field.name = QStringLiteral("stepTitleTextField");
        // The panel's labels are the toolkit's HUD labels.
        QStringList labels;
        for (const QJsonValue &label : widgets(panel.window, QStringLiteral("WTKHUDTextField")))
            labels << label.toObject().value(QLatin1String("name")).toString() + QLatin1Char('=')
                          + label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        EXPECT_EQ(labels.join(QLatin1Char('|')).toStdString(),
                  "stepLabelTitleTextField=Title|stepLabelNoteTextField=Note|stepLabelStatusTextField=Status");
        if (!title.isEmpty()) {
            QDir().mkpath(galleryDirectory());
            screenshot(QDir(galleryDirectory()).filePath(QStringLiteral("ProjectStepPanel.png")), panel.window);
            focus(field);
            key(QStringLiteral("Ctrl+A"));
            type(title);
        }
        Locator statuses = panel;
        statuses.cls = QStringLiteral("QComboBox");
        focus(statuses);
        type(status, statuses);
        Locator save = panel;
        save.cls = QStringLiteral("QPushButton");
        save.text = QStringLiteral("Save");
        click(save);
        sync();
    };
    const auto steps = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_summary, a_status FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                                         "AND r_process IS NOT NULL ORDER BY a_summary"));
    };
    const auto project = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_status, a_percentComplete FROM t_Project")).value(0);
    };

    ASSERT_NO_FATAL_FAILURE(editStep(0, QStringLiteral("Sketch"), QStringLiteral("In Process")));
    EXPECT_EQ(steps(), (QList<QVariantList>{{QStringLiteral("Build"), 0}, {QStringLiteral("Sketch"), 1}}));
    EXPECT_EQ(project().value(0).toInt(), 8) << "a project not started yet is put in progress";

    // Another step open: completing this one asks nothing.
    ASSERT_NO_FATAL_FAILURE(editStep(1, {}, QStringLiteral("Completed")));
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(steps(), (QList<QVariantList>{{QStringLiteral("Build"), 2}, {QStringLiteral("Sketch"), 1}}));
    EXPECT_EQ(project().value(0).toInt(), 8);

    // The last open one: the question, and the project completed.
    ASSERT_NO_FATAL_FAILURE(editStep(0, {}, QStringLiteral("Completed")));
    QStringList asked;
    waitUntil([&] { return !(asked = alerts()).isEmpty(); });
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(QLatin1String("Do you want to complete the project?")))
        << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(QLatin1String("\"Launch\""))) << asked.join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Complete Project"));
    sync();
    EXPECT_EQ(steps(), (QList<QVariantList>{{QStringLiteral("Build"), 2}, {QStringLiteral("Sketch"), 2}}));
    EXPECT_EQ(project().value(0).toInt(), 4);
    EXPECT_EQ(project().value(1).toInt(), 100);
}

// The step panel opens on the chosen step as it is stored, its title field
// ready for typing; what is typed there and cancelled is neither stored nor
// carried over to the next step shown.
TEST_F(ProjectsProgram, AStepsPanelShowsTheStoredStepAndCancelLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const QString panel = QStringLiteral("WCLKFadeWindow");
    // The first widget of that class, or of that class and name.
    const auto widgetOf = [&](const QString &cls, const QString &name = {}) {
        for (const QJsonValue &widget : widgets(panel, cls))
            if (name.isEmpty() || widget.toObject().value(QLatin1String("name")).toString() == name)
                return widget.toObject();
        return QJsonObject();
    };
    const auto showsStep = [&](int segment, const QString &title) {
        ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), segment, 2));
        ASSERT_TRUE(openStepPanel(segment, 2)) << windowTitles().join(QLatin1Char('|')).toStdString();
        Locator titleField{.window = panel, .name = QStringLiteral("stepTitleTextField")};
        QJsonObject field;
        ASSERT_TRUE(waitUntil([&] {
            field = widgetOf(QStringLiteral("QLineEdit"), titleField.name);
            return field.value(QLatin1String("focus")).toBool();
        })) << "the title field takes the keyboard";
        EXPECT_EQ(field.value(QLatin1String("texts")).toArray().at(0).toString(), title);
        EXPECT_TRUE(widgetOf(QStringLiteral("WTKCalendarComboBox")).value(QLatin1String("disabled")).toBool())
            << "a step without due date has its date field off";
        EXPECT_TRUE(widgetOf(QStringLiteral("QComboBox")).value(QLatin1String("texts")).toArray().contains(QStringLiteral("None")));
        // Typed, then the panel closed without saving.
        key(QStringLiteral("Ctrl+A"), titleField);
        type(QStringLiteral("Typed over"), titleField);
        click(Locator{.window = panel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(showsStep(1, QStringLiteral("Build")));
    ASSERT_NO_FATAL_FAILURE(showsStep(0, QStringLiteral("Design")));
    ASSERT_NO_FATAL_FAILURE(showsStep(1, QStringLiteral("Build")));
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                                        "AND r_process IS NOT NULL ORDER BY a_summary")),
              (QList<QVariantList>{{QStringLiteral("Build")}, {QStringLiteral("Design")}}));
}

// File > New > New Project opens the new project's editor in its own
// window; closed untouched it stores nothing, saved with Done the project is
// listed and selected.
TEST_F(ProjectsProgram, ANewProjectIsMadeInItsOwnWindowAndSelectedOnceSaved)
{
    const auto storedTitles = [this] {
        QStringList titles;
        for (const QVariantList &row : storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Project ORDER BY a_summary")))
            titles << row.value(0).toString();
        return titles;
    };
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Edition: No Title")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(projectRows(0).isEmpty()) << "nothing is listed before the editor saves";
    closeWindow(QStringLiteral("Edition: No Title"));
    EXPECT_TRUE(alerts().isEmpty()) << "an untouched new project has nothing to save";
    EXPECT_TRUE(storedTitles().isEmpty());

    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Garden")));
    ASSERT_EQ(projectRows(1).size(), 1);
    EXPECT_EQ(storedTitles(), QStringList{QStringLiteral("Garden")});
    bool selected = false;
    for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), projectList().toJson()}})
                                     .value(QLatin1String("rows"))
                                     .toArray())
        selected = selected
            || (row.toObject().value(QLatin1String("selected")).toBool()
                && row.toObject().value(QLatin1String("text")).toString().split(QLatin1Char('\t')).contains(QLatin1String("Garden")));
    EXPECT_TRUE(selected) << "the new project is the list's selection";
}

// The editor shown takes what is typed in its title at once: no click is
// needed before naming a new project.
TEST_F(ProjectsProgram, ANewProjectsEditorTakesItsTitleAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Edition: No Title")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    type(QStringLiteral("Meadow"));
    sync();
    EXPECT_TRUE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Edition: Meadow")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = QStringLiteral("Edition: Meadow"), .name = QStringLiteral("summary")}),
              QStringLiteral("Meadow"));
    click({.window = QStringLiteral("Edition: Meadow"), .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Project")).value(0).value(0).toString(),
              QStringLiteral("Meadow"));
}

// In a new project's editor, a due date switched on takes the typing; the
// start switched off and on again takes it back.
TEST_F(ProjectsProgram, ADateSwitchedOnInTheEditorTakesTheTyping)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    type(QStringLiteral("Pond"));
    sync();
    const QString editor = QStringLiteral("Edition: Pond");
    const auto focused = [this] { return state().value(QLatin1String("focus")).toObject(); };
    const struct
    {
        const char *label;
        const char *box;
        bool ticked;
    } cases[] = {{"Due date", "projectEndCalendarComboBox", false}, {"Start date", "projectStartCalendarComboBox", true}};
    for (const auto &c : cases) {
        const Locator button{.window = editor, .cls = QStringLiteral("QCheckBox"), .label = QString::fromLatin1(c.label)};
        if (c.ticked) {
            click(button);
            sync();
        }
        EXPECT_FALSE(value(button).value(QLatin1String("checked")).toBool()) << c.label;
        click(button);
        sync();
        EXPECT_TRUE(value(button).value(QLatin1String("checked")).toBool()) << c.label;
        EXPECT_EQ(focused().value(QLatin1String("name")).toString(), QString::fromLatin1(c.box))
            << c.label << ": " << QJsonDocument(focused()).toJson(QJsonDocument::Compact).toStdString();
    }
    dismissWindows();
}

// A due date typed before the start date: the editor's save stores the two
// the other way round, so the project still starts before it is due.
TEST_F(ProjectsProgram, ADueDateBeforeTheStartIsStoredAsTheStart)
{
    const QDate today = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    focus({.window = QStringLiteral("Edition: No Title"), .name = QStringLiteral("summary")});
    type(QStringLiteral("Dike"));
    sync();
    const QString editor = QStringLiteral("Edition: Dike");
    click({.window = editor, .cls = QStringLiteral("QCheckBox"), .label = QStringLiteral("Due date")});
    sync();
    const Locator dueBox{.window = editor, .name = QStringLiteral("projectEndCalendarComboBox")};
    focus(dueBox);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Yesterday"));
    key(QStringLiteral("Tab"));
    sync();
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
    const QVariantList row = storeRows(Store::Projects, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_Project WHERE a_summary = ?"),
                                       {QStringLiteral("Dike")})
                                 .value(0);
    ASSERT_EQ(row.size(), 2);
    ASSERT_FALSE(row.at(0).isNull());
    ASSERT_FALSE(row.at(1).isNull());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(row.at(0).toLongLong()).date(), today.addDays(-1));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(row.at(1).toLongLong()).date(), today);
}

// The data picker button under the editor's resources opens the Data
// Picker, as the Window menu's item does.
TEST_F(ProjectsProgram, TheEditorsPickerButtonOpensTheDataPicker)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    const QString editor = QStringLiteral("Edition: No Title");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    chooseTab(QStringLiteral("Steps & Resources"), editor);
    EXPECT_FALSE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Data Picker")));
    click({.window = editor, .name = QStringLiteral("resourcesPickerActionButton")});
    sync();
    EXPECT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Data Picker")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    closeWindow(editor);
    dismissWindows();
}

// The project's start date as its editor and the details pane keep it: a
// start ticked is stored, a box ticked in the pane starts at today, and a
// day typed alone keeps the month and year shown; what is shown is stored.
TEST_F(ProjectsProgram, AStartDateTickedOrTypedIsTheOneStored)
{
    const QDate today = QDate::currentDate();
    const auto storedStart = [this](const QString &title) {
        const QVariant start = storeRows(Store::Projects, QStringLiteral("SELECT a_dtstart FROM t_Project WHERE a_summary = ?"), {title})
                                   .value(0)
                                   .value(0);
        return start.isNull() ? QString() : QDateTime::fromMSecsSinceEpoch(start.toLongLong()).date().toString(Qt::ISODate);
    };
    const auto makeInEditor = [this](const QString &title, bool untickStart) {
        ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
        focus({.window = QStringLiteral("Edition: No Title"), .name = QStringLiteral("summary")});
        type(title);
        const QString editor = QStringLiteral("Edition: ") + title;
        const Locator startBox{.window = editor, .cls = QStringLiteral("QCheckBox"), .label = QStringLiteral("Start date")};
        EXPECT_TRUE(value(startBox).value(QLatin1String("checked")).toBool()) << "a new project starts today";
        if (untickStart)
            click(startBox);
        else
            screenshot(galleryDirectory() + QStringLiteral("/program/project-editor-start-date.png"), editor);
        click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
        sync();
        dismissWindows();
    };
    ASSERT_NO_FATAL_FAILURE(makeInEditor(QStringLiteral("Garden"), false));
    EXPECT_EQ(storedStart(QStringLiteral("Garden")), today.toString(Qt::ISODate));
    ASSERT_NO_FATAL_FAILURE(makeInEditor(QStringLiteral("Orchard"), true));
    EXPECT_EQ(storedStart(QStringLiteral("Orchard")), QString());

    // The pane: the start's box ticked shows today in the day, month and
    // year fields (the first shown, made in that order).
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    click(quickEdit);
    sync();
    click({.window = kMainWindowClass, .cls = QStringLiteral("WTKCheckBoxDateButton"), .index = 0});
    sync();
    const auto field = [](int index) {
        return Locator{.window = kMainWindowClass, .cls = QStringLiteral("WTKARUnitTextField"), .index = index};
    };
    const auto shownStart = [&] { return QStringList{text(field(0)), text(field(1)), text(field(2))}.join(u'/'); };
    const auto partsOf = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
    EXPECT_EQ(shownStart(), partsOf(today));
    screenshot(galleryDirectory() + QStringLiteral("/program/project-pane-start-ticked.png"), kMainWindowClass);

    // A day typed alone: the month and year stay those shown.
    const QDate typed(today.year(), today.month(), today.day() == 5 ? 6 : 5);
    click(field(0));
    key(QStringLiteral("Ctrl+A"));
    type(typed.toString(QStringLiteral("dd")));
    key(QStringLiteral("Tab"));
    sync();
    EXPECT_EQ(shownStart(), partsOf(typed));
    click(quickEdit);
    sync();
    EXPECT_EQ(storedStart(QStringLiteral("Orchard")), typed.toString(Qt::ISODate));
}

// A late project's details open on its banner: a heads-up label saying how
// late it is.
TEST_F(ProjectsProgram, ALateProjectsBannerIsAHeadsUpLabel)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    // Ten days ago, counted from the clock.
    const qint64 due = QDateTime::currentDateTime().addDays(-10).toMSecsSinceEpoch();
    changeStore(Store::Projects, QStringLiteral("UPDATE t_Project SET a_dtend = ? WHERE a_summary = ?"),
                {due, QStringLiteral("Harbour")});
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_TRUE(select(QStringLiteral("Harbour"), projectList()));
    sync();
    const Locator banner{.window = kMainWindowClass, .cls = QStringLiteral("WTKHUDTextField")};
    EXPECT_EVENTUALLY_EQ(text(banner), QStringLiteral("Project overdue since 10 days"));
    screenshot(galleryDirectory() + QStringLiteral("/program/project-pane-late.png"), kMainWindowClass);
}

// While a project is quick-edited, a double click on its picture in the
// details pane asks for a picture file; the picture chosen is the project's
// once the quick edit ends.
TEST_F(ProjectsProgram, ADoubleClickOnThePictureDuringAQuickEditGivesTheProjectOne)
{
    QString path;
    ASSERT_NO_FATAL_FAILURE(quickEditLighthouseWithAPictureFile(QColor(200, 40, 40), path));
    doubleClick({.window = kMainWindowClass, .cls = QStringLiteral("WTKIdentityImageView")});
    sync();
    choosePictureAndCrop(path);
    click(quickEditButton());
    sync();
    EXPECT_EVENTUALLY(lighthouseHasAPicture());
}

// During a quick edit the pointer over the picture shows its add and remove
// buttons: the add button chooses and crops a file that becomes the
// project's picture, the remove button takes it away again.
TEST_F(ProjectsProgram, ThePicturesAddAndRemoveButtonsDuringAQuickEdit)
{
    QString path;
    ASSERT_NO_FATAL_FAILURE(quickEditLighthouseWithAPictureFile(QColor(30, 160, 60), path));
    const Locator quickEdit = quickEditButton();
    const Locator well{.window = kMainWindowClass, .cls = QStringLiteral("WTKIdentityImageView")};
    hover(well);
    click({.window = kMainWindowClass, .cls = QStringLiteral("WTKRollOverButton"), .text = QStringLiteral("Add picture")});
    sync();
    choosePictureAndCrop(path);
    click(quickEdit);
    sync();
    EXPECT_EVENTUALLY(lighthouseHasAPicture());

    click(quickEdit);
    sync();
    hover(well);
    click({.window = kMainWindowClass, .cls = QStringLiteral("WTKRollOverButton"),
           .text = QStringLiteral("Remove picture")});
    sync();
    click(quickEdit);
    sync();
    EXPECT_EVENTUALLY(!lighthouseHasAPicture());
}

// A category chosen during a quick edit is the project's once the edit ends,
// and the categories panel shows it then, as after a card's save.
TEST_F(ProjectsProgram, ACategoryChosenInAQuickEditShowsInTheCategoriesPanelWhenItEnds)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Lighthouse")));
    ASSERT_TRUE(select(QStringLiteral("Lighthouse"), projectList()));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync();
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};
    ASSERT_FALSE(categoriesPanelTicks(QStringLiteral("Work"))) << checkedRows(panel).join(u'|').toStdString();
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    click(quickEdit);
    sync();
    click({.window = kMainWindowClass, .cls = QStringLiteral("WTKDetailsPopUpButton"), .text = QStringLiteral("No Category")},
          QPoint(12, 8));
    sync();
    choosePopupItem(QStringLiteral("Work"));
    sync();
    click(quickEdit);
    sync();
    EXPECT_TRUE(eventually([&] { return categoriesPanelTicks(QStringLiteral("Work")); }))
        << checkedRows(panel).join(u'|').toStdString();
}

// In the project's editor a double click on the picture chooses a file,
// whose crop becomes the project's picture once the editor saves;
// cancelling the crop leaves the project without one.
TEST_F(ProjectsProgram, ADoubleClickOnTheEditorsPictureGivesTheProjectTheCroppedFile)
{
    QString path;
    ASSERT_NO_FATAL_FAILURE(makeLighthouseAndAPictureFile(QColor(40, 120, 200), path));
    const auto stored = [this] { return lighthouseHasAPicture(); };
    ASSERT_TRUE(select(QStringLiteral("Lighthouse"), projectList()));
    sync();
    click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
    choosePopupItem(QStringLiteral("Edit"));
    sync();
    const QString editor = QStringLiteral("Edition: Lighthouse");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator well{.window = editor, .name = QStringLiteral("projectImageView")};
    doubleClick(well);
    sync();
    chooseFile(path);
    sync();
    click({.window = QStringLiteral("Add picture"), .text = QStringLiteral("Cancel")});
    sync();
    doubleClick(well);
    sync();
    choosePictureAndCrop(path);
    EXPECT_FALSE(stored()) << "the picture waits for the editor's save";
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    EXPECT_EVENTUALLY(stored());
}

// In the project's editor the priority is a row of squares named beside
// it, and the percentage, once computed from the steps, is told in words;
// both are what the store keeps after the editor's save.
TEST_F(ProjectsProgram, TheEditorsPrioritySquaresAndComputedPercentageAreStored)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Shed")));
    ASSERT_TRUE(select(QStringLiteral("Shed"), projectList()));
    sync();
    click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
    choosePopupItem(QStringLiteral("Edit"));
    sync();
    const QString editor = QStringLiteral("Edition: Shed");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator priorityText{.window = editor, .name = QStringLiteral("projectPriorityTextField")};
    EXPECT_EQ(text(priorityText), QStringLiteral("None"));
    // The web address is the toolkit's field with its visit button inside.
    EXPECT_EQ(value({.window = editor, .name = QStringLiteral("projectURLTextField")}).value(QLatin1String("class")).toString(),
              QStringLiteral("WTKCompletionTextField"));
    // The third square: squares of the toolkit's small width, one point apart.
    const int square = WTKViewArtwork::kSmallSquareWidth;
    click({.window = editor, .name = QStringLiteral("projectStarView")},
          QPoint(int(wtkStarViewSlotX(2, square, 1)) + square / 2, 6));
    sync();
    EXPECT_EQ(text(priorityText), QStringLiteral("Normal Priority"));
    // Only the left button sets the level: a right click on the first square
    // changes nothing.
    rightClick({.window = editor, .name = QStringLiteral("projectStarView")},
               QPoint(int(wtkStarViewSlotX(0, square, 1)) + square / 2, 6));
    sync();
    EXPECT_EQ(text(priorityText), QStringLiteral("Normal Priority"));
    const Locator mode{.window = editor, .name = QStringLiteral("projectPercentAutomaticButton")};
    focus(mode);
    key(QStringLiteral("Down"), mode);
    sync();
    EXPECT_EQ(text({.window = editor, .name = QStringLiteral("projectPercentAutomaticTextField")}),
              QStringLiteral("0 % (0 of 0 steps completed)"));
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    EXPECT_EVENTUALLY(storeRows(Store::Projects,
                                QStringLiteral("SELECT a_priority, a_automaticPercentComplete FROM t_Project WHERE a_summary = ?"),
                                {QStringLiteral("Shed")})
                      == (QList<QVariantList>{{3, 1}}));
}

// A project quick-edited in the details pane and then opened in its own
// window: the quick edit ends first, so the card shows (and the store
// keeps) what was typed in the pane.
TEST_F(ProjectsProgram, ACardOpenedDuringAQuickEditShowsWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    click(quickEdit);
    sync();
    const Locator title{.window = kMainWindowClass, .cls = QStringLiteral("WTKARTitleTextField")};
    click(title);
    key(QStringLiteral("End"));
    type(QStringLiteral(" Walk"));
    sync();
    ASSERT_TRUE(rightClickRow(0, projectList()));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Orchard Walk")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return !storeRows(Store::Projects, QStringLiteral("SELECT 1 FROM t_Project WHERE a_summary = ?"),
                          {QStringLiteral("Orchard Walk")})
                    .isEmpty();
    }));
    EXPECT_FALSE(value(quickEdit).value(QLatin1String("checked")).toBool()) << "the quick edit is over";
}

// In a quick edit of the details pane, Shift+Tab in the title (which the
// platform may send as Tab with Shift held) goes round to the note, and Tab
// in the note comes back to the title.
TEST_F(ProjectsProgram, ShiftTabInTheQuickEditedTitleGoesRoundToTheNote)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    click({.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Quick Edit Project")});
    sync();
    click({.window = kMainWindowClass, .cls = QStringLiteral("WTKARTitleTextField")});
    sync();
    const auto focusedClass = [this] {
        return state().value(QLatin1String("focus")).toObject().value(QLatin1String("class")).toString();
    };
    ASSERT_EQ(focusedClass(), QStringLiteral("WTKARTitleTextField"));
    key(QStringLiteral("Shift+Tab"));
    sync();
    EXPECT_EQ(focusedClass(), QStringLiteral("WTKARNoteTextField"));
    key(QStringLiteral("Tab"));
    sync();
    EXPECT_EQ(focusedClass(), QStringLiteral("WTKARTitleTextField"));
}

// A click on a square of a project's priority cell in the list sets the
// priority of that many squares and stores it; left of the first square it
// is none. The cell draws the level squares on a 65-point bar centred in
// its 86 points: the first square starts 11 points in, each is 13 wide.
TEST_F(ProjectsProgram, AClickInTheListsPriorityCellStoresTheLevelUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    QPoint cell;
    ASSERT_NO_FATAL_FAILURE(priorityCellOfTheOnlyRow(cell));
    auto stored = [&] {
        const QList<QVariantList> found = storeRows(
            Store::Projects, QStringLiteral("SELECT a_priority FROM t_Project WHERE a_summary = ?"), {QStringLiteral("Orchard")});
        return found.isEmpty() ? -1 : found.first().value(0).toInt();
    };
    // Points into the cell, each in the middle of a square (or left of them).
    const struct
    {
        int x;
        int level;
    } clicks[] = {{11 + 2 * 13 + 6, 3}, {11 + 4 * 13 + 6, 5}, {11 + 6, 1}, {11 + 3 * 13 + 6, 4}, {4, 0}};
    for (const auto &c : clicks) {
        click(projectList(), cell + QPoint(c.x, 0));
        EXPECT_TRUE(waitUntil([&] { return stored() == c.level; })) << c.x << " gave " << stored();
    }
}

// Out of a quick edit, the details pane keeps the priority of a project
// that has none on show: a click at the slider's right end gives it the
// highest priority, stored at once.
TEST_F(ProjectsProgram, APriorityIsGivenInTheDetailsPaneOutOfAQuickEdit)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    auto stored = [&] {
        const QList<QVariantList> found = storeRows(
            Store::Projects, QStringLiteral("SELECT a_priority FROM t_Project WHERE a_summary = ?"), {QStringLiteral("Orchard")});
        return found.isEmpty() ? -1 : found.first().value(0).toInt();
    };
    ASSERT_EQ(stored(), 0);
    const Locator slider{.window = kMainWindowClass, .cls = QStringLiteral("WCLKPrioritySlider")};
    ASSERT_TRUE(waitUntil([&] { return !widgets(kMainWindowClass, QStringLiteral("WCLKPrioritySlider")).isEmpty(); }))
        << "the priority row is shown without a priority";
    EXPECT_FALSE(value(quickEditButton()).value(QLatin1String("checked")).toBool());
    const QRect frame = rectOf(widgets(kMainWindowClass, QStringLiteral("WCLKPrioritySlider")).at(0).toObject());
    ASSERT_TRUE(frame.isValid());
    click(slider, QPoint(frame.width() - 2, frame.height() / 2));
    EXPECT_TRUE(waitUntil([&] { return stored() == 5; })) << stored();
}

// The list's title column takes what the list gains or loses in width when
// the window is resized, the other columns keep theirs; the priority's title
// stands centred over its squares.
TEST_F(ProjectsProgram, TheListsTitleColumnTakesTheWindowsWidthAndThePriorityTitleIsCentred)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    const auto resizeTo = [this](int width) {
        call(QStringLiteral("resize"), {{QLatin1String("window"), kMainWindowClass},
                                        {QLatin1String("width"), width}, {QLatin1String("height"), 720}});
        sync();
    };
    resizeTo(1100);
    int viewportBefore = 0, viewportAfter = 0;
    const QList<TableColumn> before = tableColumns(projectList(), &viewportBefore);
    resizeTo(1300);
    const QList<TableColumn> after = tableColumns(projectList(), &viewportAfter);
    ASSERT_GT(viewportAfter, viewportBefore) << "the list is wider in the wider window";
    ASSERT_EQ(before.size(), after.size());
    // Every column but the title and the last, which fills what is left.
    for (qsizetype i = 0; i + 1 < before.size(); ++i) {
        const int change = after.at(i).width - before.at(i).width;
        if (before.at(i).title == QLatin1String("Summary"))
            EXPECT_EQ(change, viewportAfter - viewportBefore) << "the title column takes the change";
        else
            EXPECT_EQ(change, 0) << before.at(i).title.toStdString();
    }

    // The widths are kept as they are across a quit and a start: the list's
    // own layout on the way to the screen changes none of them.
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    resizeTo(1300);
    const QList<TableColumn> again = tableColumns(projectList());
    ASSERT_EQ(again.size(), after.size());
    for (qsizetype i = 0; i + 1 < after.size(); ++i)
        EXPECT_EQ(again.at(i).width, after.at(i).width) << after.at(i).title.toStdString();

    const auto priority = std::find_if(after.begin(), after.end(),
                                       [](const TableColumn &c) { return c.title == QLatin1String("Priority"); });
    ASSERT_NE(priority, after.end());
    ASSERT_GT(priority->inkLeftMargin, 0);
    EXPECT_NEAR(priority->inkLeftMargin, priority->inkRightMargin, 3)
        << "room left of the title " << priority->inkLeftMargin << ", right of it " << priority->inkRightMargin;
}

// A change the store refuses to save (here a project whose stored start
// lies after its due date) is told to the user, not dropped in silence.
TEST_F(ProjectsProgram, AChangeTheStoreRefusesIsToldToTheUser)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    const QDateTime due = QDateTime::currentDateTime();
    changeStore(Store::Projects, QStringLiteral("UPDATE t_Project SET a_dtstart = ?, a_dtend = ? WHERE a_summary = ?"),
                {due.addDays(10).toMSecsSinceEpoch(), due.toMSecsSinceEpoch(), QStringLiteral("Orchard")});
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    QPoint cell;
    ASSERT_NO_FATAL_FAILURE(priorityCellOfTheOnlyRow(cell));
    click(projectList(), cell + QPoint(11 + 2 * 13 + 6, 0));
    const QString told = waitForAlerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("dtend can't be earlier than dtstart"))) << told.toStdString();
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_priority FROM t_Project WHERE a_summary = ?"),
                        {QStringLiteral("Orchard")})
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
}

// In the editor's Custom Fields tab what is typed in a value marks the
// window edited at once, and is kept when a new field is added or the edit
// ends while the value is still being typed.
TEST_F(ProjectsProgram, AValueTypedInTheEditorsCustomFieldsMarksTheWindowAndIsKept)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Orchard")));
    const QString editor = QStringLiteral("Edition: Orchard");
    const Locator pencil{.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")};
    const Locator table{.window = editor, .name = QStringLiteral("customFieldsTableView")};
    const auto values = [&] {
        QStringList found;
        for (const QVariantList &row : storeRows(Store::Projects,
                                                 QStringLiteral("SELECT f.a_value FROM t_CustomField f JOIN t_Project p "
                                                                "ON f.r_project = p.pk WHERE p.a_summary = ? ORDER BY f.a_value"),
                                                 {QStringLiteral("Orchard")}))
            found << row.value(0).toString();
        return found;
    };
    const auto modified = [&] {
        for (const QJsonValue &shown : windows())
            if (shown.toObject().value(QLatin1String("title")).toString().startsWith(editor))
                return shown.toObject().value(QLatin1String("modified")).toBool();
        return false;
    };
    ASSERT_TRUE(select(QStringLiteral("Orchard"), projectList()));
    sync();
    click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
    choosePopupItem(QStringLiteral("Edit"));
    ASSERT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(editor); }));
    chooseTab(QStringLiteral("Custom Fields"), editor);
    const Locator add{.window = editor, .name = QStringLiteral("customFieldsAddButton")};
    click(add);
    sync();
    type(QStringLiteral("Oak"));
    click(add);
    sync();
    type(QStringLiteral("12 000"));
    click(pencil);
    sync();
    EXPECT_EVENTUALLY_EQ(values(), (QStringList{QStringLiteral("12 000"), QStringLiteral("Oak")}));

    // Edited again from the card: nothing changed yet, then a keystroke in
    // a value.
    click({.window = QStringLiteral("Orchard"), .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Edit Project")});
    ASSERT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(editor); }));
    chooseTab(QStringLiteral("Custom Fields"), editor);
    sync();
    EXPECT_FALSE(modified());
    const QRect row = rowRect(table, rows(table).value(0));
    ASSERT_TRUE(row.isValid()) << rows(table).join(u'|').toStdString();
    // The row's first cell is its label; the value stands to its right.
    doubleClick(table, QPoint(row.right() + 40, row.center().y()));
    sync();
    key(QStringLiteral("End"));
    type(QStringLiteral("5"));
    EXPECT_EVENTUALLY(modified());
    key(QStringLiteral("Return"));
    click(pencil);
    sync();
    EXPECT_EVENTUALLY_EQ(values(), (QStringList{QStringLiteral("12 0005"), QStringLiteral("Oak")}));
}

// A label defined for every project in one editor and saved there is
// offered at once by the label menu of another project's editor already open.
TEST_F(ProjectsProgram, ALabelKeptForEveryProjectIsOfferedByAnEditorAlreadyOpen)
{
    const QString sheet = QStringLiteral("Custom Label");
    for (const QString &project : {QStringLiteral("Harbour"), QStringLiteral("Orchard")}) {
        ASSERT_NO_FATAL_FAILURE(makeProject(project));
        ASSERT_TRUE(select(project, projectList()));
        sync();
        click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
        choosePopupItem(QStringLiteral("Edit"));
        const QString editor = QStringLiteral("Edition: ") + project;
        ASSERT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(editor); }));
        chooseTab(QStringLiteral("Custom Fields"), editor);
        click({.window = editor, .name = QStringLiteral("customFieldsAddButton")});
        key(QStringLiteral("Return"));
        sync();
    }
    const QString orchard = QStringLiteral("Edition: Orchard");
    // The label pop-up finds "Custom..." by its first letter.
    const Locator orchardLabel{.window = orchard, .name = QStringLiteral("customFieldLabelPopUp")};
    focus(orchardLabel);
    type(QStringLiteral("C"), orchardLabel);
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(sheet); })) << windowTitles().join(u'|').toStdString();
    type(QStringLiteral("Architect"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .cls = QStringLiteral("QCheckBox")}, QPoint(8, 10));
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    click({.window = orchard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    ASSERT_TRUE(waitUntil([&] {
        return !storeRows(Store::Projects, QStringLiteral("SELECT 1 FROM t_CustomField WHERE a_label = ? AND r_project IS NULL"),
                          {QStringLiteral("Architect")})
                    .isEmpty();
    }));
    const Locator harbourLabel{.window = QStringLiteral("Edition: Harbour"), .name = QStringLiteral("customFieldLabelPopUp")};
    click(harbourLabel);
    sync();
    QStringList offered;
    for (const QJsonValue &item : value(harbourLabel).value(QLatin1String("items")).toArray())
        offered << item.toString();
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Architect"))) << offered.join(u'|').toStdString();
}

// A custom field added in the details pane's quick edit, with a label typed
// in the "Custom..." sheet and its save box on, is stored with the project,
// and its label is kept in the store for reuse; without the box, only the
// project's field carries the label.
TEST_F(ProjectsProgram, ACustomLabelTypedInTheDetailsPaneIsKeptForReuseOnlyWithItsBox)
{
    const struct
    {
        const char *project;
        const char *label;
        bool save;
    } cases[] = {{"Orchard", "Budget", true}, {"Harbour", "Client", false}};
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    const QString sheet = QStringLiteral("Custom Label");
    for (const auto &c : cases) {
        const QString label = QString::fromLatin1(c.label);
        const QString project = QString::fromLatin1(c.project);
        ASSERT_NO_FATAL_FAILURE(makeProject(project));
        ASSERT_TRUE(select(project, projectList()));
        sync();
        click(quickEdit);
        sync();
        click({.window = kMainWindowClass, .name = QStringLiteral("customFieldsAddButton")});
        sync();
        // The pop-up opens from its title.
        click({.window = kMainWindowClass, .name = QStringLiteral("customFieldLabelPopUp")}, QPoint(8, 8));
        choosePopupItem(QStringLiteral("Custom..."));
        ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(sheet); }))
            << windowTitles().join(u'|').toStdString();
        type(label, {.window = sheet, .cls = QStringLiteral("QLineEdit")});
        const Locator box{.window = sheet, .cls = QStringLiteral("QCheckBox")};
        if (value(box).value(QLatin1String("checked")).toBool() != c.save)
            click(box, QPoint(8, 10));
        click({.window = sheet, .text = QStringLiteral("OK")});
        sync();
        const Locator valueField{.window = kMainWindowClass, .name = QStringLiteral("customFieldValue")};
        click(valueField);
        type(QStringLiteral("value of ") + label, valueField);
        key(QStringLiteral("Return"), valueField);
        sync();
        click(quickEdit);
        sync();
        EXPECT_TRUE(waitUntil([&] {
            return !storeRows(Store::Projects,
                              QStringLiteral("SELECT 1 FROM t_CustomField f JOIN t_Project p ON f.r_project = p.pk "
                                             "WHERE f.a_label = ? AND f.a_value = ? AND p.a_summary = ?"),
                              {label, QStringLiteral("value of ") + label, project})
                        .isEmpty();
        })) << c.label;
        const qsizetype kept = storeRows(Store::Projects,
                                         QStringLiteral("SELECT 1 FROM t_CustomField WHERE a_label = ? AND r_project IS NULL"),
                                         {label})
                                   .size();
        EXPECT_EQ(kept, c.save ? 1 : 0) << c.label;
    }
}

// A project's custom value in the details pane, out of edit mode: a click
// shows it in large type (the action a fresh program has), a right click
// offers large type and the copy.
TEST_F(ProjectsProgram, ACustomValueClickedInTheDetailsPaneIsShownInLargeType)
{
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Lighthouse")));
    ASSERT_TRUE(select(QStringLiteral("Lighthouse"), projectList()));
    sync();
    click(quickEdit);
    sync();
    click({.window = kMainWindowClass, .name = QStringLiteral("customFieldsAddButton")});
    sync();
    const Locator valueField{.window = kMainWindowClass, .name = QStringLiteral("customFieldValue")};
    click(valueField);
    type(QStringLiteral("Keeper 42"), valueField);
    key(QStringLiteral("Return"), valueField);
    sync();
    click(quickEdit);
    sync();

    const auto bigTypeTexts = [this] { return windowTexts(QStringLiteral("WTKBigStringStatusWindow")); };
    click(valueField);
    EXPECT_TRUE(waitUntil([&] { return bigTypeTexts().contains(QStringLiteral("Keeper 42")); }))
        << bigTypeTexts().join(u'|').toStdString();
    click({.window = QStringLiteral("WTKBigStringStatusWindow"), .cls = QStringLiteral("WTKBigStringStatusWindow")});
    EXPECT_TRUE(waitUntil([&] { return bigTypeTexts().isEmpty(); }));

    rightClick(valueField);
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_EQ(offered, QStringList({QStringLiteral("Large Type"), QStringLiteral("Copy Value into Clipboard")}));
    key(QStringLiteral("Escape"));
    sync();
}

// The step's resources take the room the window has: maximized, its list
// shows every kind of resource the step holds.
TEST_F(ProjectsProgram, TheStepsResourcesTakeTheRoomTheWindowHas)
{
    ASSERT_NO_FATAL_FAILURE(showStepWithTaskAndEvent());
    sync();
    const Locator list{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    const int shownHeight = rectOf(value(list)).height();
    for (const QString &row : {QStringLiteral("Tasks (1)"), QStringLiteral("Build homepage"), QStringLiteral("Events (1)"),
                               QStringLiteral("Homepage review")}) {
        const QRect at = rowRect(list, row);
        EXPECT_TRUE(at.isValid() && at.bottom() < shownHeight)
            << row.toStdString() << " at " << at.y() << "+" << at.height() << " of " << shownHeight;
    }
    screenshot(galleryDirectory() + QStringLiteral("/program/project-step-resources.png"), kMainWindowClass);
}

// The arrow keys in the resources of a step move to the next or previous
// step, whatever the modifiers; the resources shown follow.
TEST_F(ProjectsProgram, TheArrowKeysInAStepsResourcesMoveToTheNextOrPreviousStep)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 40},
                                                                            {QStringLiteral("Build"), 60}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    const StepRecord &task = kStepRecords[0];
    ASSERT_TRUE(openForStep(1, 2, QLatin1String(task.item), QLatin1String(task.window)));
    type(QLatin1String(task.title));
    key(QStringLiteral("Return"));
    finishRecord(QLatin1String(task.window), task.event);
    dismissWindows();
    ASSERT_TRUE(waitUntil([&] { return resourcesShow(QLatin1String(task.title)); }))
        << resources().join(QLatin1Char('|')).toStdString();

    const Locator outline{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    const struct
    {
        const char *keys;
        bool shown; // the second step's task listed after the key
    } moves[] = {{"Left", false}, {"Left", false}, {"Right", true}, {"Shift+Left", false}, {"Alt+Right", true}, {"Right", true}};
    for (const auto &move : moves) {
        focus(outline);
        key(QLatin1String(move.keys));
        EXPECT_TRUE(waitUntil([&] { return resourcesShow(QLatin1String(task.title)) == move.shown; }))
            << move.keys << ": " << resources().join(QLatin1Char('|')).toStdString();
    }
}

// A double click on a step's task or event opens it in its own window; on
// a group row it opens nothing and only its first click counts.
TEST_F(ProjectsProgram, ADoubleClickOnAStepsResourceOpensItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(showStepWithTaskAndEvent());
    const Locator outline{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    ASSERT_TRUE(waitUntil([&] { return resourcesShow(QLatin1String(kStepRecords[1].title)); }))
        << resources().join(QLatin1Char('|')).toStdString();
    // On a group row the first click closes it, as a single click does,
    // and the double click opens no window; a click opens it again.
    const QStringList before = windowTitles();
    const QString group = QStringLiteral("Tasks (1)");
    doubleClick(outline, rowRect(outline, group).center());
    EXPECT_TRUE(waitUntil([&] { return !resourcesShow(QLatin1String(kStepRecords[0].title)); }))
        << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windowTitles(), before);
    click(outline, rowRect(outline, group).center());
    ASSERT_TRUE(waitUntil([&] { return resourcesShow(QLatin1String(kStepRecords[0].title)); }))
        << resources().join(QLatin1Char('|')).toStdString();
    for (const StepRecord &m : kStepRecords) {
        const QString title = QLatin1String(m.title);
        doubleClick(outline, rowRect(outline, title).center());
        EXPECT_TRUE(waitUntil([&] {
            const QStringList titles = windowTitles();
            return std::any_of(titles.begin(), titles.end(), [&](const QString &t) { return t.contains(title); });
        })) << title.toStdString() << ": " << windowTitles().join(QLatin1Char('|')).toStdString();
        dismissWindows();
    }
}

// The resources' row size chosen in the Appearance preferences acts at
// once on the step's outline: group and resource rows grow by two points.
TEST_F(ProjectsProgram, TheResourcesRowSizeOfTheAppearancePaneActsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(showStepWithTaskAndEvent());
    const StepRecord &task = kStepRecords[0];
    ASSERT_TRUE(waitUntil([&] { return resourcesShow(QLatin1String(task.title)); }))
        << resources().join(QLatin1Char('|')).toStdString();

    const Locator outline{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    const auto heights = [&] {
        return std::pair{rowRect(outline, QStringLiteral("Tasks (1)")).height(), rowRect(outline, QLatin1String(task.title)).height()};
    };
    EXPECT_EQ(heights(), std::pair(18, 16));

    const QString preferences = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Appearance")));
    chooseTab(QStringLiteral("Projects"), preferences);
    const Locator popUp{.window = preferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Resources row size:")};
    focus(popUp);
    type(QStringLiteral("Large"), popUp);
    sync();
    ASSERT_EQ(value(popUp).value(QLatin1String("current")).toString(), QStringLiteral("Large"));
    closeWindow(preferences);
    EXPECT_TRUE(waitUntil([&] { return heights() == std::pair(20, 18); }))
        << heights().first << " " << heights().second;
}

// A project completed with its status box is done in full; opened again
// (not started) it has neither a completion date nor any percentage left;
// copied and pasted, it is a second project with an id of its own, also
// after a restart.
// The list's menu completes the selected project, asking once about its
// open steps in step order, and the same item sets a completed one back.
TEST_F(ProjectsProgram, TheListsMenuCompletesAProjectAndItsOpenStepsAndSetsItBack)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Bridge"),
                                                 {{QStringLiteral("Design"), 50}, {QStringLiteral("Build"), 50}}));
    ASSERT_EQ(projectRows(1).size(), 1);
    const auto project = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_status, a_completedDate IS NULL FROM t_Project")).value(0);
    };
    const auto steps = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_summary, a_status FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                                         "AND r_process IS NOT NULL ORDER BY a_summary"));
    };
    const auto markAsCompleted = [this] {
        selectRow(0, {}, projectList());
        rightClick(projectList(), QPoint(60, 8));
        choosePopupItem(QStringLiteral("Mark as Completed"));
    };

    ASSERT_NO_FATAL_FAILURE(markAsCompleted());
    QStringList asked;
    waitUntil([&] { return !(asked = alerts()).isEmpty(); });
    const QString question = asked.join(QLatin1Char('|'));
    EXPECT_TRUE(question.contains(QLatin1String("Do you want to complete non completed steps?"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QLatin1String("Some steps (Design, Build) are currently non completed."))) << question.toStdString();
    answer(QStringLiteral("Complete all steps"));
    sync();
    EXPECT_EQ(project(), (QVariantList{4, 0}));
    EXPECT_EQ(steps(), (QList<QVariantList>{{QStringLiteral("Build"), 2}, {QStringLiteral("Design"), 2}}));

    // Completed: the item sets it back to not started, with no question.
    ASSERT_NO_FATAL_FAILURE(markAsCompleted());
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(project(), (QVariantList{0, 1}));
}

TEST_F(ProjectsProgram, AProjectReopenedFromItsStatusBoxIsCopiedAndPasted)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Garden")));
    ASSERT_EQ(projectRows(1).size(), 1);
    const auto stored = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_summary, a_status, a_completedDate IS NULL, a_percentComplete FROM t_Project"));
    };
    const QList<QVariantList> expected[] = {{{QStringLiteral("Garden"), 4, 0, 100}},
                                            {{QStringLiteral("Garden"), 0, 1, 0}}};
    for (const QList<QVariantList> &after : expected) {
        call(QStringLiteral("select"), {{QLatin1String("view"), projectList().toJson()},
                                        {QLatin1String("row"), 0},
                                        {QLatin1String("column"), 0}});
        sync();
        EXPECT_EQ(stored(), after);
        const QString percent = after.first().at(3).toString() + QStringLiteral(" %");
        EXPECT_TRUE(projectRows(1).value(0).split(QLatin1Char('\t')).contains(percent)) << projectRows(1).value(0).toStdString();
    }

    ASSERT_TRUE(select(QStringLiteral("Garden"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    ASSERT_EQ(projectRows(2).size(), 2);
    const auto ids = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT count(DISTINCT a_uniqueId) FROM t_Project WHERE a_summary = ?"),
                         {QStringLiteral("Garden")})
            .value(0)
            .value(0)
            .toInt();
    };
    EXPECT_EQ(ids(), 2);
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_EQ(projectRows(2).size(), 2);
    EXPECT_EQ(ids(), 2);
}

// A double click on a project's title opens it for editing (the default
// double action); an archived project stays closed, as the edit command
// leaves it.
TEST_F(ProjectsProgram, ADoubleClickEditsAnActiveProjectAndLeavesAnArchivedOneClosed)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Garden")));
    const auto gardenWindows = [this] {
        return windowTitles().filter(QStringLiteral("Garden"));
    };
    ASSERT_TRUE(gardenWindows().isEmpty());
    const auto doubleClickTitle = [&] {
        QPoint cell;
        ASSERT_NO_FATAL_FAILURE(cellOfTheOnlyRow(QStringLiteral("Summary"), cell));
        doubleClick(projectList(), cell + QPoint(20, 0));
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(doubleClickTitle());
    const QString editor = QStringLiteral("Edition: Garden");
    ASSERT_TRUE(waitUntil([&] { return !gardenWindows().filter(editor).isEmpty(); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // The edit ends with the card's pencil; the card then closes.
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    closeWindow(QStringLiteral("Garden"));
    ASSERT_TRUE(waitUntil([&] { return gardenWindows().isEmpty(); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(archiveFirstProject());
    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), sourceList()));
    sync();
    ASSERT_EQ(projectRows(1).size(), 1);
    ASSERT_NO_FATAL_FAILURE(doubleClickTitle());
    EXPECT_TRUE(gardenWindows().isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// Edit > Cut copies the project and moves it to the trash; Edit > Paste
// then makes an active copy under a new unique id, and pasting the same
// clipboard again makes a third one, while the cut project stays trashed.
TEST_F(ProjectsProgram, ACutProjectGoesToTheTrashAndEachPasteMakesANewOne)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Garden")));
    ASSERT_EQ(projectRows(1).size(), 1);
    sync();
    const auto stored = [this] {
        return storeRows(Store::Projects,
                         QStringLiteral("SELECT a_boxIndex, count(*), count(DISTINCT a_uniqueId) FROM t_Project "
                                        "WHERE a_summary = ? GROUP BY a_boxIndex ORDER BY a_boxIndex"),
                         {QStringLiteral("Garden")});
    };
    ASSERT_TRUE(select(QStringLiteral("Garden"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Cut")));
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty());
    EXPECT_EQ(stored(), (QList<QVariantList>{{-1, 1, 1}}));

    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    EXPECT_EQ(projectRows(1).size(), 1);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    EXPECT_EQ(projectRows(2).size(), 2);
    EXPECT_EQ(stored(), (QList<QVariantList>{{-1, 1, 1}, {0, 2, 2}}));
    const QVariant distinct
        = storeRows(Store::Projects, QStringLiteral("SELECT count(DISTINCT a_uniqueId) FROM t_Project")).value(0).value(0);
    EXPECT_EQ(distinct.toInt(), 3) << "the pasted copies never take the cut project's id";

    ASSERT_TRUE(select(QStringLiteral("Trash"), sourceList()));
    sync();
    EXPECT_EQ(projectRows(1).size(), 1);
}

// While a task's or an event's window is edited it shows the "Projects"
// pop-up of every project's steps: the step ticked there holds the record
// once the window saves, also after a restart.
TEST_F(ProjectsProgram, AStepTickedInATaskOrEventWindowHoldsTheRecord)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const QString window = QStringLiteral("WTKIconWindow");
    const Locator popUp{.window = window, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Projects")};
    const auto heldByDesign = [this] { return recordsHeldByStep(QStringLiteral("Design")); };
    const auto tick = [&](const QString &step) { toggleStepInPopUp(popUp, step); };
    // The edit ends with Done in an event's window, with the pencil in a task's.
    const auto finish = [&](bool event) {
        if (event)
            click({.window = window, .text = QStringLiteral("Done")});
        else
            click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
    };
    const struct
    {
        const char *command;
        const char *title;
        bool event;
    } cases[] = {{"File > New > New Task", "Write the brief", false}, {"File > New > New Event", "Design review", true}};
    int held = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        sync();
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(QLatin1String(c.title));
        key(QStringLiteral("Return"));
        tick(QStringLiteral("Design"));
        finish(c.event);
        closeWindow(QLatin1String(c.title));
        EXPECT_TRUE(alerts().isEmpty());
        EXPECT_EQ(heldByDesign(), ++held);
    }
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Write the brief"))) << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("Design review"))) << resources().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_EQ(heldByDesign(), 2);
}

// The "Projects" pop-up of a task's window is as large as its list: with
// no project only "  No Project" (no check box, no list), with projects the
// list of 16-point rows and the check box under it.
TEST_F(ProjectsProgram, TheStepPopUpOfATaskWindowIsAsLargeAsItsList)
{
    const QString window = QStringLiteral("WTKIconWindow");
    const Locator popUp{.window = window, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Projects")};
    const auto shown = [this](const QString &name) {
        for (const QJsonValue &widget : widgets(QStringLiteral("QMenu")))
            if (widget.toObject().value(QLatin1String("name")).toString() == name)
                return widget.toObject();
        return QJsonObject();
    };
    const auto size = [](const QJsonObject &widget) {
        const QJsonArray rect = widget.value(QLatin1String("rect")).toArray();
        return QSize(rect.at(2).toInt(), rect.at(3).toInt());
    };
    const auto openPopUpOfANewTask = [&](const QString &title) {
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
        sync();
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        key(QStringLiteral("Return"));
        click(popUp, QPoint(3, 8));
        sync();
    };
    const auto closeTask = [&](const QString &title) {
        key(QStringLiteral("Escape"));
        sync();
        click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
        closeWindow(title);
        sync();
    };

    ASSERT_NO_FATAL_FAILURE(openPopUpOfANewTask(QStringLiteral("Alone")));
    const QJsonObject empty = shown(QStringLiteral("selectorView"));
    ASSERT_FALSE(empty.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(size(empty), QSize(236, 20));
    EXPECT_TRUE(shown(QStringLiteral("hideCompletedButton")).isEmpty()) << "no check box without a project";
    EXPECT_EQ(text(popUp), QStringLiteral("No Project/Step"));
    ASSERT_NO_FATAL_FAILURE(closeTask(QStringLiteral("Alone")));

    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    ASSERT_NO_FATAL_FAILURE(openPopUpOfANewTask(QStringLiteral("Listed")));
    // The project, its whole process and its two steps.
    const QJsonObject listed = shown(QStringLiteral("selectorView"));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(size(listed), QSize(236, 4 * 16 + 45));
    EXPECT_FALSE(shown(QStringLiteral("hideCompletedButton")).isEmpty());
    const QJsonArray lists = widgets(QStringLiteral("QMenu"), QStringLiteral("QListWidget"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(size(lists.first().toObject()), QSize(232, 4 * 16));
    // A step's check button sits at the right end of its row.
    click({.window = QStringLiteral("QMenu"), .cls = QStringLiteral("QListWidget")}, QPoint(232 - 10, 3 * 16 + 8));
    sync();
    EXPECT_EQ(text(popUp), QStringLiteral("Build"));
    ASSERT_NO_FATAL_FAILURE(closeTask(QStringLiteral("Listed")));
}

// The events details pane's quick edit shows the same pop-up: the steps
// holding the event start ticked, and ending the edit leaves the event a
// resource of exactly the steps ticked then.
TEST_F(ProjectsProgram, TheEventsQuickEditMakesTheEventAResourceOfTheStepsTicked)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Kick-off"));
    key(QStringLiteral("Return"));
    click({.window = QStringLiteral("WTKIconWindow"), .text = QStringLiteral("Done")});
    sync();
    closeWindow(QStringLiteral("Kick-off"));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(select(QStringLiteral("Kick-off"), {.window = kMainWindowClass}));
    sync();

    const Locator pencil{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Event")};
    const Locator popUp{.window = kMainWindowClass, .cls = QStringLiteral("WTKDetailsPopUpButton"),
                        .label = QStringLiteral("Projects")};
    const auto stepsHolding = [this] {
        QStringList steps;
        const QList<QVariantList> found = storeRows(Store::Projects, QStringLiteral("SELECT s.a_summary FROM t_Resource r JOIN t_Step s "
                                                               "ON r.r_step = s.pk ORDER BY s.a_summary"));
        for (const QVariantList &row : found)
            steps << row.value(0).toString();
        return steps;
    };
    const auto quickEdit = [&](const QStringList &toggled) {
        click(pencil);
        sync();
        for (const QString &step : toggled) {
            click(popUp, QPoint(3, 8));
            sync();
            EXPECT_TRUE(select(step, {.window = QStringLiteral("QMenu"), .cls = QStringLiteral("QListWidget")}))
                << step.toStdString();
            key(QStringLiteral("Escape"));
            sync();
        }
        click(pencil);
        sync();
    };
    quickEdit({QStringLiteral("Design")});
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(stepsHolding(), QStringList{QStringLiteral("Design")});
    // Design starts ticked: clicking it unticks it.
    quickEdit({QStringLiteral("Design"), QStringLiteral("Build")});
    EXPECT_EQ(stepsHolding(), QStringList{QStringLiteral("Build")});

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_EQ(stepsHolding(), QStringList{QStringLiteral("Build")});
}

// A smart filter made in the rule editor is a row of the sidebar and of
// the store; the delete key on its row deletes it from both, without a
// question, and the sidebar goes back to All Projects.
TEST_F(ProjectsProgram, ASmartFilterDeletedFromTheSidebarLeavesTheStore)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(menu(QStringLiteral("Projects > New Smart Filter...")));
    sync();
    type(QStringLiteral("Quarterly reviews"));
    click({.window = QStringLiteral("Smart List"), .cls = QStringLiteral("QLineEdit"), .index = 1});
    type(QStringLiteral("review"));
    click({.window = QStringLiteral("Smart List"), .text = QStringLiteral("OK")});
    sync();
    const auto sidebarShows = [this](const QString &title) { return rows(filterSidebar()).contains(title); };
    ASSERT_TRUE(sidebarShows(QStringLiteral("Quarterly reviews")))
        << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(storesHold(QStringLiteral("Quarterly reviews")));

    ASSERT_TRUE(select(QStringLiteral("Quarterly reviews"), filterSidebar()));
    key(QStringLiteral("Delete"), filterSidebar());
    sync();
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(sidebarShows(QStringLiteral("Quarterly reviews")));
    EXPECT_FALSE(storesHold(QStringLiteral("Quarterly reviews")));

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_FALSE(sidebarShows(QStringLiteral("Quarterly reviews")));
}

// A sidebar row that holds a search shows the Find mark at its right: the
// search typed while "All Projects" is selected marks that row (white on
// the selection), and clearing the search takes the mark away.
TEST_F(ProjectsProgram, ASidebarRowHoldingASearchShowsTheFindMark)
{
    chooseModule(QStringLiteral("Projects"));
    sync();
    ASSERT_EQ(selectedRows(filterSidebar()), QList<int>{1}) << rows(filterSidebar()).join(u'|').toStdString();
    const QJsonArray tables = widgets(kMainWindowClass, QStringLiteral("WTKTableView"));
    ASSERT_GT(tables.size(), 1);
    const QJsonArray box = tables.at(1).toObject().value(QLatin1String("rect")).toArray();
    const QRect sidebar(box.at(0).toInt(), box.at(1).toInt(), box.at(2).toInt(), box.at(3).toInt());
    const QRect row = rowRect(filterSidebar(), QStringLiteral("All Projects"));
    ASSERT_TRUE(row.isValid());
    // Rows are 20 points high; a heading below the first row 24.
    EXPECT_EQ(row.height(), 20);
    EXPECT_EQ(rowRect(filterSidebar(), QStringLiteral("FILTER")).height(), 20);
    // The smart filters' heading, between "All Projects" and the first smart filter.
    EXPECT_EQ(rowRect(filterSidebar(), QStringLiteral("Important Projects to do")).top() - row.bottom() - 1, 24)
        << rows(filterSidebar()).join(u'|').toStdString();
    // The right end of the row, in the window (the viewport sits within the
    // table's frame, a point or two in).
    const QRect mark(sidebar.left() + row.right() - 24, sidebar.top() + row.top() + 1, 26, row.height());
    const auto whiteInk = [&](const QString &name) {
        QDir().mkpath(galleryDirectory() + QStringLiteral("/program"));
        const QString path = galleryDirectory() + QStringLiteral("/program/") + name;
        screenshot(path, kMainWindowClass);
        const QImage picture(path);
        EXPECT_FALSE(picture.isNull());
        int count = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        return count;
    };
    EXPECT_EQ(whiteInk(QStringLiteral("projects-sidebar-no-search.png")), 0);

    const Locator search{.window = kMainWindowClass, .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    focus(search);
    type(QStringLiteral("harbour"));
    key(QStringLiteral("Return"), search);
    sync();
    EXPECT_GT(whiteInk(QStringLiteral("projects-sidebar-search.png")), 5) << "the Find mark";

    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    key(QStringLiteral("Return"), search);
    sync();
    EXPECT_EQ(whiteInk(QStringLiteral("projects-sidebar-no-search.png")), 0);
}

// A double click on a row of the sidebar: a contact's row opens the contact
// in its own window, a smart filter its rule editor, and "All Projects"
// nothing.
TEST_F(ProjectsProgram, ADoubleClickedSidebarRowOpensItsContactOrItsRules)
{
    ASSERT_NO_FATAL_FAILURE(launchWithAdaOnStep({QStringLiteral("Design")}, 0));
    closeWindow(QStringLiteral("Data Picker"));
    QString adaRow;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &row : rows(filterSidebar()))
            if (row.contains(QLatin1String("Ada")))
                adaRow = row;
        return !adaRow.isEmpty();
    })) << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();

    const auto opens = [this](const QString &row) {
        const QStringList before = windowTitles();
        const QRect place = rowRect(filterSidebar(), row);
        EXPECT_TRUE(place.isValid()) << row.toStdString();
        // Left of the row's button.
        doubleClick(filterSidebar(), QPoint(place.left() + 40, place.center().y()));
        sync();
        QStringList opened;
        for (const QString &title : windowTitles())
            if (!before.contains(title))
                opened << title;
        return opened;
    };
    EXPECT_TRUE(opens(QStringLiteral("All Projects")).isEmpty());
    const QStringList contact = opens(adaRow);
    EXPECT_TRUE(contact.join(QLatin1Char('|')).contains(QLatin1String("Ada"))) << contact.join(QLatin1Char('|')).toStdString();
    for (const QString &title : contact)
        closeWindow(title);
    EXPECT_EQ(opens(QStringLiteral("Important Projects to do")), QStringList{QStringLiteral("Smart List")});
    click({.window = QStringLiteral("Smart List"), .text = QStringLiteral("Cancel")});
}

// A priority condition of a smart filter: moving its level slider names the
// level beside it.
TEST_F(ProjectsProgram, ASmartFiltersPriorityRowNamesTheLevelBesideItsSlider)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(menu(QStringLiteral("Projects > New Smart Filter...")));
    sync();
    const QString editor = QStringLiteral("Smart List");
    // The row's property pop-up: title, location, start, end, then priority.
    const Locator property{.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1};
    focus(property);
    for (int i = 0; i < 4; ++i)
        key(QStringLiteral("Down"), property);
    sync();
    ASSERT_EQ(text(property), QStringLiteral("Priority"));
    const auto labels = [&] {
        QStringList texts;
        for (const QJsonValue &label : widgets(editor, QStringLiteral("QLabel")))
            for (const QJsonValue &shown : label.toObject().value(QLatin1String("texts")).toArray())
                texts << shown.toString();
        return texts;
    };
    EXPECT_TRUE(labels().contains(QStringLiteral("None"))) << labels().join(u'|').toStdString();
    const Locator slider{.window = editor, .cls = QStringLiteral("WTKLevelSlider")};
    const auto sliderFocused = [&] {
        const QJsonArray found = widgets(editor, QStringLiteral("WTKLevelSlider"));
        return !found.isEmpty() && found.first().toObject().value(QLatin1String("focus")).toBool();
    };
    EXPECT_FALSE(sliderFocused());
    // A click on the third square sets the level and gives the slider the
    // keyboard focus, so the arrows move the level on from there.
    const QRect bounds = rectOf(widgets(editor, QStringLiteral("WTKLevelSlider")).first().toObject());
    click(slider, QPoint(bounds.width() / 2, bounds.height() / 2));
    sync();
    EXPECT_TRUE(labels().contains(QStringLiteral("Normal Priority"))) << labels().join(u'|').toStdString();
    EXPECT_TRUE(sliderFocused());
    key(QStringLiteral("Right"), slider);
    sync();
    EXPECT_TRUE(labels().contains(QStringLiteral("High Priority"))) << labels().join(u'|').toStdString();

    focus(slider);
    for (int i = 0; i < 4; ++i)
        key(QStringLiteral("Left"), slider);
    for (int i = 0; i < 3; ++i)
        key(QStringLiteral("Right"), slider);
    sync();
    EXPECT_TRUE(labels().contains(QStringLiteral("Normal Priority"))) << labels().join(u'|').toStdString();
}

TEST_F(ProjectsProgram, AContactFromTheDataPickerAndAFileAreResourcesUntilTheContactIsDeleted)
{
    // A contact dragged from the data picker onto the step's resources.
    ASSERT_NO_FATAL_FAILURE(launchWithAdaOnStep({QStringLiteral("Design"), QStringLiteral("Build")}, 1));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Ada"))) << resources().join(QLatin1Char('|')).toStdString();

    // A file chosen with the add button.
    const QString path = home() + QStringLiteral("/brief.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the brief\n");
    file.close();
    click({.window = kMainWindowClass, .name = QStringLiteral("addFileButton")});
    chooseFile(path);
    sync();
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt"))) << resources().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Ada"))) << resources().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt")));

    // File > Export > Selected Project(s)...: the project's property list,
    // the contacts as vCards.
    const QByteArray withAda = exportProject(QStringLiteral("Launch"), QStringLiteral("with-ada.plist"));
    EXPECT_TRUE(withAda.contains("BEGIN:VCARD")) << withAda.toStdString();
    EXPECT_TRUE(withAda.contains("brief.txt"));

    // The contact deleted from the contact store while the program was not
    // running (as another program syncing it would): the step keeps it in
    // the project store but no longer lists it, under any name.
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    ASSERT_NO_FATAL_FAILURE(deleteContacts());
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 1, 2));
    const QStringList shown = resources();
    EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QLatin1String("Ada"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QLatin1String("ABPerson"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(resourcesShow(QStringLiteral("brief.txt")));
    // The export leaves the contact out: no card, no trace of its id.
    const QByteArray withoutAda = exportProject(QStringLiteral("Launch"), QStringLiteral("without-ada.plist"));
    EXPECT_FALSE(withoutAda.contains("BEGIN:VCARD")) << withoutAda.toStdString();
    EXPECT_FALSE(withoutAda.contains("ABPerson")) << withoutAda.toStdString();
    EXPECT_TRUE(withoutAda.contains("brief.txt"));
}

// The resources' remove button is off while the details pane quick-edits
// the project, and on again when the edit ends for the row selected
// meanwhile.
TEST_F(ProjectsProgram, TheResourcesRemoveButtonWaitsForTheQuickEditToEnd)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    const QString path = home() + QStringLiteral("/brief.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    click({.window = kMainWindowClass, .name = QStringLiteral("addFileButton")});
    chooseFile(path);
    sync();
    ASSERT_TRUE(resourcesShow(QStringLiteral("brief.txt"))) << resources().join(QLatin1Char('|')).toStdString();

    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    const Locator remove{.window = kMainWindowClass, .name = QStringLiteral("removeResourcesButton")};
    const Locator outline{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    click(quickEdit);
    sync();
    ASSERT_TRUE(select(QStringLiteral("brief.txt"), outline));
    sync();
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool()) << "the details pane edits the project";
    click(quickEdit);
    sync();
    EXPECT_EVENTUALLY(value(remove).value(QLatin1String("enabled")).toBool());
}

// A contact dropped on the resources of a step chosen in the project
// editor's "Steps & Resources" tab joins that step once the project is
// saved with Done, not before.
TEST_F(ProjectsProgram, AContactDroppedOnAStepInTheEditorIsStoredWhenTheProjectIsSaved)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const auto contactsOfDesign = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM t_Resource r JOIN t_Step s ON r.r_step = s.pk "
                                    "WHERE s.a_summary = ?"),
                         {QStringLiteral("Design")})
            .value(0)
            .value(0)
            .toInt();
    };
    const Locator steps = chooseFirstStepInTheEditor(QStringLiteral("Launch"));
    const QString editor = steps.window;
    ASSERT_EQ(value(steps).value(QLatin1String("current")).toString().toStdString(), "Step #1: Design (50%)")
        << QJsonDocument(value(steps)).toJson().toStdString();

    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")},
         {.window = editor, .cls = QStringLiteral("WABProjectSLOutlineView")});
    sync();
    EXPECT_TRUE(rows({.window = editor, .cls = QStringLiteral("WABProjectSLOutlineView")})
                    .join(QLatin1Char('|'))
                    .contains(QLatin1String("Ada")))
        << rows({.window = editor, .cls = QStringLiteral("WABProjectSLOutlineView")}).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contactsOfDesign(), 0) << "the editor keeps its changes until the project is saved";

    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
    EXPECT_EQ(contactsOfDesign(), 1);
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    EXPECT_TRUE(resourcesShow(QStringLiteral("Ada"))) << resources().join(QLatin1Char('|')).toStdString();
}

// In the editor a chosen step's due date is switched on with today in its
// calendar box and reaches the store with the project's save.
TEST_F(ProjectsProgram, TheEditorsStepDueDateIsSwitchedOnWithTodayAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const auto storedDue = [this] {
        const QVariant due = storeRows(Store::Projects, QStringLiteral("SELECT a_dtend FROM t_Step WHERE a_summary = ?"),
                                       {QStringLiteral("Design")})
                                 .value(0)
                                 .value(0);
        return due.isNull() ? QString() : QDateTime::fromMSecsSinceEpoch(due.toLongLong()).date().toString(Qt::ISODate);
    };
    const Locator steps = chooseFirstStepInTheEditor(QStringLiteral("Launch"));
    const QString editor = steps.window;
    const Locator dueSwitch{.window = editor, .name = QStringLiteral("stepDueDateSwitchButton")};
    const Locator dueBox{.window = editor, .name = QStringLiteral("stepDueDateCalendarComboBox")};
    EXPECT_FALSE(value(dueSwitch).value(QLatin1String("checked")).toBool());
    EXPECT_FALSE(value(dueBox).value(QLatin1String("enabled")).toBool()) << QJsonDocument(value(dueBox)).toJson().toStdString();
    click(dueSwitch);
    sync();
    EXPECT_TRUE(value(dueBox).value(QLatin1String("enabled")).toBool());
    EXPECT_EQ(storedDue(), QString()) << "the step waits for the project's save";
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
    EXPECT_EQ(storedDue(), QDate::currentDate().toString(Qt::ISODate));
}

// A date typed in the step's calendar box: a text it cannot read (two
// numbers only) brings the shown date back and changes nothing; the word
// "Tomorrow", in any case, gives the next day, which reaches the store with
// the project's save.
TEST_F(ProjectsProgram, ADateTypedInTheStepsCalendarBoxIsReadOrRefused)
{
    const Locator dueBox = switchOnTheFirstStepsDueDateInTheEditor();
    ASSERT_FALSE(HasFailure());
    const QString editor = dueBox.window;
    const auto shown = [&] { return value(dueBox).value(QLatin1String("texts")).toArray().at(0).toString(); };
    const QString todayText = shown();
    ASSERT_FALSE(todayText.isEmpty());
    const auto typeAndLeave = [&](const QString &text) {
        focus(dueBox);
        key(QStringLiteral("Ctrl+A"));
        type(text);
        key(QStringLiteral("Tab"));
        sync();
    };
    typeAndLeave(QStringLiteral("12/2010"));
    EXPECT_EQ(shown(), todayText) << "an unreadable text brings the date back";
    const QDate today = QDate::currentDate();
    typeAndLeave(QStringLiteral("TOMORROW"));
    EXPECT_NE(shown(), todayText);
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
    const QVariant due = storeRows(Store::Projects, QStringLiteral("SELECT a_dtend FROM t_Step WHERE a_summary = ?"),
                                   {QStringLiteral("Design")})
                             .value(0)
                             .value(0);
    ASSERT_FALSE(due.isNull());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(due.toLongLong()).date(), today.addDays(1));
}

// The down arrow of the keypad opens a calendar box's pop-up as the plain
// down arrow does: the program hands keypad arrows to its views as arrows.
TEST_F(ProjectsProgram, TheKeypadDownArrowOpensTheDueDateCalendar)
{
    const Locator dueBox = switchOnTheFirstStepsDueDateInTheEditor();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(value(dueBox).value(QLatin1String("enabled")).toBool());
    const qsizetype before = windows().size();
    focus(dueBox);
    key(QStringLiteral("Num+Down"));
    sync();
    EXPECT_EQ(windows().size(), before + 1) << QJsonDocument(windows()).toJson().toStdString();
}

// The editor's step pop-up shows a chosen step's title whole beside the
// step's own date and status controls.
TEST_F(ProjectsProgram, TheEditorsStepPopUpShowsTheChosenStepWhole)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design the brochure"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const Locator steps = chooseFirstStepInTheEditor(QStringLiteral("Launch"));
    const QString editor = steps.window;
    const QJsonObject shown = value(steps);
    ASSERT_EQ(shown.value(QLatin1String("current")).toString().toStdString(), "Step #1: Design the brochure (50%)");
    screenshot(galleryDirectory() + QStringLiteral("/program/project-editor-step-chosen.png"), editor);
    // The text and the pop-up's arrow.
    EXPECT_GE(rectOf(shown).width(), shown.value(QLatin1String("currentTextWidth")).toInt() + 24)
        << QJsonDocument(shown).toJson().toStdString();
}

// A step removed from a saved project in its editor (the process sheet's
// minus button) is gone from the project's steps and from the store, and
// stays gone after a restart; the other steps keep their names.
TEST_F(ProjectsProgram, AStepRemovedInTheEditorIsGoneFromTheViewAndTheStore)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 30},
                                                                            {QStringLiteral("Build"), 30},
                                                                            {QStringLiteral("Ship"), 40}}));
    const auto processLabel = [this] {
        for (const QJsonValue &label : widgets(kMainWindowClass, QStringLiteral("QLabel"))) {
            const QString text = label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
            if (text.startsWith(QLatin1String("Project Process:")))
                return text;
        }
        return QString();
    };
    const auto storedSteps = [this] {
        QStringList names;
        for (const QVariantList &row :
             storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Step WHERE a_isEntireProcessStep IS NOT 1 "
                                  "AND r_process IS NOT NULL ORDER BY a_summary")))
            names << row.value(0).toString();
        return names;
    };
    ASSERT_TRUE(select(QStringLiteral("Launch"), projectList()));
    sync();
    ASSERT_EQ(processLabel(), QStringLiteral("Project Process: Launch process - 3 steps"));

    // The project's editor, its process edited: "Build" removed.
    click({.window = kMainWindowClass, .name = QStringLiteral("actionsProjectButton")});
    choosePopupItem(QStringLiteral("Edit"));
    sync();
    const QString editor = QStringLiteral("Edition: Launch");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    chooseTab(QStringLiteral("Steps & Resources"), editor);
    click({.window = editor, .name = QStringLiteral("processPopUpButton")});
    choosePopupItem(QStringLiteral("Edit Current Process..."));
    sync();
    const QString sheet = QStringLiteral("Edit Process");
    ASSERT_TRUE(select(QStringLiteral("Build"), {.window = sheet, .cls = QStringLiteral("QTableView")}));
    sync();
    // The second minus: the first takes the process's picture away.
    click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("\u2212"), .index = 1});
    sync();
    EXPECT_FALSE(rows({.window = sheet, .cls = QStringLiteral("QTableView")}).join(QLatin1Char('|')).contains(QLatin1String("Build")));
    answer(QStringLiteral("OK"));
    sync();
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();

    ASSERT_TRUE(select(QStringLiteral("Launch"), projectList()));
    sync();
    EXPECT_EQ(processLabel().toStdString(), "Project Process: Launch process - 2 steps");
    EXPECT_EQ(storedSteps().join(QLatin1Char('|')).toStdString(), "Design|Ship");

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_TRUE(select(QStringLiteral("Launch"), projectList()));
    sync();
    EXPECT_EQ(processLabel().toStdString(), "Project Process: Launch process - 2 steps");
    EXPECT_EQ(storedSteps().join(QLatin1Char('|')).toStdString(), "Design|Ship");
}

TEST_F(ProjectsProgram, AProjectIsArchivedFromTheMenuBarAndFromTheListsMenu)
{
    chooseModule(QStringLiteral("Projects"));
    sync();
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Second Project")));
    ASSERT_EQ(projectRows(2).size(), 2);
    selectRow(0, {}, {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
    ASSERT_TRUE(menu(QStringLiteral("Projects > Archive Project")));
    // An open project: archived as it is (the question is answered once it shows).
    if (!waitForAlerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync();
    EXPECT_EQ(projectRows(1).size(), 1);

    // The list's own menu on the other one.
    selectRow(0, {}, {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")});
    rightClick({.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}, QPoint(60, 8));
    choosePopupItem(QStringLiteral("Archive Project"));
    if (!waitForAlerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty());

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), {.window = kMainWindowClass, .cls = QStringLiteral("QListWidget")}));
    sync();
    EXPECT_EQ(projectRows(2).size(), 2);
}

TEST_F(ProjectsProgram, ACategorySetInThePanelIsKeptAfterAQuit)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_TRUE(select(QStringLiteral("New Project"), {.window = kMainWindowClass, .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    const auto categoryRows = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM j_Category_projects"))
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

// The sidebar's menu shows and hides its category section; the choice is
// kept across a quit, and the archive offers neither toggle.
TEST_F(ProjectsProgram, TheSidebarsCategorySectionIsShownAndHiddenFromItsMenu)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_TRUE(select(QStringLiteral("New Project"), projectList()));
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    const auto sidebarShowsWork = [this] { return rows(filterSidebar()).contains(QStringLiteral("Work")); };
    ASSERT_TRUE(waitUntil(sidebarShowsWork)) << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();
    // The toggles of the sidebar's menu: enabled, ticked.
    const auto toggles = [this] {
        // On "All Projects": the headings take no clicks.
        rightClick(filterSidebar(), rowRect(filterSidebar(), QStringLiteral("All Projects")).center());
        waitUntil([&] { return !popupItems(true).isEmpty(); });
        QStringList shown;
        for (const QJsonValue &value : popupItems()) {
            const QJsonObject item = value.toObject();
            const QString text = item.value(QLatin1String("text")).toString();
            if (text.startsWith(QLatin1String("Show ")))
                shown << text + (item.value(QLatin1String("enabled")).toBool() ? QStringLiteral(" on") : QStringLiteral(" off"))
                             + (item.value(QLatin1String("checked")).toBool() ? QStringLiteral(" ticked") : QString());
        }
        return shown.join(QLatin1Char('|')).toStdString();
    };
    EXPECT_EQ(toggles(), "Show Categories on ticked|Show Contacts on ticked");
    choosePopupItem(QStringLiteral("Show Categories"));
    EXPECT_TRUE(waitUntil([&] { return !sidebarShowsWork(); })) << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    EXPECT_FALSE(sidebarShowsWork()) << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(toggles(), "Show Categories on|Show Contacts on ticked");
    choosePopupItem(QStringLiteral("Show Categories"));
    EXPECT_TRUE(waitUntil(sidebarShowsWork)) << rows(filterSidebar()).join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), sourceList()));
    sync();
    EXPECT_EQ(toggles(), "Show Categories off ticked|Show Contacts off ticked");
    key(QStringLiteral("Escape"));
}

// The editor's "Assign categories..." sheet is the one every editor shows:
// a tick box per category, "No Category" first; a category ticked and made
// primary there is the editor's pop-up's title, and is stored with the
// project when the editor is done.
TEST_F(ProjectsProgram, CategoriesTickedInTheEditorsSheetAreStoredWithTheirPrimary)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    const QString editor = QStringLiteral("Edition: No Title");
    focus({.window = editor, .name = QStringLiteral("summary")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Garden"));
    const QString renamed = QStringLiteral("Edition: Garden");
    click({.window = renamed, .name = QStringLiteral("categoryPopUpButton")});
    choosePopupItem(QStringLiteral("Assign categories..."));
    sync();
    const QString sheet = QStringLiteral("Assign categories...");
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator table{.window = sheet, .cls = QStringLiteral("QTableWidget")};
    ASSERT_FALSE(rows(table).isEmpty());
    EXPECT_TRUE(rows(table).first().contains(QLatin1String("No Category"))) << rows(table).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(tickRow(QStringLiteral("Work"), table));
    ASSERT_TRUE(select(QStringLiteral("Work"), table));
    click({.window = sheet, .text = QStringLiteral("Set Primary")});
    click({.window = sheet, .text = QStringLiteral("Close")});
    sync();
    EXPECT_FALSE(windowTitles().contains(sheet));
    EXPECT_EQ(text({.window = renamed, .name = QStringLiteral("categoryPopUpButton")}), QStringLiteral("Work"));
    click({.window = renamed, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    const auto stored = storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM j_Category_projects"));
    EXPECT_EQ(stored.value(0).value(0).toInt(), 1);
}

// Export All writes every project once one is selected. While none is (an
// empty list, or projects none of which is selected) it would ask nothing
// and write nothing, so it is not offered.
TEST_F(ProjectsProgram, ExportAllWritesEveryProjectOnceOneIsSelected)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(rows(projectList()).isEmpty()) << rows(projectList()).join(QLatin1Char('|')).toStdString();
    const QString exportAll = QStringLiteral("File > Export > All Project(s)...");
    EXPECT_FALSE(menuEnabled(exportAll)) << "an empty list";

    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Alpha")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Beta")));
    // A click below the rows leaves none selected.
    const QJsonArray list = widgets(kMainWindowClass, QStringLiteral("WABProjectTableView"));
    ASSERT_FALSE(list.isEmpty());
    click(projectList(), QPoint(4, list.first().toObject().value(QLatin1String("rect")).toArray().at(3).toInt() - 24));
    sync();
    ASSERT_TRUE(selectedRows(projectList()).isEmpty());
    EXPECT_FALSE(menuEnabled(exportAll)) << "projects listed, none selected";

    ASSERT_TRUE(select(QStringLiteral("Beta"), projectList()));
    const QString path = home() + QStringLiteral("/projects.plist");
    ASSERT_TRUE(menu(exportAll));
    sync();
    chooseFile(path);
    sync();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Alpha")) << "every project, not only the one selected";
    EXPECT_TRUE(written.contains("Beta"));
}

// A row chosen by its place in the list, as the tests choose "some" rows,
// is clicked on its text: it is selected, and the status button at the
// row's start is left alone (a click on it completes the project and
// selects nothing).
TEST_F(ProjectsProgram, ARowChosenByItsPlaceIsSelectedAndKeepsItsStatus)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Alpha")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Beta")));
    const QStringList listed = rows(projectList());
    ASSERT_EQ(listed.size(), 2) << listed.join(QLatin1Char('|')).toStdString();
    for (const int row : {0, 1}) {
        ASSERT_TRUE(selectRow(row, {}, projectList()));
        EXPECT_EQ(selectedRows(projectList()), QList<int>{row});
    }
    ASSERT_TRUE(selectRow(0, QStringLiteral("ctrl"), projectList()));
    EXPECT_EQ(selectedRows(projectList()), (QList<int>{0, 1})) << "a ctrl-click adds to the selection";
    EXPECT_EQ(rows(projectList()).join(QLatin1Char('|')), listed.join(QLatin1Char('|'))) << "no status changed";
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
    sync();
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
        sync();
        EXPECT_TRUE(windowTitles().contains(QLatin1String(c.title))) << c.source << ": "
                                                                    << windowTitles().join(QLatin1Char('|')).toStdString();
    }
}

// One source is always selected: a ctrl-click on the selected one, or a
// click below the rows, keeps it.
TEST_F(ProjectsProgram, TheSourcesKeepTheirSelection)
{
    chooseModule(QStringLiteral("Projects"));
    const Locator sources{.window = kMainWindowClass, .cls = QStringLiteral("QListWidget")};
    ASSERT_TRUE(select(QStringLiteral("Archived Projects"), sources));
    sync();
    ASSERT_EQ(selectedRows(sources), QList<int>{1});
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), sources));
    sync();
    EXPECT_EQ(selectedRows(sources), QList<int>{1}) << "a ctrl-click does not empty the selection";
    click(sources, QPoint(40, 24 * 3 + 6));
    sync();
    EXPECT_EQ(selectedRows(sources), QList<int>{1}) << "a click below the rows does not either";
    EXPECT_TRUE(windowTitles().contains(QLatin1String("Pelmora - Archived Projects")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The sources sit in the titled pane of every module's source list; the
// grip in its title band's corner moves the left column's divider, within
// its limits (80 to 250 points).
TEST_F(ProjectsProgram, TheSourcesGripResizesTheLeftColumnWithinItsLimits)
{
    chooseModule(QStringLiteral("Projects"));
    sync();
    const auto rectOf = [this](const QString &cls) {
        const QJsonArray found = widgets(kMainWindowClass, cls);
        for (const QJsonValue &widget : found) {
            const QJsonArray r = widget.toObject().value(QLatin1String("rect")).toArray();
            if (r.at(2).toInt() > 0 && r.at(3).toInt() > 0)
                return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        }
        return QRect();
    };
    const QRect pane = rectOf(QStringLiteral("WABPluginView"));
    const QRect sources = rectOf(QStringLiteral("QListWidget"));
    ASSERT_TRUE(pane.isValid()) << "the sources are in a titled pane";
    EXPECT_TRUE(pane.contains(sources));
    EXPECT_GT(sources.top(), pane.top()) << "below the pane's title band";
    const QRect grip = rectOf(QStringLiteral("WTKSplitViewHandler"));
    ASSERT_TRUE(grip.isValid());
    EXPECT_EQ(grip.right(), pane.right()) << "in the title band's right corner";
    EXPECT_LT(grip.bottom(), sources.top());

    const int start = pane.width();
    const Locator handle{.window = kMainWindowClass, .cls = QStringLiteral("WTKSplitViewHandler")};
    const struct
    {
        int dx;
        int width;
    } drags[] = {{-40, start - 40}, {400, 250}, {-400, 80}};
    for (const auto &d : drags) {
        drag(handle, QPoint(8, 8), QPoint(8 + d.dx, 8));
        sync();
        EXPECT_EQ(rectOf(QStringLiteral("WABPluginView")).width(), d.width) << "dragged by " << d.dx;
    }
}

// Deleting puts a project in the trash; dragged from the trash onto the
// projects it is back; emptying the trash asks, then removes it from the
// store for good.
TEST_F(ProjectsProgram, AProjectGoesToTheTrashComesBackAndIsDeletedWhenTheTrashIsEmptied)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_EQ(projectRows(1).size(), 1);
    sync();
    ASSERT_TRUE(select(QStringLiteral("New Project"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty());
    const auto boxes = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT a_boxIndex FROM t_Project"));
    };
    EXPECT_EQ(boxes(), (QList<QVariantList>{{-1}}));

    ASSERT_TRUE(select(QStringLiteral("Trash"), sourceList()));
    sync();
    ASSERT_EQ(projectRows(1).size(), 1);
    const QRect projects = rowRect(sourceList(), QStringLiteral("Projects"));
    ASSERT_TRUE(projects.isValid());
    drop({QStringLiteral("New Project")}, projectList(), sourceList(), projects.center());
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty()) << "gone from the trash";
    EXPECT_EQ(boxes(), (QList<QVariantList>{{0}}));
    ASSERT_TRUE(select(QStringLiteral("Projects"), sourceList()));
    sync();
    ASSERT_EQ(projectRows(1).size(), 1);

    // Into the trash again, and the trash emptied: one question first.
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(trashAndEmpty(QStringLiteral("New Project"), asked));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(QLatin1String("Are you sure you want to delete"))) << asked.join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

// A right-click on the source list offers "Empty Trash" on the trash shown,
// and nothing on the projects: the item empties the trash after the same
// question as its button.
TEST_F(ProjectsProgram, TheSourceListsMenuEmptiesTheTrashShown)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Old Plan")));
    ASSERT_TRUE(select(QStringLiteral("Old Plan"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    rightClick(sourceList(), rowRect(sourceList(), QStringLiteral("Projects")).center());
    sync();
    EXPECT_TRUE(popupItems(true).isEmpty()) << "no menu while the projects are shown";
    ASSERT_TRUE(select(QStringLiteral("Trash"), sourceList()));
    sync();
    ASSERT_EQ(projectRows(1).size(), 1);
    rightClick(sourceList(), rowRect(sourceList(), QStringLiteral("Trash")).center());
    sync();
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Empty Trash")});
    choosePopupItem(QStringLiteral("Empty Trash"));
    const QStringList asked = waitForAlerts();
    EXPECT_TRUE(asked.join(QLatin1Char('|')).contains(QLatin1String("Are you sure you want to delete")))
        << asked.join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(projectRows(0).isEmpty());
    EXPECT_TRUE(storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Project")).isEmpty());
}

// Beside the step resources' buttons, the data picker's pull-down opens the
// picker.
TEST_F(ProjectsProgram, TheStepResourcesPullDownShowsTheDataPicker)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Garden")));
    ASSERT_TRUE(select(QStringLiteral("Garden"), projectList()));
    sync();
    const Locator pullDown{.window = kMainWindowClass, .name = QStringLiteral("dataPickerButton")};
    click(pullDown);
    choosePopupItem(QStringLiteral("Show Data Picker"));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Data Picker")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The project store keeps an undo history of the user's changes: Edit >
// Undo (and Ctrl+Z) takes back a project put in the trash and then one
// emptied from it, the store keeping the result; with nothing left to take
// back, or in a module whose store keeps no history, Undo is off.
TEST_F(ProjectsProgram, EditUndoTakesBackTheLastChangesOfTheProjectStore)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_EQ(projectRows(1).size(), 1);
    const auto boxes = [this] { return storeRows(Store::Projects, QStringLiteral("SELECT a_boxIndex FROM t_Project")); };

    ASSERT_TRUE(select(QStringLiteral("New Project"), projectList()));
    key(QStringLiteral("Delete"));
    sync();
    ASSERT_TRUE(projectRows(0).isEmpty());
    ASSERT_EQ(boxes(), (QList<QVariantList>{{-1}}));
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Undo")));
    key(QStringLiteral("Ctrl+Z"));
    sync();
    EXPECT_EQ(projectRows(1).size(), 1);
    EXPECT_EQ(boxes(), (QList<QVariantList>{{0}}));

    // Into the trash and out of the store: the project comes back.
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(trashAndEmpty(QStringLiteral("New Project"), asked));
    ASSERT_FALSE(asked.isEmpty());
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(boxes().isEmpty());
    focus(projectList());
    ASSERT_TRUE(menu(QStringLiteral("Edit > Undo")));
    sync();
    EXPECT_EQ(boxes(), (QList<QVariantList>{{-1}}));
    EXPECT_EQ(projectRows(1).size(), 1);
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_summary FROM t_Project")),
              (QList<QVariantList>{{QStringLiteral("New Project")}}));

    // The contacts keep no history: a deleted contact stays deleted.
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada"), {.window = kMainWindowClass}));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Undo")));
}

// File > Print… on the selected project: the preview's pages carry its title.
TEST_F(ProjectsProgram, APrintedProjectCarriesItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Harbour Survey"), {{QStringLiteral("Measure"), 100}}));
    ASSERT_TRUE(select(QStringLiteral("Harbour Survey"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Print"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = QStringLiteral("Print"), .cls = QStringLiteral("QLabel"), .text = QStringLiteral("1 Project")}),
              QStringLiteral("1 Project"));
    click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
    sync();
    const QString path = home() + QStringLiteral("/project.pdf");
    printToFile(path);
    sync();
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    ASSERT_GE(document.pageCount(), 1);
    QString shown;
    for (int page = 0; page < document.pageCount(); ++page)
        shown += document.getAllText(page).text();
    shown.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(shown.contains(QStringLiteral("HarbourSurvey"))) << shown.toStdString();
}

// A contact resource's role pop-up offers "None", the store's roles and
// "Edit Roles..."; the role chosen is stored and shown again after a start.
TEST_F(ProjectsProgram, ARoleChosenForAContactResourceIsKept)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const Locator outline{.window = kMainWindowClass, .cls = QStringLiteral("WABProjectSLOutlineView")};
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, outline);
    sync();
    dismissWindows();
    const QRect row = rowRect(outline, QStringLiteral("Ada"));
    ASSERT_TRUE(row.isValid()) << resources().join(QLatin1Char('|')).toStdString();
    // The pop-up sits at the row's right end.
    const QPoint popUp(row.right() - 60, row.center().y());
    click(outline, popUp);
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("None"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Sales"))) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Edit Roles..."))) << offered.join(QLatin1Char('|')).toStdString();
    choosePopupItem(QStringLiteral("Sales"));
    sync();
    const auto storedRole = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT r.a_summary FROM t_Resource c JOIN t_ContactRole r ON c.r_role = r.pk"));
    };
    EXPECT_EQ(storedRole(), (QList<QVariantList>{{QStringLiteral("Sales")}}));

    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    ASSERT_NO_FATAL_FAILURE(showProjectStep(QStringLiteral("Launch"), 0, 2));
    EXPECT_EQ(storedRole(), (QList<QVariantList>{{QStringLiteral("Sales")}}));
    const QRect again = rowRect(outline, QStringLiteral("Ada"));
    ASSERT_TRUE(again.isValid());
    click(outline, QPoint(again.right() - 60, again.center().y()));
    // "None" no longer ticked: the role is.
    for (const QJsonValue &item : popupItems()) {
        const QJsonObject entry = item.toObject();
        if (entry.value(QLatin1String("text")).toString() == QLatin1String("Sales"))
            EXPECT_TRUE(entry.value(QLatin1String("checked")).toBool()) << QJsonDocument(entry).toJson().toStdString();
        if (entry.value(QLatin1String("text")).toString() == QLatin1String("None"))
            EXPECT_FALSE(entry.value(QLatin1String("checked")).toBool());
    }
    choosePopupItem(QStringLiteral("None"));
    sync();
    EXPECT_TRUE(storedRole().isEmpty());

    // "Edit Roles...": a role added and named is stored on OK; one added
    // and cancelled is not.
    const auto roleNamed = [this](const QString &name) {
        return storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM t_ContactRole WHERE a_summary = ?"), {name})
            .value(0)
            .value(0)
            .toInt();
    };
    const auto addRole = [&](const QString &name, const QString &button) {
        click(outline, QPoint(again.right() - 60, again.center().y()));
        choosePopupItem(QStringLiteral("Edit Roles..."));
        sync();
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Edit Roles"))) << windowTitles().join(QLatin1Char('|')).toStdString();
        click({.window = QStringLiteral("Edit Roles"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Add")});
        type(name);
        key(QStringLiteral("Return"));
        click({.window = QStringLiteral("Edit Roles"), .cls = QStringLiteral("QPushButton"), .text = button});
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(addRole(QStringLiteral("Reviewer"), QStringLiteral("OK")));
    EXPECT_EQ(roleNamed(QStringLiteral("Reviewer")), 1);
    ASSERT_NO_FATAL_FAILURE(addRole(QStringLiteral("Onlooker"), QStringLiteral("Cancel")));
    EXPECT_EQ(roleNamed(QStringLiteral("Onlooker")), 0);
    EXPECT_EQ(roleNamed(QStringLiteral("New Role")), 0);
    click(outline, QPoint(again.right() - 60, again.center().y()));
    QStringList offeredNow;
    for (const QJsonValue &item : popupItems())
        offeredNow << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_TRUE(offeredNow.contains(QStringLiteral("Reviewer"))) << offeredNow.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offeredNow.contains(QStringLiteral("Onlooker")));
}

// With the chart's default on, the list's second tab charts each project
// as a block titled with it.
TEST_F(ProjectsProgram, TheGanttTabShowsABlockPerProject)
{
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    setStoredDefault(QStringLiteral("ProjectProtoGanttViewEnabled"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    ASSERT_EQ(projectRows(1).size(), 1);
    chooseTab(QStringLiteral("Gantt"), kMainWindowClass);
    sync();
    QStringList titles;
    QList<int> widths;
    for (const QJsonValue &block : widgets(kMainWindowClass, QStringLiteral("WABProjectGanttBlock"))) {
        titles << block.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        widths << rectOf(block.toObject()).width();
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("New Project")});
    EXPECT_EQ(widths, QList<int>{0}) << "a new project starts and ends today: no whole day between";
    // From today to a week from today: seven columns of 100.
    const QJsonArray views = widgets(kMainWindowClass, QStringLiteral("WABProjectGanttView"));
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(rectOf(views.at(0).toObject()).width(), 700);
}

// Preferences > Projects: a process template added in its sheet ("Add
// Process", the name field taking what is typed at once) keeps its steps
// with the weights cut down to 100 in step order; edited again ("Edit
// Process"), the stored template is updated in place, not copied, and a
// Cancel changes nothing.
TEST_F(ProjectsProgram, TheProjectsPaneKeepsProcessTemplatesEditedInItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Projects")));
    const QString prefs = QStringLiteral("Preferences");
    click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Add Process"))) << windowTitles().join(u'|').toStdString();
    const QString sheet = QStringLiteral("WABProjectProcessSheet");
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Review cycle"));
    for (const auto &[name, weight] : QList<QPair<QString, int>>{{QStringLiteral("Draft"), 50},
                                                                 {QStringLiteral("Check"), 40},
                                                                 {QStringLiteral("Print"), 30}}) {
        click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        type(name);
        key(QStringLiteral("Tab"));
        key(QStringLiteral("Ctrl+A"));
        type(QString::number(weight));
        key(QStringLiteral("Return"));
    }
    sync();
    answer(QStringLiteral("OK"));
    sync();
    const QString steps = QStringLiteral(
        "SELECT s.a_summary, s.a_percent FROM t_Step s JOIN t_Process p ON s.r_process = p.pk "
        "WHERE p.a_name = 'Review cycle' AND p.r_project IS NULL AND s.a_isEntireProcessStep IS NOT 1 ORDER BY s.a_percent DESC");
    EXPECT_EVENTUALLY_EQ(storeRows(Store::Projects, steps),
                         (QList<QVariantList>{{QStringLiteral("Draft"), 50}, {QStringLiteral("Check"), 40},
                                              {QStringLiteral("Print"), 10}}));
    ASSERT_TRUE(rows({.window = prefs, .cls = QStringLiteral("QListWidget")}).contains(QStringLiteral("Review cycle")))
        << rows({.window = prefs, .cls = QStringLiteral("QListWidget")}).join(u'|').toStdString();

    const Locator templatesList{.window = prefs, .cls = QStringLiteral("QListWidget")};
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program/preferences"));
    screenshot(galleryDirectory() + QStringLiteral("/program/preferences/Projects-template.png"), prefs);
    const QJsonValue plainPicture = value(templatesList).value(QLatin1String("itemPictureDigests")).toArray().at(0);

    // Edited again: the copy's new name replaces the stored one's; the
    // picture chosen for it stays in its sheet, the list showing every
    // template with the process picture.
    ASSERT_TRUE(select(QStringLiteral("Review cycle"), templatesList));
    click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit...")});
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Edit Process"))) << windowTitles().join(u'|').toStdString();
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Review loop"));
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = home() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(picture));
    click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Choose...")});
    chooseFile(picture);
    sync();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EVENTUALLY(rows(templatesList).contains(QStringLiteral("Review loop")));
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_imageData IS NOT NULL FROM t_Process WHERE a_name = 'Review loop'")),
              (QList<QVariantList>{{1}}));
    EXPECT_EQ(value(templatesList).value(QLatin1String("itemPictureDigests")).toArray().at(0), plainPicture);
    EXPECT_EVENTUALLY_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_name FROM t_Process WHERE r_project IS NULL "
                                                                   "AND a_name LIKE 'Review%'")),
                         (QList<QVariantList>{{QStringLiteral("Review loop")}}));

    // A Cancel after a step added stores nothing.
    ASSERT_TRUE(select(QStringLiteral("Review loop"), {.window = prefs, .cls = QStringLiteral("QListWidget")}));
    click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit...")});
    sync();
    click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
    type(QStringLiteral("Extra"));
    key(QStringLiteral("Return"));
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM t_Step WHERE a_summary = 'Extra'")),
              (QList<QVariantList>{{0}}));
}

// Preferences > Projects: with several templates selected, "Edit..." opens
// the sheet on the last of them in the list's order, whatever order the
// rows were picked in.
TEST_F(ProjectsProgram, EditingSeveralTemplatesOpensTheLastOneListed)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Projects")));
    const QString prefs = QStringLiteral("Preferences");
    const QString sheet = QStringLiteral("WABProjectProcessSheet");
    const Locator templatesList{.window = prefs, .cls = QStringLiteral("QListWidget")};
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        sync();
        key(QStringLiteral("Ctrl+A"));
        type(name);
        answer(QStringLiteral("OK"));
        sync();
        EXPECT_EVENTUALLY(rows(templatesList).contains(name));
    }
    const QStringList listed = rows(templatesList);
    const int alpha = int(listed.indexOf(QStringLiteral("Alpha")));
    const int beta = int(listed.indexOf(QStringLiteral("Beta")));
    ASSERT_LT(alpha, beta) << listed.join(u'|').toStdString();
    // The lower row first, the upper one added to it.
    ASSERT_TRUE(selectRow(beta, {}, templatesList));
    ASSERT_TRUE(selectRow(alpha, QStringLiteral("ctrl"), templatesList));
    click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit...")});
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Edit Process"))) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(value({.window = sheet, .name = QStringLiteral("processEditionNameTF")}).value(QLatin1String("text")).toString(),
              QStringLiteral("Beta"));
    answer(QStringLiteral("Cancel"));
    sync();
}

// The steps view below the list, hidden and shown again with the show-tabs
// button: the bar of buttons under the list draws its background only
// while the steps view shows.
TEST_F(ProjectsProgram, TheListsButtonBarDrawsItsBackgroundWhileTheStepsViewShows)
{
    chooseModule(QStringLiteral("Projects"));
    sync();
    const Locator bar{.window = kMainWindowClass, .name = QStringLiteral("projectButtonBar")};
    ASSERT_TRUE(value(bar).value(QLatin1String("drawBackground")).toBool());
    click({.window = kMainWindowClass, .name = QStringLiteral("showTabsButton")});
    EXPECT_EVENTUALLY(!value(bar).value(QLatin1String("drawBackground")).toBool());
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program/Projects"));
    screenshot(galleryDirectory() + QStringLiteral("/program/Projects/steps-view-hidden.png"), kMainWindowClass);
    click({.window = kMainWindowClass, .name = QStringLiteral("showTabsButton")});
    EXPECT_EVENTUALLY(value(bar).value(QLatin1String("drawBackground")).toBool());
}

QRect projectWindowRect(const QJsonValue &widget)
{
    const QJsonArray r = widget.toObject().value(QLatin1String("rect")).toArray();
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// A project's window at small sizes: its editor with a long title fits a
// screen of 1,000 by 700 with every field inside it, and its card made as
// small as it goes still shows the band and every row, its buttons apart.
TEST_F(ProjectsProgram, TheProjectWindowKeepsEverythingInSightAtSmallSizes)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    const QString title = QStringLiteral("Renovation of the northern warehouse and the loading bays before the "
                                         "winter season, with the new shelving");
    focus({.window = QStringLiteral("Edition"), .name = QStringLiteral("summary")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    sync();
    const QString editor = QStringLiteral("Edition: ") + title;
    QRect window;
    for (const QJsonValue &shown : windows())
        if (shown.toObject().value(QLatin1String("title")).toString().startsWith(editor))
            window = projectWindowRect(shown);
    ASSERT_TRUE(window.isValid()) << windowTitles().join(QLatin1Char('|')).toStdString();
    screenshot(galleryDirectory() + QStringLiteral("/program/project-editor-long-title.png"), editor);
    EXPECT_LE(window.width(), 1000);
    EXPECT_LE(window.height(), 700 - 40) << "no room left for the title bar";
    for (const QString &tab : {QStringLiteral("General"), QStringLiteral("Steps & Resources"),
                               QStringLiteral("Custom Fields")}) {
        chooseTab(tab, editor);
        sync();
        for (const QJsonValue &widget : widgets(editor)) {
            const QRect inside = projectWindowRect(widget);
            if (inside.isEmpty())
                continue;
            EXPECT_LE(inside.right(), window.width() - 1)
                << widget.toObject().value(QLatin1String("class")).toString().toStdString() << " on " << tab.toStdString();
            EXPECT_LE(inside.bottom(), window.height() - 1)
                << widget.toObject().value(QLatin1String("class")).toString().toStdString() << " on " << tab.toStdString();
        }
    }
    click({.window = editor, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();

    // The card, made as small as it goes.
    call(QStringLiteral("resize"), {{QLatin1String("window"), title}, {QLatin1String("width"), 10},
                                    {QLatin1String("height"), 10}});
    sync();
    screenshot(galleryDirectory() + QStringLiteral("/program/project-card-smallest.png"), title);
    const QJsonArray cards = widgets(title, QStringLiteral("WABProjectCardView"));
    ASSERT_EQ(cards.size(), 1);
    const QRect card = projectWindowRect(cards.first());
    // The band of 64 and its three rows (status, completion, category) of 22.
    EXPECT_GE(card.height(), 64 + 14 + 3 * 22);
    EXPECT_GE(card.width(), 280);
    QList<QRect> buttons;
    for (const QJsonValue &button : widgets(title, QStringLiteral("QAbstractButton")))
        if (!projectWindowRect(button).isEmpty())
            buttons << projectWindowRect(button);
    // The bottom bar's actions pull-down and Edit button.
    ASSERT_GE(buttons.size(), 2);
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_GE(buttons[i].top(), card.bottom()) << "a button over the card";
        for (int j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].intersects(buttons[j])) << i << " and " << j;
    }
}

// A late project's card tells how late it is as the project does (and a
// place not given by its placeholder), and the cards open in a cascade in which a new project's card, centred, takes a
// step too.
TEST_F(ProjectsProgram, ALateProjectsCardSaysHowLateAndCardsCascade)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Quay")));
    // Ten days ago, counted from the clock.
    const qint64 due = QDateTime::currentDateTime().addDays(-10).toMSecsSinceEpoch();
    changeStore(Store::Projects, QStringLiteral("UPDATE t_Project SET a_dtend = ? WHERE a_summary = ?"),
                {due, QStringLiteral("Harbour")});
    ASSERT_NO_FATAL_FAILURE(restartInTheProjects());
    const auto frameOf = [this](const QString &title) {
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("title")).toString().remove(QLatin1String("[*]")) == title) {
                const QJsonArray r = entry.value(QLatin1String("frame")).toArray();
                return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            }
        }
        return QRect();
    };
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Harbour")));
    const QJsonArray card = widgets(QStringLiteral("Harbour"), QStringLiteral("WABProjectCardView"));
    ASSERT_EQ(card.size(), 1);
    const QString read = card.first().toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_TRUE(read.contains(QLatin1String("Before due: Project overdue since 10 days"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QLatin1String("Location: Location"))) << "a place not given shows its placeholder";

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    sync();
    ASSERT_TRUE(waitUntil([&] { return frameOf(QStringLiteral("Edition: No Title")).isValid(); }))
        << windowTitles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Quay")));
    const QRect first = frameOf(QStringLiteral("Harbour"));
    const QRect third = frameOf(QStringLiteral("Quay"));
    ASSERT_TRUE(first.isValid() && third.isValid());
    EXPECT_EQ(third.topLeft() - first.topLeft(), QPoint(40, 40)) << "the new project's card took the step between";
}

// A project put in the trash while its card shows it: the card closes
// without asking, and opening the project from the trash again gives one
// new card.
TEST_F(ProjectsProgram, AProjectPutInTheTrashClosesItsCardWithoutAsking)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Harbour")));
    ASSERT_TRUE(menu(QStringLiteral("Window > Main Window")));
    ASSERT_TRUE(select(QStringLiteral("Harbour"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    ASSERT_TRUE(waitUntil([&] { return !windowTitles().contains(QStringLiteral("Harbour")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EQ(storeRows(Store::Projects, QStringLiteral("SELECT a_boxIndex FROM t_Project")),
              (QList<QVariantList>{{-1}}));

    ASSERT_TRUE(select(QStringLiteral("Trash"), sourceList()));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Harbour")));
}

// A quit meets a project card with unsaved edits: its question comes up,
// and Cancel keeps the card and the program. Closing another project card
// afterwards is only a close; the next quit, answered "Don't Save", ends
// the program.
TEST_F(ProjectsProgram, AQuitWaitsOnAnEditedProjectCardAndACancelledOneEndsNothingLater)
{
    const QString question = QStringLiteral("Do you want to save the changes you made to the project?\n"
                                            "Your changes will be lost if you don't save them.");
    const auto quitAsks = [&] {
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        return waitUntil([&] { return alerts().contains(question); });
    };
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Quay")));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Harbour")));
    click({.window = QStringLiteral("Harbour"), .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Edit Project")});
    sync();
    ASSERT_TRUE(windowTitles().join(u'|').contains(QStringLiteral("Edition: Harbour")))
        << windowTitles().join(u'|').toStdString();
    focus({.window = QStringLiteral("Edition: Harbour"), .name = QStringLiteral("summary")});
    key(QStringLiteral("End"));
    type(QStringLiteral(" Walk"));
    sync();

    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(isRunning());
    EXPECT_TRUE(windowTitles().join(u'|').contains(QStringLiteral("Edition: Harbour Walk")))
        << windowTitles().join(u'|').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("Window > Main Window")));
    ASSERT_NO_FATAL_FAILURE(openCardFromTheList(QStringLiteral("Quay")));
    closeWindow(QStringLiteral("Quay"));
    ASSERT_TRUE(waitUntil([&] { return !windowTitles().contains(QStringLiteral("Quay")); }))
        << windowTitles().join(u'|').toStdString();
    sync();
    // A quit asked again would be back at the edited card's question.
    EXPECT_FALSE(alerts().contains(question)) << "closing a card after a cancelled quit quit again";
    EXPECT_TRUE(isRunning());

    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    // The answer ends the program: no waiting on it afterwards.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Don't Save")}});
    EXPECT_EQ(waitForExit(30000), 0);
}

// The category panel follows a project's card in front: a category ticked
// there goes to the card's project (not to the list's selection) and is
// stored at once.
TEST_F(ProjectsProgram, TheCategoryPanelChangesTheProjectOfTheCardInFront)
{
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Harbour")));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Quay")));
    ASSERT_TRUE(select(QStringLiteral("Harbour"), projectList()));
    const int harbour = projectRowTitled(QStringLiteral("Harbour"));
    ASSERT_GE(harbour, 0);
    ASSERT_TRUE(rightClickRow(harbour, projectList()));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    ASSERT_TRUE(waitUntil([&] { return widgets(QStringLiteral("Harbour"), QStringLiteral("WABProjectCardView")).size() == 1; }));
    // The list now shows the other project.
    ASSERT_TRUE(select(QStringLiteral("Quay"), projectList()));
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync();
    focus({.window = QStringLiteral("Harbour"), .cls = QStringLiteral("WABProjectCardView")});
    sync();
    call(QStringLiteral("select"), {{QLatin1String("title"), QStringLiteral("Work")},
                                    {QLatin1String("window"), QStringLiteral("Categories")},
                                    {QLatin1String("column"), 0}});
    sync();
    const auto categorised = [this] {
        QStringList titles;
        for (const QVariantList &row : storeRows(Store::Projects,
                                                 QStringLiteral("SELECT p.a_summary FROM j_Category_projects j "
                                                                "JOIN t_Project p ON p.pk = j.dst")))
            titles << row.value(0).toString();
        return titles;
    };
    EXPECT_TRUE(waitUntil([&] { return categorised() == QStringList{QStringLiteral("Harbour")}; }))
        << categorised().join(u'|').toStdString();
}

// A project's card shows what is changed elsewhere at once (here the
// title, renamed by a quick edit in the details pane), and its Save key
// ends the edit in it, storing what was typed.
TEST_F(ProjectsProgram, ACardFollowsItsProjectAndItsSaveKeyEndsItsEdit)
{
    const auto stored = [this](const QString &title) {
        return waitUntil([&] {
            return !storeRows(Store::Projects, QStringLiteral("SELECT 1 FROM t_Project WHERE a_summary = ?"), {title})
                        .isEmpty();
        });
    };
    ASSERT_NO_FATAL_FAILURE(makeProjectAndOpenItsCard(QStringLiteral("Garden")));

    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    // The card came to the front: the main window is made active again.
    const Locator title{.window = kMainWindowClass, .cls = QStringLiteral("WTKARTitleTextField")};
    focus(title);
    click(quickEdit);
    sync();
    click(title);
    key(QStringLiteral("End"));
    type(QStringLiteral(" Walk"));
    click(quickEdit);
    sync();
    ASSERT_TRUE(stored(QStringLiteral("Garden Walk")));
    EXPECT_TRUE(waitUntil([&] {
        return widgets(QStringLiteral("Garden Walk"), QStringLiteral("WABProjectCardView")).size() == 1;
    })) << windowTitles().join(u'|').toStdString();

    click({.window = QStringLiteral("Garden Walk"), .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Edit Project")});
    sync();
    const QString editor = QStringLiteral("Edition: Garden Walk");
    ASSERT_TRUE(windowTitles().join(u'|').contains(editor)) << windowTitles().join(u'|').toStdString();
    focus({.window = editor, .name = QStringLiteral("summary")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Orchard"));
    key(QStringLiteral("Ctrl+S"), {.window = QStringLiteral("Edition: Orchard"), .name = QStringLiteral("summary")});
    EXPECT_TRUE(stored(QStringLiteral("Orchard")));
    EXPECT_TRUE(waitUntil([&] { return widgets(QStringLiteral("Orchard"), QStringLiteral("WABProjectCardView")).size() == 1; }))
        << "the card is back in view mode: " << windowTitles().join(u'|').toStdString();
}

// A quick edit in the details pane and the project's card take turns: the
// card's Edit button waits while the pane edits, and while the card edits,
// the pane's Quick Edit button brings the card forward and stays off.
TEST_F(ProjectsProgram, TheDetailsPaneAndTheCardTakeTurnsEditingAProject)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectAndOpenItsCard(QStringLiteral("Garden")));
    const Locator quickEdit{.window = kMainWindowClass, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Project")};
    const Locator cardEdit{.window = QStringLiteral("Garden"), .cls = QStringLiteral("WABMetalOnOffButton"),
                           .text = QStringLiteral("Edit Project")};
    const auto enabled = [this](const Locator &button) { return value(button).value(QLatin1String("enabled")).toBool(); };
    // The pane's header reads "Quick Edit" while it edits.
    const auto quickEditing = [this] {
        for (const QJsonValue &header : widgets(kMainWindowClass, QStringLiteral("WTKMetalTextField")))
            if (header.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Quick Edit")))
                return true;
        return false;
    };
    const auto activeWindowTitle = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("active")).toBool())
                return window.toObject().value(QLatin1String("title")).toString();
        return QString();
    };
    ASSERT_TRUE(enabled(cardEdit));

    focus({.window = kMainWindowClass, .cls = QStringLiteral("WTKARTitleTextField")});
    click(quickEdit);
    sync();
    ASSERT_TRUE(waitUntil(quickEditing)) << "the pane edits";
    EXPECT_TRUE(waitUntil([&] { return !enabled(cardEdit); })) << "the card waits for the quick edit";
    click(quickEdit);
    sync();
    ASSERT_TRUE(waitUntil([&] { return !quickEditing(); }));
    EXPECT_TRUE(waitUntil([&] { return enabled(cardEdit); })) << "the quick edit ended";

    click(cardEdit);
    ASSERT_TRUE(waitUntil([&] { return windowTitles().join(u'|').contains(QStringLiteral("Edition: Garden")); }))
        << windowTitles().join(u'|').toStdString();
    focus({.window = kMainWindowClass, .cls = QStringLiteral("WTKARTitleTextField")});
    click(quickEdit);
    sync();
    EXPECT_FALSE(quickEditing()) << "no quick edit while the card edits";
    EXPECT_TRUE(waitUntil([&] { return activeWindowTitle().startsWith(QStringLiteral("Edition: Garden")); }))
        << "the card came forward: " << activeWindowTitle().toStdString();
}

} // namespace
} // namespace programtest
