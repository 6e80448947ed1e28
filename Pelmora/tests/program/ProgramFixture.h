#pragma once

// The program as a person uses it: the built Pelmora, started as its main()
// assembles it (every module and plug-in of the build), offscreen, on the
// test's own session bus, with a home folder of its own; steered through the
// driver it loads for its tests. Gestures go through the program's own event
// handling (QTest key and mouse events), commands through its own menus, and a
// quit through its own quit. Start it again on the same home to see what was
// kept. URLs and mail the program hands to the desktop are recorded, not opened.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QScopeGuard>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class WFKDateFormatter;

namespace programtest {

// The rectangle of a widget as the driver describes it (widgets(), value()):
// its "rect" in its window; an empty one when it has none.
QRect rectOf(const QJsonObject &widget);

// Which widget a gesture is for; see the driver's locator (any of these).
struct Locator
{
    QString window; // a window title or part of one, or its class
    QString cls;    // a class the widget is or inherits
    QString name;   // its object name
    QString text;   // the text it shows
    QString label;  // the label beside it
    int index = 0;

    QJsonObject toJson() const;
};

class ProgramFixture : public ::testing::Test
{
protected:
    ProgramFixture();
    ~ProgramFixture() override;
    void SetUp() override;
    void TearDown() override;

    // More programs at once. Each has a home folder of its own, and each but
    // the first a session bus of its own (Pelmora runs once per session).
    // addInstance() answers the new one's number; useInstance() sends every
    // call of the fixture (start, gestures, queries) to that program until
    // the next one; 0 is the first.
    int addInstance();
    void useInstance(int index);
    // For the current program's next starts: a variable of its environment,
    // and a value stored in its user defaults (while it does not run).
    void setEnvironment(const QString &name, const QString &value);
    void setStoredDefault(const QString &key, const QVariant &value);
    void removeStoredDefault(const QString &key);
    // A value of the current program's stored user defaults, as last written
    // to its file (invalid when it holds none).
    QVariant storedDefault(const QString &key) const;

    // Starts the program on this test's home and waits until it answers.
    // The first start is a first start: the assistant runs unless
    // skipAssistant() was called before.
    bool start(const QStringList &arguments = {});
    // start(), then waits for the questions of a start (the "Your Card"
    // question comes a second after the window) and answers "Later".
    bool startAndDismissQuestions(const QStringList &arguments = {});
    // The "Your Card" question of a start without an own card answered
    // "Later" when it is up (it is not modal: named by its window).
    void answerYourCardLater();
    // A home folder past its first start: no assistant, no sample data.
    void skipAssistant();
    bool isRunning() const;

    // Quits through the program's own quit (the menu item of Ctrl+Q) and
    // answers its exit status; -1 when it crashed or did not end in time.
    int quit();
    // Ends the program with SIGTERM; its exit status as quit().
    int terminate();
    // Ends the program as a crash does (SIGKILL): nothing of its quit runs.
    // Its exit status as quit(), so -1.
    int kill();
    // quit() and start() again on the same home.
    bool restart();
    // A quit that must succeed, then startAndDismissQuestions() on the same
    // home (a fatal failure when either goes wrong).
    void restartOnTheSameHome();
    // The exit status of a program that ended by itself (or -1).
    int waitForExit(int timeoutMs);
    // A second launch of the program while it runs, as the desktop starts one
    // for a file or a link: it hands its arguments over and ends. Its exit
    // status (-1 when it crashed or did not end in time), and how long it
    // took to answer.
    int secondLaunch(const QStringList &arguments, qint64 *elapsedMs = nullptr);

    // The helper program the program starts (its Day Board, its quick task
    // panel), the restorer it hands a backup to and the crash reporter its
    // fatal-signal handler starts load the driver too: after talkToHelper(),
    // talkToRestorer() or talkToCrashReporter() every call of the fixture
    // goes to that program (false when it does not answer in time), after
    // talkToProgram() to the program again.
    bool talkToHelper();
    bool talkToRestorer();
    bool talkToCrashReporter();
    void talkToProgram();

    // Programs the program starts detached (the restorer, and the copy of
    // the program the restorer starts again) stay below the test from now
    // on, so that such a copy can be followed and its exit status read.
    // Until the end of the test. Call it before start().
    void keepDetachedPrograms();
    // Takes the copy of the program that another program started on this
    // home (after the restorer's "Quit and Launch") as the current program:
    // waits for it and its driver; calls, quit() and the rest go to it.
    // Needs keepDetachedPrograms() before the copy was started.
    bool followRestartedProgram();

