#pragma once

#include "WABFilterBaseRows.h"
#include "WABFilterDateChange.h"
#include "WABFilterPeriod.h"
#include "WABPeriodFetch.h"
#include "WTKEnhancedCalendarViewDelegate.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QVariantAnimation;
class QTableView;
class WABArrayController;
class WABBasicProtocol;
namespace platform {
class ArrangedObjectsModel;
}
class WABTileView;
class WBRKManagedObjectContext;
class WBRKTodoGroup;
class WTKEnhancedCalendarView;
class WTKPopUpButton;
class WTKSplitView;

// What a filter pane reads and records of its module's model.
class WABCalendarModel
{
public:
    virtual ~WABCalendarModel() = default;
    // The WBRKTodoManager or WBRKEventManager shown.
    virtual QObject *calendarStore() const = 0;
    // The date last shown (the module keeps it for its next start), and the
    // dates a switch to the week or the month mode goes back to. The pane
    // records one date in all three.
    virtual void setLastCalendarDate(const QDateTime &date) { Q_UNUSED(date) }
    virtual void setLastWeekCalendarDate(const QDateTime &date) { Q_UNUSED(date) }
    virtual void setLastMonthCalendarDate(const QDateTime &date) { Q_UNUSED(date) }
};

// The filter pane at the left of a task or event browser: the navigation
// calendar with its period modes, the list of filter rows under it (the
// header and the all row made here, the module's own rows after them) and
// the actions pop-up. It turns the calendar's period into its browser's
// fetch, expanding recurring records first.
//
// WABTaskFilterController and WABEventFilterController supply what differs;
// the modules subclass those, add their rows and decide what a row does.
class WABCalendarFilterController : public QObject, public WTKEnhancedCalendarViewDelegate
{
    Q_OBJECT

public:
    ~WABCalendarFilterController() override;

    WABFilterKind kind() const { return m_kind; }
    // The model shown. A model that is also a QObject is followed: once it
    // is destroyed the pane has none.
    WABCalendarModel *model() const { return m_modelObject || !m_modelIsObject ? m_model : nullptr; }
    void setModel(WABCalendarModel *model);
    // The browser (not owned).
    WABBasicProtocol *refController() const { return m_browser; }
    void setRefController(WABBasicProtocol *browser) { m_browser = browser; }

    // The pane, built on first use.
    QWidget *filterView();
    WTKEnhancedCalendarView *calendarView();
    QTableView *filterTableView();
    WABArrayController *filterArrayController() const { return m_rows.get(); }
    WTKPopUpButton *actionsButton() const { return m_actionsButton; }

    // The first period mode.
    virtual void applicationIsStarting() = 0;
    // The header and the all row in the store's in-memory store, once. The
    // rows are then listed, and forgotten when the store's context goes.
    bool setupFilterNodes();
    // Lets go of every row of the store shown: the header and the all row,
    // the module's own rows and the list (a browser showing another store
    // next makes its own). Nothing of the old store is read afterwards.
    void forgetFilterNodes();
    const WABFilterBaseRows &baseRows() const { return m_baseRows; }

    // The calendar's state and the bounds of its period; nothing in All.
    WABFilterPeriodState periodState();
    std::optional<WABDateBounds> filteredDatesBounds();
    // The fetch of the current period (recurring records expanded) or of
    // every record; the browser gets the stores to fetch from.
    platform::Predicate prepareFetchPredicate(const QDateTime &now = QDateTime::currentDateTime());
    platform::Predicate prepareAllFetchPredicate();

    // Renames the all row after the mode ("All Tasks", "Month Tasks" ...)
    // and has the browser apply its status segment again.
    void setupAllAndFilters();
    void setupPeriodAndFilters();

    // Reacts to a new date of the calendar.
    void calendarChanged();
    bool isAllMode();
    // Double clicks on a day or a week number of the calendar.
    void calendarDoubleActivated();
    void weekDoubleActivated();

public Q_SLOTS:
    // Navigation; nothing in All mode.
    void previousMonth(QObject *sender = nullptr);
    void nextMonth(QObject *sender = nullptr);
    void previousYear(QObject *sender = nullptr);
    void nextYear(QObject *sender = nullptr);
    // Passed to the browser.
    void print(QObject *sender = nullptr);
    // The actions menu's section toggles: each flips the default that shows
    // its section of the filter list and has the module rebuild its rows.
    // Nothing for a section the module names no default for.
    void showProjectFilterActivated(QObject *sender = nullptr);
    void showCategoriesFilterActivated(QObject *sender = nullptr);
    void showAttendeesFilterActivated(QObject *sender = nullptr);
    void showSubscribeFilterActivated(QObject *sender = nullptr);
    // Makes the bar's pull-down the menu of the section toggles: the
    // pull-down's empty title item, then the categories toggle and the
    // people toggle, each ticked while its section is shown. Nothing when
    // the pull-down has items beyond its title already.
    void installSectionToggles(const QString &categoriesTitle, const QString &attendeesTitle);
    void changeCalendarControlSizeTo(int size);
    // All mode shows the period bar alone (23 points); the other modes the
    // calendar of its size (238 points, 192 small). Animated, the divider
    // slides there over a fifth of a second (a new layout stops a slide
    // under way); without animation, or while the pane is not shown, it is
    // there at once.
    void layOutCalendar(bool animated = false);
    // The calendar's height as laid out last (where a slide ends).
    static int calendarHeightFor(bool allMode, int controlSize);

