// Every command a person can reach does something they can see, or is
// disabled. For each module, with no record, one record and several records
// selected, and with what only that module lets one select (one occurrence of
// a repeating event or task, a group of contacts, one step of a project's
// process), every enabled item of the menu bar, the toolbar and the context
// menu of what is selected is chosen; what changed is looked for in the
// windows (and what they show), the focus, the clipboard, the files of the
// home folder and what was handed to the desktop. The helper program's own
// commands (its Day Board and quick task panel) are swept the same way.
// Nothing may crash. Commands that rightly change nothing are in one table
// below with the reason.

#include "ProgramFixture.h"
#include "SharingCopies.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>

#include "platform/ipc/HelperHotKeys.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/testmain/GalleryHelper.h"

#include <iostream>

namespace programtest {
namespace {

// Commands whose window shows first and whose sheet follows a moment later
// (the template manager names a new template in a sheet once its window is
// up): the sweep waits for the sheet, so that it does not come up over the
// next command.
struct LateSheet
{
    const char *command; // the end of the command's path
    const char *sheet;   // the title of the window that follows
};
const LateSheet lateSheets[] = {
    {"New Email Template", "New Email Template"},
};

const char *lateSheetOf(const QString &path)
{
    for (const LateSheet &late : lateSheets)
        if (path.endsWith(QLatin1String(late.command)))
            return late.sheet;
    return nullptr;
}

// Items of the menu bar that rightly show no change in the situation named.
struct SanctionedNoOp
{
    const char *path;
    const char *reason;
    const char *module = nullptr; // the one module it applies to; none: every module
};
const SanctionedNoOp sanctionedNoOps[] = {
    {"Pelmora > Quit Pelmora", "ends the program: the quit tests cover it"},
    {"Window > Main Window", "brings the main window to the front, where it already is during the sweep"},
    {"Window > Bring All to Front", "raises the program's windows; offscreen windows have no stacking to show"},
    {"Edit > Select All", "selects every listed record; the sweep's short lists often have them all selected"},
    {"Contacts > Categories > No Category", "the sweep's records have no category already"},
    {"Context menu > Show Enterprise Groups", "the sweep's book has no enterprise group for the section to show",
     "Contacts"},
    {"Context menu > Show Smart Groups", "the sweep's book has no smart group for the section to show", "Contacts"},
    {"Context menu > Group Display > Nested Groups", "the outline's groups are nested already", "Contacts"},
    {"Context menu > Group Display > Flat Groups", "the sweep's one group has no subgroup to bring to the top",
     "Contacts"},
    {"Tasks > Categories > No Category", "the sweep's records have no category already"},
    {"Events > Categories > No Category", "the sweep's records have no category already"},
    {"Comm. > Categories > No Category", "the sweep's records have no category already"},
    {"Projects > Categories > No Category", "the sweep's records have no category already"},
    {"Context menu > Category > No Category", "the sweep's records have no category already"},
    {"Context menu > Categories > No Category", "the sweep's records have no category already"},
    // A row may name the one selection it applies to, as the findings do.
    {"Context menu > Add to Project > Sample project 1 (a group selected)",
     "the swept group's member is the contact the list's own row made a resource of the project just before, and "
     "a resource is not added twice",
     "Contacts"},
    {"Context menu > Add to Project > Sample project 2 (a group selected)",
     "the swept group's member is the contact the list's own row made a resource of the project just before, and "
     "a resource is not added twice",
     "Contacts"},
    {"Toolbar > Sharing > Share my Tasks", "starts sharing the tasks: it shows in the Sharing menu's titles and the "
                                           "button's image, which the sweep does not compare"},
    {"Toolbar > Sharing > Share my Events", "starts sharing the events: it shows in the Sharing menu's titles and the "
                                            "button's image, which the sweep does not compare"},
    {"Toolbar > Sharing > Share my Contacts", "starts sharing the contacts: it shows in the Sharing menu's titles and "
                                              "the button's image, which the sweep does not compare"},
    {"Toolbar > Sharing > Stop Sharing my Contacts", "stops the contact sharing an earlier row of the sweep started: it "
                                                     "shows in the Sharing menu's titles and the button's image"},
    {"Helper > Day Board > Launch Pelmora (Pelmora running)",
     "brings the running Pelmora's main window to the front, where it already is during the sweep"},
};

// Commands this sweep found dead that are not mended yet, each with the area
// whose work mends it. A path ending in " >" stands for every item below it.
// This list only ever shrinks.
const std::vector<SanctionedNoOp> stillDead = {
};

// A menu path with its ellipses written as three dots.
QString normalized(QString path)
{
    path.replace(QString::fromUtf8("\xc3\xa2\xc2\x80\xc2\xa6"), QLatin1String("..."));
    path.replace(QChar(0x2026), QLatin1String("..."));
    return path;
}

bool listed(std::span<const SanctionedNoOp> table, const QString &path, const QString &module)
{
    const QString plain = normalized(path);
    for (const SanctionedNoOp &row : table) {
        if (row.module && module != QLatin1String(row.module))
            continue;
        const QLatin1String entry(row.path);
        if (plain == entry || (entry.endsWith(QLatin1String(" >")) && plain.startsWith(entry)))
            return true;
    }
    return false;
}

// Selections other than a number of listed records. One generated
// occurrence of a repeating event or task: this week's occurrence of the
// weekly event or task the sweep imports. A group of the contacts' source
// list. One step of the process of a project.
// How long a command has to show an effect before the sweep calls it dead
// (times timeScale(), as waitUntil() reckons it); a command with an effect
// ends the wait as soon as it shows.
constexpr int kSweepEffectBoundMs = 4000;
constexpr int oneOccurrence = -1;
constexpr int oneGroup = -2;
constexpr int oneStep = -3;
const QString weeklyEvent = QStringLiteral("Weekly review");
const QString weeklyTask = QStringLiteral("Weekly report");
const QString sweptGroup = QStringLiteral("Sweep team");
const QString steppedProject = QStringLiteral("Sweep launch");
const QList<QPair<QString, int>> projectSteps{{QStringLiteral("Design"), 50}, {QStringLiteral("Build"), 50}};

// The selections of their own, by the names the findings and the gallery's
// files give them.
struct OwnSelection
{
    int selected;
    const char *name;
    const char *fileName;
};
const OwnSelection ownSelections[] = {
    {oneOccurrence, "one occurrence selected", "occurrence"},
    {oneGroup, "a group selected", "group"},
    {oneStep, "a project step selected", "step"},
};

QString selectionName(int selected, bool forFiles = false)
{
    for (const OwnSelection &own : ownSelections)
        if (own.selected == selected)
            return QLatin1String(forFiles ? own.fileName : own.name);
    return forFiles ? QString::number(selected) : QStringLiteral("%1 selected").arg(selected);
}

// Where the gallery keeps the look of a window a command opened.
QString galleryFile(const QString &folder, const QString &path, const QString &suffix = {})
{
    QString name = normalized(path);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return galleryDirectory() + QStringLiteral("/program/%1/%2%3.png").arg(folder, name, suffix);
}

// The rows are read from the main window's list and selected there, not in
// whichever window is in front: a panel the last command opened may still be
// closing.
const Locator mainList{.window = QStringLiteral("WABMainWindow")};
const Locator groupOutline{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABGroupOutlineView")};

struct Snapshot
{
    QJsonObject shown;
    QMap<QString, QString> files;
    int launches = 0;
    QStringList programs;
};

class CommandSweep : public ProgramFixture
{
protected:
    // The leaf items of the menu bar, as paths.
    QStringList commandPaths()
    {
        QStringList paths;
        const std::function<void(const QJsonArray &, const QString &)> walk = [&](const QJsonArray &items,
                                                                                   const QString &prefix) {
            for (const QJsonValue &value : items) {
                const QJsonObject item = value.toObject();
                const QString path = prefix + item.value(QLatin1String("text")).toString();
                if (item.contains(QLatin1String("items")))
                    walk(item.value(QLatin1String("items")).toArray(), path + QStringLiteral(" > "));
                else
                    paths << path;
            }
        };
        walk(menus(), QString());
        return paths;
    }

    Snapshot snapshot()
    {
        Snapshot snapshot;
        snapshot.shown = state();
        snapshot.shown.remove(QLatin1String("id"));
        QDirIterator it(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            // What the program prints (its output file) no person sees.
            if (file.fileName() == QLatin1String("launches.log") || file.filePath().contains(QLatin1String("/run/"))
                || file.filePath() == outputFile())
                continue;
            snapshot.files.insert(file.filePath(), QString::number(file.size()) + QLatin1Char('@')
                                                       + QString::number(file.lastModified().toMSecsSinceEpoch()));
        }
        snapshot.launches = launches().size();
        snapshot.programs = runningPrograms();
        return snapshot;
    }

    static QString difference(const Snapshot &before, const Snapshot &after)
    {
        if (after.launches != before.launches)
            return QStringLiteral("handed something to the desktop");
        if (after.programs != before.programs)
            return QStringLiteral("started or ended a program");
        if (after.files != before.files) {
            // Named, so that a finding tells a command's own file from one
            // written late by something before it.
            QStringList changed;
            for (auto file = after.files.cbegin(); file != after.files.cend(); ++file)
                if (before.files.value(file.key()) != file.value())
                    changed << QFileInfo(file.key()).fileName();
            for (auto file = before.files.cbegin(); file != before.files.cend(); ++file)
                if (!after.files.contains(file.key()))
                    changed << QFileInfo(file.key()).fileName();
            return QStringLiteral("changed files (%1)").arg(changed.join(QLatin1String(", ")));
        }
        if (after.shown != before.shown) {
            // Named too: a window's look that changed, the focus, the clipboard.
            QStringList changed;
            const QJsonArray windowsBefore = before.shown.value(QLatin1String("windows")).toArray();
            const QJsonArray windowsAfter = after.shown.value(QLatin1String("windows")).toArray();
            if (windowsBefore.size() != windowsAfter.size())
                changed << QStringLiteral("windows");
            else
                for (qsizetype window = 0; window < windowsAfter.size(); ++window)
                    if (windowsAfter.at(window) != windowsBefore.at(window))
                        changed << windowsAfter.at(window).toObject().value(QLatin1String("title")).toString();
            for (auto key = after.shown.constBegin(); key != after.shown.constEnd(); ++key)
                if (key.key() != QLatin1String("windows") && before.shown.value(key.key()) != key.value())
                    changed << key.key();
            for (auto key = before.shown.constBegin(); key != before.shown.constEnd(); ++key)
                if (!after.shown.contains(key.key()))
                    changed << key.key();
            return QStringLiteral("changed what is shown (%1)").arg(changed.join(QLatin1String(", ")));
        }
        return {};
    }

    // Undoes what a command changed for good: a mode, a window that hides
    // the main window.
    virtual void backOut(const QString &path)
    {
        // A cut of contacts that asks before they go (all contacts, with no
        // trash to keep them) is confirmed, so that the paste below brings
        // them back.
        if (path == QLatin1String("Edit > Cut")
            && alerts().value(0).startsWith(QLatin1String("Are you sure you want to delete the selected contact"))) {
            answer(QStringLiteral("Delete"));
            sync();
        }
        if (path == QLatin1String("Pelmora > Assistant...")) {
            closeWindow(QStringLiteral("Pelmora Assistant"));
            answer(QStringLiteral("OK"));
        } else if (path == QLatin1String("Contacts > Show as Cover Flow View")) {
            menu(QStringLiteral("Contacts > Show as List"));
        } else if (path == QLatin1String("Events > Show as Calendar View")) {
            menu(QStringLiteral("Events > Show as List"));
        } else if (path == QLatin1String("Events > Show as List")) {
            menu(QStringLiteral("Events > Show as Calendar View"));
        } else if (path == QLatin1String("Edit > Cut") && menuEnabled(QStringLiteral("Edit > Paste"))) {
            // The records cut go back, so the commands after it find the same list.
            menu(QStringLiteral("Edit > Paste"));
        } else if (path == QLatin1String("View > Hide Toolbar Labels")) {
            menu(QStringLiteral("View > Show Toolbar Labels"));
        } else if (path == QLatin1String("View > Enter Full Screen")) {
            menu(QStringLiteral("View > Exit Full Screen"));
        }
        dismissWindows();
    }

    // The list row of this week's occurrence of the weekly event or task;
    // -1 when none is shown. The event's one row in the week; the task's
    // row that carries no repetition rule (its series does).
    int occurrenceRow(const QString &module)
    {
        const bool events = module == QLatin1String("Events");
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        for (int row = 0; row < listed.size(); ++row) {
            const QString &shown = listed.at(row);
            // The week shown holds one occurrence of the weekly event, which
            // reads "Today" until midnight and "Yesterday" after: a sweep
            // that runs across midnight finds it by its title alone.
            if (events && shown.split(QLatin1Char('\t')).contains(weeklyEvent))
                return row;
            if (!events && shown.split(QLatin1Char('\t')).contains(weeklyTask) && !shown.contains(QLatin1String("FREQ=")))
                return row;
        }
        return -1;
    }

    // The row of the sweep's group in the contacts' source list; -1 when none.
    int groupRow()
    {
        return int(rows(groupOutline).indexOf(sweptGroup));
    }

    // Brings the module and selection back after a command.
    void prepare(const QString &module, int selected)
    {
        dismissWindows();
        chooseModule(module);
        if (selected < 0)
            makeOwnRecords(module);
        // The tasks list shows occurrences in the week view only, and the
        // sample tasks (no dates) in the list of all.
        if (module == QLatin1String("Tasks"))
            menu(selected == oneOccurrence ? QStringLiteral("View > Week") : QStringLiteral("View > All"));
        showSource(module);
        // A click on a row already selected edits its cell a moment later
        // (after the double-click interval, when the next command may run):
        // the list's rows are chosen from none selected. The click below
        // the rows also gives the list the keyboard focus an earlier
        // command (Edit > Find) may have taken.
        if (selected == oneOccurrence || selected >= 0)
            clearListSelection(module);
        if (selected == oneOccurrence) {
            const int occurrence = occurrenceRow(module);
            EXPECT_TRUE(selectRow(occurrence, {}, mainList)) << "no occurrence of the weekly event or task is listed";
            expectSelected(mainList, {occurrence}, selected);
        } else if (selected == oneGroup) {
            EXPECT_TRUE(select(sweptGroup, groupOutline)) << "the sweep's group is not listed";
            expectSelected(groupOutline, {groupRow()}, selected);
        } else if (selected == oneStep) {
            showProjectStep(steppedProject, 0, int(projectSteps.size()));
        } else if (selected > 0) {
            QList<int> plain = plainRows();
            // The projects an earlier command deleted or archived are made
            // again, so that the pass has as many as it selects.
            if (module == QLatin1String("Projects") && plain.size() < selected) {
                for (qsizetype made = plain.size(); made < selected; ++made)
                    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Sample project %1").arg(made + 1)));
                chooseModule(module);
                clearListSelection(module);
                plain = plainRows();
            }
            for (int row = 0; row < selected && row < plain.size(); ++row)
                selectRow(plain.at(row), row == 0 ? QString() : QStringLiteral("ctrl"), mainList);
            expectSelected(mainList, plain.mid(0, selected), selected);
        }
        sync();
    }

    // The commands judged next act on what is selected: the list shows
    // those rows selected, and only them, before any command runs. A click
    // that missed (on a row's button) would leave every command that needs
    // a selection disabled, and judge the others on another selection.
    void expectSelected(const Locator &view, const QList<int> &expected, int selected)
    {
        EXPECT_TRUE(waitUntil([&] { return selectedRows(view) == expected; }))
            << "with " << selectionName(selected).toStdString() << ", the list shows selected rows "
            << QDebug::toString(selectedRows(view)).toStdString() << " of "
            << rows(view).join(QLatin1Char('|')).toStdString() << ", not " << QDebug::toString(expected).toStdString();
    }

    // None selected: a click below the rows of the module's list, which
    // leaves the selection a record made or an earlier command left.
    void clearListSelection(const QString &module)
    {
        static const QMap<QString, QString> lists{
            {QStringLiteral("Contacts"), QStringLiteral("WABContactTableView")},
            {QStringLiteral("Tasks"), QStringLiteral("WABTaskTableView")},
            {QStringLiteral("Events"), QStringLiteral("WABEventTableView")},
            {QStringLiteral("Communications"), QStringLiteral("WABComTableView")},
            {QStringLiteral("Projects"), QStringLiteral("WABProjectTableView")},
        };
        const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = lists.value(module)};
        const QJsonArray shown = widgets(list.window, list.cls);
        if (list.cls.isEmpty() || shown.isEmpty())
            return;
        // The viewport's bottom, past the rows the sweep's short lists show.
        const int height = shown.first().toObject().value(QLatin1String("rect")).toArray().at(3).toInt();
        const int below = height - 24;
        if (rows(list).size() * 24 + 24 < below)
            click(list, QPoint(4, below));
    }

    // The rows of the list that are not of the weekly event or task: a
    // selection of records is made of these, so that the occurrence's own
    // turn finds its series untouched whatever the hour (in the week view
    // the weekly event may come first).
    QList<int> plainRows()
    {
        QList<int> plain;
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        for (int row = 0; row < listed.size(); ++row) {
            const QStringList cells = listed.at(row).split(QLatin1Char('\t'));
            if (!cells.contains(weeklyEvent) && !cells.contains(weeklyTask))
                plain << row;
        }
        return plain;
    }

    // Shows the source of the records swept in the module shown (the
    // module's own records unless a sweep chooses another).
    virtual void showSource(const QString &) {}

    // Whether a command rightly changes nothing, or is known to do nothing
    // yet, in the module swept.
    virtual bool sanctioned(const QString &path, const QString &module) const
    {
        return listed(sanctionedNoOps, path, module);
    }
    virtual bool knownDead(const QString &path, const QString &module) const { return listed(stillDead, path, module); }

    // What the sweep found: commands that did nothing, commands that crashed.
    struct Findings
    {
        QStringList dead, crashed;
    };

    // Runs one command and looks for its effect. `trigger` answers false
    // when the command could not be reached (then nothing is judged);
    // `undo` puts back what the command changed for good.
    void tryCommand(const QString &module, int selected, const QString &path, const std::function<bool()> &trigger,
                    const std::function<void(const Snapshot &, const Snapshot &)> &undo, Findings &findings)
    {
        const Snapshot before = snapshot();
        std::cerr << "sweep: choosing " << path.toStdString() << "\n";
        if (!trigger()) {
            std::cerr << "sweep: " << path.toStdString() << " could not be reached\n";
            prepare(module, selected);
            return;
        }
        sync();
        // Some commands answer after a delay of their own, and a busy
        // machine delays every answer: a command is called dead only when
        // nothing came of it within the bound.
        waitUntil([&] { return !isRunning() || knownDead(path, module) || !difference(before, snapshot()).isEmpty(); },
                  kSweepEffectBoundMs);
        if (const char *sheet = lateSheetOf(path); sheet && isRunning())
            waitUntil([this, sheet] { return windowTitles().contains(QLatin1String(sheet)); });
        if (!isRunning()) {
            findings.crashed << QStringLiteral("%1 (%2)").arg(path, selectionName(selected));
            ASSERT_TRUE(startAndDismissQuestions());
            prepare(module, selected);
            return;
        }
        const Snapshot after = snapshot();
        // A window the command opened goes into the gallery.
        if (after.shown.value(QLatin1String("windows")).toArray().size()
            > before.shown.value(QLatin1String("windows")).toArray().size()) {
            screenshot(galleryFile(module, path, QLatin1Char('-') + selectionName(selected, true)));
        }
        const QString effect = difference(before, after);
        std::cerr << "sweep: " << path.toStdString() << " (" << selectionName(selected).toStdString() << "): "
                  << (effect.isEmpty() ? std::string("nothing") : effect.toStdString()) << " | windows: "
                  << windowTitles().join(QLatin1String(", ")).toStdString() << "\n";
        if (effect.isEmpty() && !knownDead(path, module))
            findings.dead << QStringLiteral("%1 (%2)").arg(path, selectionName(selected));
        undo(before, after);
        prepare(module, selected);
    }

    static void expectNoFindings(const Findings &findings)
    {
        EXPECT_TRUE(findings.crashed.isEmpty()) << "crashed the program:\n"
                                                << findings.crashed.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(findings.dead.isEmpty()) << "did nothing a person could see:\n"
                                             << findings.dead.join(QLatin1Char('\n')).toStdString();
    }

    void startWithSampleRecords()
    {
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Alan")}, 2);
    }

    // What the module's own selection needs: for the events and tasks a
    // weekly event or task whose occurrences the week's list shows, for the
    // contacts a group, for the projects a project with steps. Made again
    // when a command before took it away (deleted, archived, cut).
    void makeOwnRecords(const QString &module)
    {
        if (module == QLatin1String("Contacts")) {
            chooseModule(module);
            if (groupRow() >= 0)
                return;
            ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
            sync();
            type(sweptGroup);
            key(QStringLiteral("Return"));
            sync();
            ASSERT_GE(groupRow(), 0) << rows(groupOutline).join(QLatin1Char('|')).toStdString();
        } else if (module == QLatin1String("Projects")) {
            chooseModule(module);
            for (const QString &row : rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABProjectTableView")}))
                if (row.split(QLatin1Char('\t')).contains(steppedProject))
                    return;
            ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(steppedProject, projectSteps));
        } else if (module == QLatin1String("Events") || module == QLatin1String("Tasks")) {
            chooseModule(module);
            ASSERT_TRUE(menu(QStringLiteral("View > Week")));
            sync();
            if (occurrenceRow(module) >= 0)
                return;
            const bool events = module == QLatin1String("Events");
            const QDate start = QDate::currentDate().addDays(-7);
            const QString component = events
                ? QStringLiteral("BEGIN:VEVENT\r\nUID:w-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                 "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:%2\r\nEND:VEVENT\r\n")
                : QStringLiteral("BEGIN:VTODO\r\nUID:w-2\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                 "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:%2\r\nEND:VTODO\r\n");
            ASSERT_NO_FATAL_FAILURE(importCalendar(
                QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n%1END:VCALENDAR\r\n")
                    .arg(component.arg(start.toString(QStringLiteral("yyyyMMdd")), events ? weeklyEvent : weeklyTask))));
            chooseModule(module);
            ASSERT_TRUE(menu(QStringLiteral("View > Week")));
            sync();
            ASSERT_GE(occurrenceRow(module), 0) << rows().join(QLatin1Char('|')).toStdString();
        }
    }

    // The sample records and what the module's own selection needs.
    void startWithRecordsOf(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithSampleRecords());
        ASSERT_NO_FATAL_FAILURE(makeOwnRecords(module));
    }

    // The selections a module's commands are swept with.
    static QList<int> selections(const QString &module)
    {
        QList<int> kinds{0, 1, 2};
        if (module == QLatin1String("Events") || module == QLatin1String("Tasks"))
            kinds << oneOccurrence;
        else if (module == QLatin1String("Contacts"))
            kinds << oneGroup;
        else if (module == QLatin1String("Projects"))
            kinds << oneStep;
        return kinds;
    }

    // The module's own selection (an occurrence, a group, a step), if any.
    static std::optional<int> ownSelection(const QString &module)
    {
        const QList<int> kinds = selections(module);
        return kinds.last() < 0 ? std::optional<int>(kinds.last()) : std::nullopt;
    }

    void sweep(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithRecordsOf(module));
        // Commands every module shares are swept once, in the contacts module.
        sweepMenuBar(module, selections(module), [&](const QString &path, int selected) {
            // The period items of the Tasks and Events menus send the View
            // menu's period commands, passed over with them.
            static const QStringList periodItems{
                QStringLiteral("Tasks > All Tasks"),       QStringLiteral("Tasks > Tasks per month"),
                QStringLiteral("Tasks > Tasks per week"),  QStringLiteral("Tasks > Tasks per day"),
                QStringLiteral("Events > All Events"),     QStringLiteral("Events > Events per month"),
                QStringLiteral("Events > Events per week"), QStringLiteral("Events > Events per day")};
            const bool shared = path.startsWith(QLatin1String("File > New >"))
                || path.startsWith(QLatin1String("Window >")) || path.startsWith(QLatin1String("Help >"))
                || path.startsWith(QLatin1String("Pelmora >")) || path.startsWith(QLatin1String("View >"))
                || periodItems.contains(path);
            return shared && (module != QLatin1String("Contacts") || selected != 0);
        });
    }

    // Every enabled item of the menu bar with each selection, but those the
    // caller passes over.
    void sweepMenuBar(const QString &module, const QList<int> &chosenSelections,
                      const std::function<bool(const QString &path, int selected)> &passedOver)
    {
        Findings findings;
        for (const int selected : chosenSelections) {
            prepare(module, selected);
            const QStringList paths = commandPaths();
            for (const QString &path : paths) {
                if (passedOver(path, selected) || sanctioned(path, module))
                    continue;
                if (!menuEnabled(path))
                    continue;
                tryCommand(module, selected, path, [&] { return menu(path); },
                           [&](const Snapshot &, const Snapshot &) { backOut(normalized(path)); }, findings);
            }
        }
        expectNoFindings(findings);
        dismissWindows();
    }

    // The leaf items of a pop-up menu, as paths, the enabled ones only.
    static QStringList enabledLeaves(const QJsonArray &items, const QString &prefix = {})
    {
        QStringList paths;
        for (const QJsonValue &value : items) {
            const QJsonObject item = value.toObject();
            const QString text = item.value(QLatin1String("text")).toString();
            const QString path = prefix + text;
            // A pull-down's title item (shown empty) is no command.
            if (!item.value(QLatin1String("enabled")).toBool() || text.trimmed().isEmpty())
                continue;
            if (item.contains(QLatin1String("items")))
                paths << enabledLeaves(item.value(QLatin1String("items")).toArray(), path + QStringLiteral(" > "));
            else
                paths << path;
        }
        return paths;
    }

    // Asks for the context menu of what is selected: the first row of the
    // record list, the occurrence's row, the group's row of the source list,
    // the step's segment of the process strip. False when there is none.
    bool openContextMenu(const QString &module, int selected)
    {
        switch (selected) {
        case oneOccurrence:
            return rightClickRow(occurrenceRow(module));
        case oneGroup:
            return rightClickRow(groupRow(), groupOutline);
        case oneStep:
            rightClick(projectStepStrip(), projectStepPoint(0, int(projectSteps.size())));
            return true;
        default:
            return rightClickRow(plainRows().value(0, 0));
        }
    }

    // Every item of the context menu of what is selected.
    void sweepContextMenu(const QString &module, int selected, Findings &findings)
    {
        prepare(module, selected);
        // Lists without a context menu have nothing to sweep here.
        if (!openContextMenu(module, selected))
            return;
        QStringList items = enabledLeaves(popupItems(true));
        // Items are chosen by their text: of several alike (projects of one
        // name), only the first can be reached, so it is tried once.
        items.removeDuplicates();
        dismissWindows();
        for (const QString &item : items) {
            const QString path = QStringLiteral("Context menu > ") + item;
            if (sanctioned(path, module) || sanctioned(path + QStringLiteral(" (%1)").arg(selectionName(selected)), module))
                continue;
            // A record becomes a project's resource once: the repeating
            // record of the occurrence is also the one listed first, which
            // the pass with one record selected already gave every project.
            if (selected == oneOccurrence && path.startsWith(QLatin1String("Context menu > Add to Project >")))
                continue;
            tryCommand(
                module, selected, path,
                [&] {
                    if (!openContextMenu(module, selected) || popupItems(true).isEmpty())
                        return false;
                    choosePopupItem(item);
                    return true;
                },
                [&](const Snapshot &, const Snapshot &) { backOut(normalized(item)); }, findings);
        }
    }

    // The buttons of the main window's toolbar (the module switcher and the
    // search field aside), with one record selected; then the items of the
    // New and Sharing buttons' menus and of the context menu, with one
    // record and with the module's own selection.
    void sweepToolbarAndContextMenu(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithRecordsOf(module));
        QList<int> chosenSelections{1};
        if (const std::optional<int> own = ownSelection(module))
            chosenSelections << *own;
        sweepToolbarAndMenus(module, chosenSelections);
    }