    // The driver's answer to one command (fails the test on a transport error).
    QJsonObject call(const QString &command, QJsonObject arguments = {});
    // Waits until every gesture sent has run and the program has come to
    // rest: nothing left of its work on its event loop, no short timer
    // pending, none of its threads working (a failure when it does not rest
    // within 10 s, times timeScale()). A timer the program waits on for
    // longer (a question a second after a window, an autosave) is not waited
    // for: wait for its effect with waitUntil().
    void sync();
    // While what this answers lives, sync() waits only for the gestures sent
    // to have run, not for the program to rest: for a test acting while long
    // work runs (an import and its progress window), as a person goes on
    // working meanwhile.
    [[nodiscard]] auto actingDuringWork()
    {
        ++m_actingDuringWork;
        return qScopeGuard([this] { --m_actingDuringWork; });
    }
    // sync(), and past every timer the program has due within horizonMs: the
    // steps it put off by up to that long have run (the questions of a start,
    // a delayed save) when it ends; it ends as soon as nothing is due.
    void syncPast(int horizonMs);
    // The gestures sent run, then ms more of the program's time whatever it
    // does: only where the test itself needs time to pass.
    void sync(int ms);
    // Polls the condition, letting the program come to rest between polls,
    // until it holds; false when it did not within timeoutMs (times
    // timeScale()).
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

