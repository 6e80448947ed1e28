// Every command a person can reach does something they can see, or is
// disabled. For each module, with no record, one record and several records
// selected (and in the events module with one occurrence of a repeating
// event selected), every enabled item of the menu bar is chosen; what changed is
// looked for in the windows (and what they show), the focus, the clipboard,
// the files of the home folder and what was handed to the desktop. Nothing may
// crash. Commands that rightly change nothing are in one table below with the
// reason.

#include "ProgramFixture.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <span>
#include <vector>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include "platform/testmain/GalleryHelper.h"

#include <iostream>

namespace programtest {
namespace {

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
    {"Edit > Select All", "selects every listed record; the sweep's short lists often have them all selected"},
    {"Contacts > Categories > No Category", "the sweep's records have no category already"},
    {"Tasks > Categories > No Category", "the sweep's records have no category already"},
    {"Events > Categories > No Category", "the sweep's records have no category already"},
    {"Comm. > Categories > No Category", "the sweep's records have no category already"},
    {"Projects > Categories > No Category", "the sweep's records have no category already"},
    {"Context menu > Category > No Category", "the sweep's records have no category already"},
    {"Context menu > Categories > No Category", "the sweep's records have no category already"},
    {"Toolbar > Sharing > Share my Tasks", "starts sharing the tasks: it shows in the Sharing menu's titles and the "
                                           "button's image, which the sweep does not compare"},
    {"Toolbar > Sharing > Share my Events", "starts sharing the events: it shows in the Sharing menu's titles and the "
                                            "button's image, which the sweep does not compare"},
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

// The selection of one generated occurrence of a repeating event: today's
// occurrence of the weekly event the events sweep imports.
constexpr int oneOccurrence = -1;
const QString weeklyEvent = QStringLiteral("Weekly review");

QString selectionName(int selected)
{
    return selected == oneOccurrence ? QStringLiteral("one occurrence selected")
                                     : QStringLiteral("%1 selected").arg(selected);
}

struct Snapshot
{
    QJsonObject shown;
    QMap<QString, QString> files;
    int launches = 0;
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
            if (file.fileName() == QLatin1String("launches.log") || file.filePath().contains(QLatin1String("/run/")))
                continue;
            snapshot.files.insert(file.filePath(), QString::number(file.size()) + QLatin1Char('@')
                                                       + QString::number(file.lastModified().toMSecsSinceEpoch()));
        }
        snapshot.launches = launches().size();
        return snapshot;
    }

    static QString difference(const Snapshot &before, const Snapshot &after)
    {
        if (after.launches != before.launches)
            return QStringLiteral("handed something to the desktop");
        if (after.files != before.files)
            return QStringLiteral("changed files");
        if (after.shown != before.shown)
            return QStringLiteral("changed what is shown");
        return {};
    }

    // Undoes what a command changed for good: a mode, a window that hides
    // the main window.
    void backOut(const QString &path)
    {
        if (path == QLatin1String("Pelmora > Assistant...")) {
            closeWindow(QStringLiteral("Pelmora Assistant"));
            answer(QStringLiteral("OK"));
        } else if (path == QLatin1String("Contacts > Show as Cover Flow View")) {
            menu(QStringLiteral("Contacts > Show as List"));
        } else if (path == QLatin1String("Events > Show Events As")) {
            menu(QStringLiteral("Events > Show Events As"));
        } else if (path == QLatin1String("Edit > Cut") && menuEnabled(QStringLiteral("Edit > Paste"))) {
            // The records cut go back, so the commands after it find the same list.
            menu(QStringLiteral("Edit > Paste"));
        } else if (path == QLatin1String("View > Hide Toolbar Labels")) {
            menu(QStringLiteral("View > Show Toolbar Labels"));
        }
        dismissWindows();
    }

    // The list row of today's occurrence of the weekly event; -1 when none
    // is shown.
    int occurrenceRow()
    {
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        for (int row = 0; row < listed.size(); ++row)
            if (listed.at(row).split(QLatin1Char('\t')).contains(weeklyEvent)
                && listed.at(row).contains(QLatin1String("Today")))
                return row;
        return -1;
    }