    // The toolbar's buttons with the first selection chosen; the items of
    // the New and Sharing buttons' menus and of the context menu with each.
    void sweepToolbarAndMenus(const QString &module, const QList<int> &chosenSelections)
    {
        Findings findings;
        const int selected = chosenSelections.first();
        const QString main = QStringLiteral("WABMainWindow");
        const struct
        {
            const char *name;
            const char *label;
        } buttons[] = {
            {"CategoryModuleToolbarItem", "Categories"},   {"PickerModuleToolbarItem", "Data Picker"},
            {"EmailTemplateModuleToolbarItem", "Templates"}, {"SunslateModuleToolbarItem", "Day Board"},
            {"QuickTaskModuleToolbarItem", "Quick Task"},
        };
        prepare(module, selected);
        for (const auto &button : buttons) {
            const Locator locator{.window = main, .cls = QStringLiteral("QAbstractButton"), .name = QLatin1String(button.name)};
            const QString path = QStringLiteral("Toolbar > ") + QLatin1String(button.label);
            tryCommand(
                module, selected, path,
                [&] {
                    click(locator);
                    return true;
                },
                [&](const Snapshot &before, const Snapshot &after) {
                    // A button that showed a pane in the main window hides it again.
                    if (after.shown.value(QLatin1String("windows")).toArray().size()
                        <= before.shown.value(QLatin1String("windows")).toArray().size())
                        click(locator);
                    dismissWindows();
                },
                findings);
        }
        // The menus of the New and Sharing buttons item by item, and the
        // context menu of what is selected, with each selection.
        for (const int chosen : chosenSelections) {
            prepare(module, chosen);
            // The New item is the metal add pull-down, the Sharing one a tool button.
            for (const auto &[name, label] :
                 {std::pair{"NewModuleToolbarItem", "New"}, {"SharingModuleToolbarItem", "Sharing"}}) {
                const Locator menuButton{.window = main, .cls = QStringLiteral("QAbstractButton"), .name = QLatin1String(name)};
                click(menuButton);
                const QStringList menuItems = enabledLeaves(popupItems());
                dismissWindows();
                for (const QString &item : menuItems) {
                    const QString path = QStringLiteral("Toolbar > %1 > %2").arg(QLatin1String(label), item);
                    if (sanctioned(path, module))
                        continue;
                    tryCommand(
                        module, chosen, path,
                        [&] {
                            click(menuButton);
                            choosePopupItem(item);
                            return true;
                        },
                        [&](const Snapshot &, const Snapshot &) { dismissWindows(); }, findings);
                }
            }
            sweepContextMenu(module, chosen, findings);
        }
        expectNoFindings(findings);
        dismissWindows();
    }
};

// The helper program's own commands: the buttons of its Day Board (the day
// steps, the quick task, the calendar drawer, its preferences, the launch of
// Pelmora) and of the windows they open, first while Pelmora runs (the
// helper holds no store then and shows no day), then after Pelmora quit
// (the helper holds the stores and shows the day). The helper has no menu
// bar and no menus of its own.
class CommandSweepHelper : public CommandSweep
{
protected:
    const QString dayBoard = QStringLiteral("Day Board");