    // A few records in every module, made as a person makes them: contacts
    // of these first names through the new-contact window (kept), and count
    // new events, tasks and projects; every window closed afterwards.
    void makeSampleRecords(const QStringList &contactNames, int count);
    // A file of the home folder with these bytes; its path.
    QString writeHomeFile(const QString &name, const QByteArray &bytes);
    // A message file in the user's Maildir (~/Maildir, with the cur, new and
    // tmp folders a mail program keeps); `name` is its path inside the
    // Maildir, e.g. "cur/1700000000.M1P1.probe:2,S".
    QString writeMaildirMessage(const QString &name, const QByteArray &message);
    // Preferences > Emails: the Maildir's account ticked (its mailboxes
    // observed) and applied; answers the rows the mailboxes' list showed.
    QStringList observeMaildir();
    // File > Import Contacts…: the kind of file ("A vCard file", ...), then
    // the file in the open panel.
    void importContacts(const QString &kind, const QString &path);
    // Cards of these (first, last) names, imported through File > Import
    // Contacts… from a vCard file of the home folder, the report answered.
    void importPeople(const QList<std::pair<QString, QString>> &names);
    // The Contacts module, showing the cards of a vCard text written in the
    // home under that name and imported (the import's report answered).
    void showImportedCards(const QString &fileName, const QByteArray &cards);
    // Makes the listed card whose row holds `name` the user's own (its
    // pop-up menu's "Make This My Card"); false when no row holds it.
    bool makeMyCard(const QString &name, const QString &window = QStringLiteral("WABMainWindow"));
    // A calendar file imported in the events module through File > Import
    // Calendar… (the import's report answered); or one of this iCalendar
    // text, written to a file of the home folder first.
    void importCalendarFile(const QString &path);
    void importCalendar(const QString &icsText);
    // Starts the program on a calendar file, as the desktop opens one with
    // it, and applies the changes the file brings when the program asks.
    void startOnCalendarFile(const QString &path);
    // A received invitation written to a file of the home folder: a
    // calendar of method REQUEST around `components` (VEVENT or VTODO blocks,
    // their lines ended by CRLF). invitationPeople() is the organizer Bob
    // Stone (his name given unless `named` is false) and me invited,
    // awaiting my answer.
    QString writeInvitationFile(const QString &name, const QString &components);
    static QString invitationPeople(bool named = true);
    // The five modules, in the order of the main window's switcher.
    static const QStringList &moduleNames();
    // A list's details pane across starts, as its key in the program's
    // defaults leaves it: hidden on a first start (no key) and after it was
    // left hidden, shown after it was left shown; hidden with the details
    // button, hidden again at the next start. `showRecord` shows the module
    // with a record selected once the program has started; `paneShown`
    // tells whether the pane shows.
    void expectDetailsPaneAsLeftAcrossStarts(const QString &key, const std::function<void()> &showRecord,
                                             const std::function<bool()> &paneShown);
    // The tasks module shown, in a main window of 1400 by 900 points (room
    // for the details pane beside the list).
    void showTasks();
    // The tasks module's list; the row of it that shows a task of that
    // title (-1 when none does), and a click on that row.
    static Locator taskList();
    int taskRow(const QString &title);
    bool selectTask(const QString &title, const QString &modifiers = {});
    // How many records of that title the task store holds (occurrences
    // stored on their own too).
    int storedTaskCount(const QString &title) const;
    // A new event through File > New > New Event: its window, the title
    // typed, Done; the window closed.
    void newEvent(const QString &title);
    // A communication logged through a command ("File > New > New Chat"):
    // its subject typed in the window the command opens, the edition left
    // (which saves it) and the window closed.
    void logCommunication(const QString &command, const QString &subject);
    // In the window of a new communication shown: its subject typed, the
    // edition left (which saves it) and the window closed.
    void finishCommunication(const QString &subject);
    // In the new-event window shown: the title typed, then Done.
    void titleNewEventAndFinish(const QString &title);
    // A new record's window (of that class) opened by a command: its title
    // typed, the category chosen in its Category pop-up, then the edit ended
    // with that button and the windows closed.
    void makeRecordIn(const QString &command, const QString &window, const Locator &finish, const QString &title,
                      const QString &category);
    // Opens the Categories panel (Window > Categories) and ticks that
    // category for what is selected; false when the menu item is not there.
    bool tickInCategoriesPanel(const QString &category);
    // The category the rename sheet of a group of the contacts outline shows
    // (the group's primary category); the sheet is cancelled.
    QString groupCategory(const QString &group);
    // A new project's editor, opened by File > New > New Project in its own
    // window ("Edition: No Title").
    void newProjectInItsEditor();
    // A new project with that title, typed in its editor and saved with the
    // window's Done; the window is closed.
    void makeProject(const QString &title);
    // Archives the first project of the projects module's list (shown) by
    // Projects > Archive Project; an open project is archived as it is.
    void archiveFirstProject();
    // A new project, renamed in its editor, given a process whose steps
    // (name and weight) are typed in the process sheet, then saved.
    void makeProjectWithSteps(const QString &title, const QList<QPair<QString, int>> &steps);
    // How many records the project step of that title holds, as stored.
    int recordsHeldByStep(const QString &step);
    // Ticks or clears the step in a record editor's project pop-up (its
    // menu holds the list of projects and steps), then closes the menu.
    void toggleStepInPopUp(const Locator &popUp, const QString &step);
    // Shows a project's process below the projects list, with the step of
    // that segment chosen (the strip shares its width among its steps).
    void showProjectStep(const QString &project, int segment, int segments);
    static Locator projectStepStrip();
    // The middle of a segment of the strip, in the strip.
    QPoint projectStepPoint(int segment, int segments);

    // Commands by their menu path ("Events > New Event"). menu() triggers an
    // enabled item and answers whether it was enabled.
    bool menu(const QString &path);
    bool menuEnabled(const QString &path);
    QJsonArray menus();
    // The items of a submenu of a menu of the bar ("Tasks", "Categories"):
    // their titles, and which of them are ticked and enabled.
    struct SubmenuItems
    {
        QStringList titles;
        QStringList ticked;
        QStringList enabled;
    };
    SubmenuItems submenuOf(const QString &top, const QString &submenu);
    // Which of these items of a menu of the bar ("Events") are ticked, in
    // the menu's order.
    QStringList tickedOf(const QString &top, const QStringList &among);
    // The module shown, by its View menu item ("Contacts", "Tasks", "Events",
    // "Communications", "Projects"); the item of the module shown is disabled.
    void chooseModule(const QString &name);
    // Shows a tab of the bar under the main window's list (the bar shares
    // its width among its tabs).
    void showLowerTab(int tab, int tabs);
    // The drawn message of the shown links list, as screen readers read it.
    QString linksMessage();
    // Shows a page of the Data Picker by its title ("Data Picker - Tasks"):
    // a click on its button of the panel's tab bar, which shares its width
    // among the contacts, tasks, events and communications buttons.
    void showDataPickerPage(const QString &title);
    // The sample records, the contact "Ada Lovelace" imported, and after a
    // restart (with the given defaults stored) the contacts module showing her
    // with the lower tab of that controller ("WABTaskForContactController").
    void showSampleContactWithTab(const QString &tabController, const QVariantMap &defaults = {});
    // A new event of that title through File > New > New Event, its Repeat
    // pop-up set from the keyboard ("W" weekly, "D" daily), with no end;
    // its window closed.
    void newRepeatingEvent(const QString &title, const QString &frequencyKey);