    // Hooks for the modules.
    virtual void dayHasChanged() {}
    void calendarPeriodModeDidChange(const QString &mode) override { Q_UNUSED(mode) }
    virtual void doubleActionActivated(QObject *sender) { Q_UNUSED(sender) }
    // The small button of a person or company row: that row's contact
    // opens, as a double click on it does.
    virtual void clickActionActivated(QObject *sender);

public:
    // The row whose button took the list's last press (the table's last
    // tracked row); none when no row's button did.
    const WBRKTodoGroup *trackedRow();
    // The row under the list's last double click (a heading included, which
    // cannot be selected); none before any.
    const WBRKTodoGroup *doubleClickedRow() const;
    // The main window's search field shows the row's search (empty for
    // none) without running it; nothing without a main window.
    static void showRowSearch(const WBRKTodoGroup *row);
    // From now on each row newly selected in the list shows its search in
    // the main window's search field (showRowSearch), then runs `also`.
    // Rebuilds that keep the selection leave the field alone, so typing
    // there is not disturbed.
    void showSearchOfEachNewSelection(std::function<void()> also = {});
    // The contact whose unique id is the row's `refUID` opens in its own
    // window (the contact windows, found by class name, open nothing for an
    // id no contact has); a row without one opens nothing.
    static void openRowContact(const WBRKTodoGroup *row);

protected:
    WABCalendarFilterController(WABFilterKind kind, QObject *parent);

    // The kind's part.
    virtual std::unique_ptr<WABPeriodFetchCore> makePeriodFetch() const = 0;
    virtual WABFilterDateChange dateChange(const QString &mode) const = 0;
    // The key and table of the all row's name in a period mode ("Week
    // Tasks", "Month Events" ... of the kind's strings); none in All mode.
    std::pair<QString, QString> periodRowName(const QString &mode) const;
    // The named image the all row shows; none by default.
    virtual QString allImageName() const { return {}; }
    // The all row's name in All mode: "All Tasks" or "All Events" of the
    // plug-ins' strings; a module with its own strings table names it there.
    virtual QString allRowName() const;
    // The module's own rows of the store shown; they go with the others.
    virtual void forgetModuleRows() {}
    // The user defaults that show the sections of the filter list the
    // toggles show or hide (none by default), and the module's rebuild after
    // a toggle.
    struct FilterSectionKeys
    {
        QString projects, categories, attendees, subscriptions;
    };
    virtual FilterSectionKeys filterSectionKeys() const { return {}; }
    // The object name of the main menu whose period items ("periodMode")
    // tick the mode this filter shows; none by default.
    virtual QString periodMenuName() const { return {}; }
    virtual void filterSectionToggled() {}
    // The context menu of a row of the list (the table selects the row
    // first; headings get none); none by default.
    virtual QMenu *menuForSourceRow(int row)
    {
        Q_UNUSED(row)
        return nullptr;
    }
    WBRKManagedObjectContext *context() const;
    platform::PersistentStore *inMemoryStore() const;
    // Records the date as the model's last day, week and month date.
    void recordDate(const QDateTime &date);
    // The date each period showed last.
    struct PeriodDates
    {
        QDateTime day;
        QDateTime week;
        QDateTime month;
    };
    // A new period mode (the modules' answer to the calendar's report, and
    // to a full reload): All fetches every record at once; a period moves
    // the calendar to the date it showed last, which fetches that period.
    // The mode is remembered in the user default `periodIndexKey` (0 all,
    // 1 month, 2 week, 3 day); without `keepsAllMode` only the periods are
    // (the key keeps the last period through All).
    void switchPeriodMode(const QString &mode, const PeriodDates &last, const QString &periodIndexKey,
                          bool keepsAllMode = true);
    // After the module rebuilt its rows in the store: the all row is named
    // after the mode and the list fetched again, keeping the row selected
    // before while it is listed (else the all row).
    void relistRows(QObject *formerlySelected);

private:
    void buildPane();
    void toggleFilterSection(const QString &key);
    void renameAllRow(const QString &name);

    WABFilterKind m_kind;
    WABCalendarModel *m_model = nullptr;
    QPointer<QObject> m_modelObject;
    bool m_modelIsObject = false;
    // The destruction of the listed rows' context.
    QMetaObject::Connection m_contextWatch;
    WABBasicProtocol *m_browser = nullptr;
    QPointer<WTKSplitView> m_pane;
    WTKEnhancedCalendarView *m_calendar = nullptr;
    QTableView *m_table = nullptr;
    int m_doubleClickedRow = -1;
    QPointer<QObject> m_searchShownFor;
    QPointer<QVariantAnimation> m_calendarSlide;
    bool m_followsSelectionSearch = false;
    WABTileView *m_tileView = nullptr;
    WTKPopUpButton *m_actionsButton = nullptr;
    std::unique_ptr<WABArrayController> m_rows;
    platform::ArrangedObjectsModel *m_rowsModel = nullptr;
    WABFilterBaseRows m_baseRows;
};