    bool shown(const QString &window) { return windowTitles().contains(window); }

    // The Day Board, through the helper's hot key when it is not shown.
    void showDayBoard()
    {
        if (shown(dayBoard))
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(platform::helper::helperServiceName), QString::fromLatin1(platform::helper::helperObjectPath),
            QString::fromLatin1(platform::helper::helperInterface), QStringLiteral("HotKey"));
        call << QString::fromLatin1(platform::hotkeys::sunslateKey);
        QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        waitUntil([&] { return shown(dayBoard); });
    }

    // A window of the helper opened by a button of the Day Board.
    std::function<void()> openedFromDayBoard(const QString &button)
    {
        return [this, button] {
            showDayBoard();
            click({.window = dayBoard, .cls = QStringLiteral("QAbstractButton"), .text = button});
            sync();
        };
    }

    // The enabled buttons a helper window shows, each by the first text it
    // shows (its title or tool tip).
    QStringList buttonsOf(const QString &window)
    {
        QStringList found;
        for (const QJsonValue &value : widgets(window, QStringLiteral("QAbstractButton"))) {
            const QJsonObject widget = value.toObject();
            const QJsonArray texts = widget.value(QLatin1String("texts")).toArray();
            if (widget.value(QLatin1String("disabled")).toBool() || texts.isEmpty())
                continue;
            found << texts.first().toString();
        }
        found.removeDuplicates();
        return found;
    }