    void type(const QString &text, const Locator &into = {});
    void key(const QString &keys, const Locator &into = {});
    // One key ("Alt", "Shift") pressed and kept down, or released; the event
    // reports heldBefore ("alt", "ctrl+shift"), the modifiers held before
    // it, as X11 and Wayland report them.
    void keyDown(const QString &key, const QString &heldBefore = {}, const Locator &into = {});
    void keyUp(const QString &key, const QString &heldBefore = {}, const Locator &into = {});
    void focus(const Locator &widget);
    // With modifiers held ("ctrl", "shift", "alt", "meta").
    void click(const Locator &widget, QPoint at = QPoint(-1, -1), const QString &modifiers = {});
    // With the left button, or the one named ("right").
    void doubleClick(const Locator &widget, QPoint at = QPoint(-1, -1), const QString &button = {});
    // The pointer moves over the widget (its middle unless at is given).
    void hover(const Locator &widget, QPoint at = QPoint(-1, -1));
    void rightClick(const Locator &widget, QPoint at = QPoint(-1, -1));
    // A press, moves and a release: four even steps to `to`; or, with
    // `via`, moves through those points only and the release at `to` (a
    // gesture ended before a view starts a platform drag of its own).
    void drag(const Locator &widget, QPoint from, QPoint to, const QString &modifiers = {},
              const QList<QPoint> &via = {});
    // Drags the rows of those titles of a view (the window's largest view
    // when only a window is given) and drops them on a widget of another
    // window, at a point of it (its middle by default).
    void drop(const QStringList &titles, const Locator &from, const Locator &onto, QPoint at = QPoint(-1, -1));
    // The same drag moved over the widget through `points` and held at the
    // last one: neither dropped nor gone, so the test sees what it shows.
    void dragOver(const QStringList &titles, const Locator &from, const Locator &onto, const QList<QPoint> &points);
    // Clicks the row of an item view showing title (the largest view of the
    // front window, or of the window given alone, showing it; or the view
    // given).
    bool select(const QString &title, const Locator &view = {}, bool twice = false);
    // Clicks the tick box in a column of a table's row with that title, as a
    // user does; false when no row has it.
    bool tickRow(const QString &title, const Locator &table, int column = 0);
    // Clicks the n-th row shown (0 first) on its first cell wide enough for
    // text (past a narrow check box or icon), with modifiers ("ctrl", "shift").
    bool selectRow(int row, const QString &modifiers = {}, const Locator &view = {});
    // A right click on the n-th row shown, which asks for its context menu.
    bool rightClickRow(int row, const Locator &view = {});
    // The rows a view shows (cells joined by tabs; children of open tree rows
    // follow their parent).
    QStringList rows(const Locator &view = {});
    // Those of them whose first cell is a ticked check box.
    QStringList checkedRows(const Locator &view = {});
    // Whether the categories panel (Window > Categories) ticks that category.
    bool categoriesPanelTicks(const QString &category);
    // The rows of a view that are selected, by their place among those rows.
    QList<int> selectedRows(const Locator &view = {});
    // Where the first cell of the row showing title is, in the view's
    // viewport (invalid when no such row is shown).
    QRect rowRect(const Locator &view, const QString &title);
    // The colours the row of that text shows (its dot or swatch, its icon,
    // as drawn, one "#rrggbb" a hue); empty when it shows none or no such
    // row is shown.
    QStringList rowColors(const QString &text, const Locator &view = {});
    QJsonObject value(const Locator &widget);
    // The columns a table shows, in their order on screen: the title, where
    // the column starts in the table's viewport, its width, the width its
    // title needs (text, header margins, the sort arrow on the sorted
    // column; 0 without a title) and the width its rows shown need.
    struct TableColumn
    {
        QString title;
        int left = 0, width = 0, titleWidth = 0, contentWidth = 0;
        // The dark pixels its header draws inside its frame (a title or a
        // picture): 0 for a blank header.
        int headerInk = 0;
        // The room its header leaves left and right of that ink; -1 for a
        // blank header.
        int inkLeftMargin = -1, inkRightMargin = -1;
    };
    QList<TableColumn> tableColumns(const Locator &table, int *viewportWidth = nullptr);
    // A click on the title of the table's column, on the table's own header
    // (the visible one along the table's top); fails when the table shows
    // no such column or no header.
    void clickColumnTitle(const Locator &table, const QString &column);
    // What a calendar view drew: each box, bar or month line with its
    // record's title, its rectangle in the view, its lane, its draw modes
    // (start 0 closed, 1 open; end 2 closed, 1 open), its colour, for a
    // box the time its time line shows, and for a box or bar the icons of
    // its row (right to left, each with its rectangle in the view).
    struct DrawnIcon
    {
        QString name;
        QRectF rect;
    };
    struct DrawnShape
    {
        QString title;
        QRectF rect;
        int lane = 0;
        int startMode = 0, endMode = 0;
        QString time;
        QString color; // "#rrggbb" of the record's own colour, "" for none
        QList<DrawnIcon> icons;
    };
    QList<DrawnShape> drawnShapes(const Locator &view);
    // The widgets a window shows (of a class, or all), each with its class,
    // object name, texts and rectangle in the window.
    QJsonArray widgets(const QString &window, const QString &cls = {});
    // The accessibility tree of a window as assistive technology reads it:
    // one node an entry, in order, with its depth, role, name, description
    // (when it has one), object name and rectangle on the screen.
    QJsonArray accessibleNodes(const QString &window = QStringLiteral("WABMainWindow"));
    // A click on the segment with that label of the filter bar the main
    // window shows under a list (a links or attachments tab's kind filter).
    void chooseFilterSegment(const QString &label);
    // The first text of each of a window's widgets of a class, top first.
    QStringList textsFromTop(const QString &window, const QString &cls);
    QString text(const Locator &widget);
    void chooseTab(const QString &text, const QString &window = {});
    // A pane of the preferences window ("Merge", "Hot Keys"), chosen on its
    // Show All page; the window is opened from the Pelmora menu unless shown.
    void openPreferencePane(const QString &pane);
    // Preferences > Events > Time Zone: the time-zone support box clicked
    // (turned on from its default) and applied.
    void applyEventTimeZoneSupportBox();