    // Brings the module and selection back after a command.
    void prepare(const QString &module, int selected)
    {
        dismissWindows();
        chooseModule(module);
        if (selected == oneOccurrence) {
            EXPECT_TRUE(selectRow(occurrenceRow())) << "no occurrence of the weekly event is listed";
        } else if (selected > 0) {
            selectRow(0);
            for (int row = 1; row < selected; ++row)
                selectRow(row, QStringLiteral("ctrl"));
        }
        sync(100);
    }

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
        sync(250);
        // Some commands answer after a delay of their own, and a busy
        // machine delays every answer: look twice more before calling a
        // command dead.
        for (const int wait : {1000, 3000}) {
            if (!isRunning() || listed(stillDead, path, module)
                || !difference(before, snapshot()).isEmpty())
                break;
            sync(wait * timeScale());
        }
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
            QString name = normalized(path);
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            screenshot(galleryDirectory()
                       + QStringLiteral("/program/%1/%2-%3.png")
                             .arg(module, name, selected == oneOccurrence ? QStringLiteral("occurrence")
                                                                          : QString::number(selected)));
        }
        const QString effect = difference(before, after);
        std::cerr << "sweep: " << path.toStdString() << " (" << selectionName(selected).toStdString() << "): "
                  << (effect.isEmpty() ? std::string("nothing") : effect.toStdString()) << " | windows: "
                  << windowTitles().join(QLatin1String(", ")).toStdString() << "\n";
        if (effect.isEmpty() && !listed(stillDead, path, module))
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

    // The sample records and, for the events, a weekly event whose
    // occurrences the week's list shows.
    void startWithRecordsOf(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithSampleRecords());
        if (module != QLatin1String("Events"))
            return;
        const QDate start = QDate::currentDate().addDays(-7);
        ASSERT_NO_FATAL_FAILURE(importCalendar(
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\nUID:w-1\r\n"
                           "DTSTART:%1T100000\r\nDTEND:%1T110000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:%2\r\n"
                           "END:VEVENT\r\nEND:VCALENDAR\r\n")
                .arg(start.toString(QStringLiteral("yyyyMMdd")), weeklyEvent)));
        ASSERT_TRUE(menu(QStringLiteral("View > Week")));
        sync(300);
        ASSERT_GE(occurrenceRow(), 0) << rows().join(QLatin1Char('|')).toStdString();
    }

    // The selections a module's commands are swept with.
    static QList<int> selections(const QString &module)
    {
        QList<int> kinds{0, 1, 2};
        if (module == QLatin1String("Events"))
            kinds << oneOccurrence;
        return kinds;
    }

    void sweep(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithRecordsOf(module));
        Findings findings;
        for (const int selected : selections(module)) {
            prepare(module, selected);
            const QStringList paths = commandPaths();
            for (const QString &path : paths) {
                // Commands every module shares are swept once, in the contacts module.
                const bool shared = path.startsWith(QLatin1String("File > New >"))
                    || path.startsWith(QLatin1String("Window >")) || path.startsWith(QLatin1String("Help >"))
                    || path.startsWith(QLatin1String("Pelmora >")) || path.startsWith(QLatin1String("View >"));
                if ((shared && (module != QLatin1String("Contacts") || selected != 0))
                    || listed(sanctionedNoOps, path, module))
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

    // Every item of the context menu of the selected row of the record list
    // (the first row, or the occurrence).
    void sweepContextMenu(const QString &module, int selected, Findings &findings)
    {
        const auto row = [&] { return selected == oneOccurrence ? occurrenceRow() : 0; };
        prepare(module, selected);
        // Lists without a context menu have nothing to sweep here.
        if (!rightClickRow(row()))
            return;
        QStringList items = enabledLeaves(popupItems(true));
        // Items are chosen by their text: of several alike (projects of one
        // name), only the first can be reached, so it is tried once.
        items.removeDuplicates();
        dismissWindows();
        for (const QString &item : items) {
            const QString path = QStringLiteral("Context menu > ") + item;
            if (listed(sanctionedNoOps, path, module))
                continue;
            tryCommand(
                module, selected, path,
                [&] {
                    if (!rightClickRow(row()))
                        return false;
                    choosePopupItem(item);
                    return true;
                },
                [&](const Snapshot &, const Snapshot &) { backOut(normalized(item)); }, findings);
        }
    }

    // The buttons of the main window's toolbar (the module switcher and the
    // search field aside), with one record selected; then every item of the
    // record list's context menu.
    void sweepToolbarAndContextMenu(const QString &module)
    {
        ASSERT_NO_FATAL_FAILURE(startWithRecordsOf(module));
        Findings findings;
        const int selected = 1;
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
        // The menus of the New and Sharing buttons, item by item.
        for (const auto &[name, label] : {std::pair{"NewModuleToolbarItem", "New"}, {"SharingModuleToolbarItem", "Sharing"}}) {
            const Locator menuButton{.window = main, .cls = QStringLiteral("QToolButton"), .name = QLatin1String(name)};
            click(menuButton);
            const QStringList menuItems = enabledLeaves(popupItems());
            dismissWindows();
            for (const QString &item : menuItems) {
                const QString path = QStringLiteral("Toolbar > %1 > %2").arg(QLatin1String(label), item);
                if (listed(sanctionedNoOps, path, module))
                    continue;
                tryCommand(
                    module, selected, path,
                    [&] {
                        click(menuButton);
                        choosePopupItem(item);
                        return true;
                    },
                    [&](const Snapshot &, const Snapshot &) { dismissWindows(); }, findings);
            }
        }

        // The record list's context menu, on one record and on one occurrence.
        for (const int chosen : selections(module))
            if (chosen == 1 || chosen == oneOccurrence)
                sweepContextMenu(module, chosen, findings);
        expectNoFindings(findings);
        dismissWindows();
    }
};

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