    // Clicks every enabled button of a helper window, each on the window
    // opened afresh.
    void sweepHelperWindow(const QString &window, const std::function<void()> &open, const QString &when,
                           Findings &findings, const std::function<bool(const QString &)> &wanted = {})
    {
        dismissWindows();
        open();
        if (!shown(window)) {
            findings.dead << QStringLiteral("%1 (%2): the window did not open").arg(window, when);
            return;
        }
        const QStringList buttons = buttonsOf(window);
        for (const QString &button : buttons) {
            const QString path = QStringLiteral("Helper > %1 > %2 (%3)").arg(window, button, when);
            if ((wanted && !wanted(button)) || listed(sanctionedNoOps, path, QString()))
                continue;
            dismissWindows();
            open();
            const Snapshot before = snapshot();
            std::cerr << "sweep: choosing " << path.toStdString() << "\n";
            click({.window = window, .cls = QStringLiteral("QAbstractButton"), .text = button});
            sync();
            waitUntil([&] { return runningProgram(QStringLiteral("PelmoraHelper")).isEmpty() || !difference(before, snapshot()).isEmpty(); },
                      kSweepEffectBoundMs);
            if (runningProgram(QStringLiteral("PelmoraHelper")).isEmpty()) {
                findings.crashed << path;
                return;
            }
            const Snapshot after = snapshot();
            const QString effect = difference(before, after);
            std::cerr << "sweep: " << path.toStdString() << ": "
                      << (effect.isEmpty() ? std::string("nothing") : effect.toStdString()) << " | windows: "
                      << windowTitles().join(QLatin1String(", ")).toStdString() << "\n";
            if (after.shown.value(QLatin1String("windows")).toArray().size()
                > before.shown.value(QLatin1String("windows")).toArray().size()) {
                screenshot(galleryFile(QStringLiteral("Helper"), path));
            }
            if (effect.isEmpty())
                findings.dead << path;
        }
        dismissWindows();
    }