    // Closes a window as its title bar's close button does.
    void closeWindow(const QString &window);
    QJsonArray windows();
    QStringList windowTitles();
    // The texts shown in the windows of a class (a big-type window, say).
    QStringList windowTexts(const QString &windowClass);
    // Alerts and questions shown (message boxes): their texts.
    QStringList alerts();
    void answer(const QString &button);
    // Answers the file dialog shown with a path.
    void chooseFile(const QString &path);
    // Answers the print dialog shown: the pages are printed to a PDF file.
    void printToFile(const QString &path);
    // The items of the pop-up menu shown; a failure when none is, unless it may be absent.
    QJsonArray popupItems(bool mayBeAbsent = false);
    void choosePopupItem(const QString &text);
    void screenshot(const QString &path, const QString &window = {});

    // The program trusts the certificates of a PEM file from now on, beside
    // the system's: the test's own TLS servers.
    void trustCertificates(const QString &pemPath);

    // What the program handed to the desktop: URLs it opened, and the
    // commands (xdg-open, xdg-email, xdg-mime, ...) it ran, one a line.
    QStringList launches();

    // The home folder and the program's data folder in it.
    QString home() const { return m_current->home.path(); }
    // The locale the program runs in (the fixture's, not the machine's):
    // what a test expects of its dates, names and numbers is made in it.
    static QLocale programLocale() { return QLocale::c(); }
    // What one of the program's shared date formatters writes in the
    // program's locale, whatever this test process has.
    static QString inProgramLocale(WFKDateFormatter *formatter, const QDateTime &when);
    QString dataFolder() const;
    // The program's stores, each a file of its data folder.
    enum class Store { Events, Tasks, Projects, Categories, Links, Communications, PrintTemplates, ProjectPrintTemplates, AddressBook };
    QString storeFile(Store store) const;
    // Rows of a query on a store, opened read-only; values bound to ? in
    // order. What a test reads of the stores, it reads through this.
    QList<QVariantList> storeRows(Store store, const QString &sql, const QVariantList &values = {}) const;
    // The subjects of the communications of an entity ("Chat", "Email")
    // the communication store holds, sorted.
    QStringList communicationSubjects(const QString &entity) const;
    // A change to a store made while the program has it open, as another
    // program would (behind the program's back).
    void changeStore(Store store, const QString &sql, const QVariantList &values = {}) const;
    // Rows of a query on any SQLite file (a path below the home folder, or
    // absolute), read-only; values bound to ? in order.
    QList<QVariantList> query(const QString &file, const QString &sql, const QVariantList &values = {}) const;
    // Runs a change on an SQLite file while the program has it open, as
    // another program would (behind the program's back).
    void writeStore(const QString &file, const QString &sql, const QVariantList &values = {}) const;
    // The SQLite files below the data folder.
    QStringList storeFiles() const;
    // Whether a text is in any store: as a text value, or inside a value
    // kept as bytes (archives).
    bool storesHold(const QString &text) const;