    // The Day Board and the windows its buttons open; the launch of
    // Pelmora last (Pelmora running takes the stores from the helper).
    void sweepHelperWindows(const QString &when, Findings &findings)
    {
        ASSERT_TRUE(talkToHelper()) << "the helper did not start";
        const auto launch = [](const QString &button) { return button.contains(QLatin1String("Launch")); };
        sweepHelperWindow(dayBoard, [this] { showDayBoard(); }, when, findings,
                          [&](const QString &button) { return !launch(button); });
        sweepHelperWindow(QStringLiteral("Task Quick Entry"), openedFromDayBoard(QStringLiteral("Task Quick Entry")), when,
                          findings);
        // The preferences are a tab of the board: its launch button, which
        // takes the stores away and with them the tab, comes last, with
        // the board's.
        // The board's drawer, left open by the board's sweep, is closed
        // first: its calendar's buttons are the board's, swept there.
        const auto openPreferences = [this, fromBoard = openedFromDayBoard(QStringLiteral("Sunslate Preferences"))] {
            showDayBoard();
            if (buttonsOf(dayBoard).contains(QStringLiteral("Close"))) {
                click({.window = dayBoard, .cls = QStringLiteral("QAbstractButton"), .text = QStringLiteral("Close")});
                sync();
            }
            fromBoard();
        };
        if (when != QLatin1String("Pelmora running"))
            sweepHelperWindow(QStringLiteral("Sunslate - Preferences"), openPreferences, when, findings,
                              [&](const QString &button) { return !launch(button); });
        sweepHelperWindow(dayBoard, [this] { showDayBoard(); }, when, findings, launch);
    }

    void sweepHelper()
    {
        ASSERT_NO_FATAL_FAILURE(startWithSampleRecords());
        Findings findings;
        // Opened from the program's own menu first.
        ASSERT_TRUE(menu(QStringLiteral("Window > Day Board")));
        ASSERT_NO_FATAL_FAILURE(sweepHelperWindows(QStringLiteral("Pelmora running"), findings));

        // Pelmora quits (its helper stays); the helper takes the stores a
        // while later and shows the day.
        talkToProgram();
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        ASSERT_EQ(waitForExit(30000), 0);
        ASSERT_TRUE(talkToHelper());
        showDayBoard();
        const bool dayShown = waitUntil([&] { return buttonsOf(dayBoard).contains(QStringLiteral("Today")); }, 30000);
        ASSERT_TRUE(dayShown) << "the helper did not show the day once Pelmora quit";
        ASSERT_NO_FATAL_FAILURE(sweepHelperWindows(QStringLiteral("Pelmora closed"), findings));
        expectNoFindings(findings);
    }
};

TEST_F(CommandSweepHelper, EveryEnabledButtonOfItsWindowsHasAnEffect)
{
    sweepHelper();
}

// The records another copy shares, in the browsers of its peer's node:
// the owner shares the kind (editable), the client looks for it and shows
// the owner's node, then every command is swept there as in a module's own
// sweep. Commands the owner's records go by (deleted, cut) find them made
// again at the owner.
// Items that rightly change nothing in a peer's browser.
const SanctionedNoOp sharedBrowserNoOps[] = {
    {"Plug-ins > Shared AddressBooks >", "shows a peer's node: the only peer is the one the sweep shows"},
    {"Plug-ins > Shared Events >", "shows a peer's node: the only peer is the one the sweep shows"},
    {"Plug-ins > Shared Tasks >", "shows a peer's node: the only peer is the one the sweep shows"},
    {"Events > Categories >", "marks the peer's event with the peer's category of that id: the row's colour and the "
                              "peer's store change, which the sweep does not compare", "Events"},
    // Ticked items: chosen again, they state what the contact already is.
    {"Context menu > Show as Person", "ticked: the peer's sample contact shows as a person already", "Contacts"},
    {"Context menu > Label > No Category", "ticked with one selected: the peer's sample contacts have no label already", "Contacts"},
};