    QProcess &process() { return *m_current->program; }
    // Whether the running program has loaded a shared library whose file
    // name contains name (from its memory map).
    bool programHasLoaded(const QString &name);
    // How much slower than a plain build the program runs here (the
    // sanitizer build is several times slower): waits are multiplied by it.
    static int timeScale();
    // What the program shows, its clipboard (a digest of every format, and
    // under "clipboardText" the formats read as text) and the URLs it
    // opened, as the driver sees them (compare two to see whether anything
    // changed).
    QJsonObject state();
    // Backs out of every window but the main window (Escape / Cancel / close).
    void dismissWindows();

    // Waits, a bounded time (15 s, times timeScale()), until the condition
    // holds; false when it never did.
    static bool eventually(const std::function<bool()> &condition);

    // The processor time the program has used so far, in seconds.
    double cpuSeconds() const;
    // What the program wrote to its standard error so far.
    QByteArray programOutput();
    // Where the program, and what it starts detached, write their output.
    QString outputFile() const;
    // The command line of a running process started for this home (the
    // program or one it started) whose program file has that name, the
    // program first; empty when none runs.
    QStringList runningProgram(const QString &name) const;
    // The same, waited for a bounded time (empty when it did not start).
    QStringList waitForProgram(const QString &name);
    // The file names of the programs running for this home, sorted.
    QStringList runningPrograms() const;

public:
    // The environment with its home folder (and the XDG folders in it) at root.
    static QProcessEnvironment homeEnvironment(const QString &root);

private:
    // The connection to one driver.
    struct DriverLink
    {
        QLocalSocket socket;
        QByteArray input;
        int nextId = 1;
    };
    // One program and what belongs to it.
    struct Instance
    {
        QTemporaryDir home;
        std::unique_ptr<QProcess> program;
        DriverLink programLink;
        // The helper's or the restorer's, whichever was talked to last.
        DriverLink sideLink;
        QString sideProgram;
        // A copy of the program this fixture did not start (0: none).
        qint64 followedPid = 0;
        int followedStatus = -1;
        DriverLink *link = &programLink; // where calls go
        QByteArray output;
        QProcessEnvironment environment;
        std::unique_ptr<QProcess> sessionBus;
    };

    static bool prepareHome(Instance &instance);
    QList<QVariantList> runSql(const QString &file, const QString &sql, const QVariantList &values, bool write) const;
    QProcessEnvironment environment() const;
    // Every process whose environment holds this home.
    QList<qint64> homeProcesses() const;
    void endHelpers() const;
    bool connectDriver();
    // Connects a link to the driver socket at path while alive() holds.
    static bool connectLink(DriverLink &link, const QString &path, const std::function<bool()> &alive);
    // A crash is a failure of the test unless it was asked for.
    int waitForEnd(int timeoutMs, bool crashAsked = false);
    bool talkToSideProgram(const QString &name, const QString &socket);
    // The process id of the current program, followed or started (0: none).
    qint64 programPid() const;
    // Whether the followed copy ended; its status when it did.
    bool followedEnded();
    void releaseDetachedPrograms();
    bool m_keepsDetached = false;
    int m_actingDuringWork = 0;

    std::vector<std::unique_ptr<Instance>> m_instances;
    Instance *m_current = nullptr;
};

// The program started past its first start (no assistant, the start's
// questions answered "Later") before each test.
class StartedProgramFixture : public ProgramFixture
{
protected:
    void SetUp() override;
    // What a suite sets in the home (stored defaults, files) before the
    // program starts.
    virtual void prepareStart() { }
};

} // namespace programtest