// Commands this sweep found dead in a peer's browser that are not mended
// yet, by the module showing the browser. This list only ever shrinks.
const std::vector<SanctionedNoOp> stillDeadInSharedBrowsers = {};

class CommandSweepShared : public SharingCopies<CommandSweep>
{
protected:
    bool sanctioned(const QString &path, const QString &module) const override
    {
        return CommandSweep::sanctioned(path, module) || listed(sharedBrowserNoOps, path, module);
    }
    bool knownDead(const QString &path, const QString &module) const override
    {
        return CommandSweep::knownDead(path, module) || listed(stillDeadInSharedBrowsers, path, module);
    }

    const SharedKind *m_kind = nullptr;
    const QString m_peer = QStringLiteral("Ada's Records");

    // A cut of a peer's records asks before they go. The sweep confirms it
    // and waits for the peer to take them; the paste after it brings them
    // back as new records, so that the commands after it find as many rows.
    // Left unanswered, the cut would keep the records, and a copy after it
    // would put the same ones on the clipboard again.
    void backOut(const QString &path) override
    {
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        if (path != QLatin1String("Edit > Cut") || alerts().isEmpty()) {
            CommandSweep::backOut(path);
            return;
        }
        const qsizetype listed = rows(list).size();
        answer(QStringLiteral("Delete"));
        EXPECT_TRUE(eventually([&] { return rows(list).size() < listed; }))
            << "the peer kept the records cut: " << rows(list).join(u'|').toStdString();
        const bool pasted = menuEnabled(QStringLiteral("Edit > Paste"));
        CommandSweep::backOut(path);
        if (pasted)
            EXPECT_TRUE(eventually([&] { return rows(list).size() == listed; }))
                << "the records cut did not come back: " << rows(list).join(u'|').toStdString();
    }

    void showSource(const QString &module) override
    {
        if (!m_kind || module != QLatin1String(m_kind->module))
            return;
        const Locator outline{.window = QStringLiteral("WABMainWindow"), .name = QLatin1String(m_kind->outline)};
        EXPECT_TRUE(select(m_peer, outline)) << "the owner's node is not listed: " << rows(outline).join(u'|').toStdString();
        // The browser may be reading the peer's records again (after a
        // change the peer sent back): the rows are chosen once they settle.
        QStringList shown;
        if (eventually([&] {
                const QStringList before = std::exchange(shown, rows({.window = QStringLiteral("WABMainWindow")}));
                if (shown.size() < 2 || shown != before)
                    return false;
                syncPast(1000);
                return rows({.window = QStringLiteral("WABMainWindow")}) == shown;
            }))
            return;
        useInstance(owner);
        makeOwnersRecords();
        useInstance(client);
        chooseModule(module);
        EXPECT_TRUE(select(m_peer, outline));
        EXPECT_TRUE(eventually([&] { return rows({.window = QStringLiteral("WABMainWindow")}).size() >= 2; }))
            << "the owner's records did not come back";
    }

    void makeOwnersRecords()
    {
        if (m_kind == &kSharedContacts)
            makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Alan")}, 0);
        else
            makeSampleRecords({}, 2);
    }

    // The owner shares the kind; the client shows the owner's node.
    void startSharing(const SharedKind &kind)
    {
        useInstance(owner);
        m_kind = &kind;
        makeOwnersRecords();
        ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kind, m_peer, true));
        ASSERT_TRUE(eventually([&] { return rows({.window = QStringLiteral("WABMainWindow")}).size() >= 2; }))
            << rows({.window = QStringLiteral("WABMainWindow")}).join(u'|').toStdString();
    }

    void sweepMenuBarOf(const SharedKind &kind)
    {
        ASSERT_NO_FATAL_FAILURE(startSharing(kind));
        // What does not depend on the records shown is swept in the modules.
        sweepMenuBar(QLatin1String(kind.module), {0, 1, 2}, [](const QString &path, int) {
            return path.startsWith(QLatin1String("Window >")) || path.startsWith(QLatin1String("Help >"))
                || path.startsWith(QLatin1String("Pelmora >"));
        });
    }

    void sweepToolbarAndMenusOf(const SharedKind &kind)
    {
        ASSERT_NO_FATAL_FAILURE(startSharing(kind));
        sweepToolbarAndMenus(QLatin1String(kind.module), {1, 2});
    }
};

// A suite for each kind, so that each stays within a suite's time.
#define PELMORA_SHARED_SWEEP(kind)                                                                                \
    class CommandSweepShared##kind : public CommandSweepShared                                                   \
    {                                                                                                             \
    };                                                                                                            \
    TEST_F(CommandSweepShared##kind, EveryEnabledMenuCommandHasAnEffect) { sweepMenuBarOf(kShared##kind); }     \
    TEST_F(CommandSweepShared##kind, EveryToolbarButtonAndContextMenuItemHasAnEffect)                          \
    {                                                                                                             \
        sweepToolbarAndMenusOf(kShared##kind);                                                                    \
    }

PELMORA_SHARED_SWEEP(Contacts)
PELMORA_SHARED_SWEEP(Events)
PELMORA_SHARED_SWEEP(Tasks)

#define PELMORA_SWEEP(module)                                                                                     \
    class CommandSweep##module : public CommandSweep                                                             \
    {                                                                                                             \
    };                                                                                                            \
    TEST_F(CommandSweep##module, EveryEnabledMenuCommandHasAnEffect) { sweep(QStringLiteral(#module)); }         \
    TEST_F(CommandSweep##module, EveryToolbarButtonAndContextMenuItemHasAnEffect)                              \
    {                                                                                                             \
        sweepToolbarAndContextMenu(QStringLiteral(#module));                                                      \
    }

PELMORA_SWEEP(Contacts)
PELMORA_SWEEP(Tasks)
PELMORA_SWEEP(Events)
PELMORA_SWEEP(Communications)
PELMORA_SWEEP(Projects)

} // namespace
} // namespace programtest
