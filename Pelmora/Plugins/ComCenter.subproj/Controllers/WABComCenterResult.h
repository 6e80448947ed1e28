#pragma once

#include "WABCategoryPanelListClient.h"
#include "WABComCenterCommands.h"
#include "WABComCenterResultsModel.h"
#include "WTKEnhancedCalendarViewDelegate.h"
#include "WTKTableViewDelegate.h"

#include "platform/foundation/Predicate.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractButton;
class QLabel;
class QMenu;
class QWidget;
class WABMetalOnOffButton;
class WABComTableView;
class WTKEnhancedCalendarView;
class WTKSpinningIndicator;
namespace platform {
class ManagedObject;
}

// A list of communication records of the communication center: a title
// band, the table and a status line. The records are handed in; the search
// field narrows them. The browser results and the smart-filter results are
// two of these, each keeping its own columns under its own defaults keys.
//
// It is its table's delegate for the category panel: the panel shows, and
// changes, the selected communications; its changes are stored and the
// rows redrawn.
class WABComCenterResult : public QObject,
                           public WTKTableViewDelegate,
                           public WABCategoryPanelResponderDelegate,
                           public WTKEnhancedCalendarViewDelegate
{
    Q_OBJECT

public:
    // columnsKey: the defaults key of the shown columns ("3.8_ComResultTableViewColumns");
    // the widths go under the same key followed by "Size".
    explicit WABComCenterResult(const QString &columnsKey, QObject *parent = nullptr);
    ~WABComCenterResult() override;

    QWidget *resultView();
    // The buttons of the bar below the list, chosen before the view is
    // built (all of them by default); the status line ends the bar.
    struct BarButtons
    {
        bool add = true;
        bool remove = true;
        bool actions = true;
        bool links = true;
    };
    void setBarButtons(const BarButtons &buttons) { m_barButtons = buttons; }
    // The title band above the list (its title and the details pane's
    // button); shown by default, chosen before the view is built.
    void setTitleBandShown(bool shown) { m_titleBandShown = shown; }
    // Whether the title band holds the details button at its right (by
    // default); the browser results leave it to the people list's corner.
    // Chosen before the view is built.
    void setDetailsButtonShown(bool shown) { m_detailsButtonShown = shown; }
    // The details button's face: the two-pane picture while the details
    // pane shows, the arrow that brings it back while it is closed.
    void setDetailsShown(bool shown);
    // Whether the header's corner pull-down shows and hides columns and the
    // layout is kept under the columns key (by default); without, the list
    // shows its four main columns, keeps nothing and its headers take the
    // plain style instead of the top line. Chosen before the view is built.
    void setColumnsManaged(bool managed) { m_columnsManaged = managed; }
    // The links button shows whether the links pane is open.
    void setShowTabsButtonState(bool on);
    // The bar below the list draws its own background exactly for 1 (while
    // the links pane is open); otherwise the view's shows through.
    void setDrawBackgroundBar(int draw);
    WABComTableView *tableView();
    // The colour of the table's alternate rows (the appearance's); a table
    // not made yet takes it when it is made.
    void setAlternateRowColor(const QColor &color);
    WABComCenterResultsModel *model() const { return m_model; }

    // The period calendar beside the sources, built on first call: "All"
    // shows every date; a day, week or month shows the records of that
    // period only, and the title names it.
    WTKEnhancedCalendarView *calendarView();
    bool isAllMode() const;
    // The calendar's period mode ("All", "Day", "Week" or "Month").
    QString calendarMode() const;
    QDateTime startDate() const { return m_start; }
    QDateTime endDate() const { return m_end; }
    void calendarPeriodModeDidChange(const QString &mode) override;
    void comCalendarDateChanged();
    void nextMonth();
    void previousMonth();
    void nextYear();
    void previousYear();
    void todayActivated();
    // The dates preferences changed: the week start and numbering are read
    // again; `reload` also recomputes the period shown (a week now starts
    // on the new first day) and redraws the calendar.
    void shouldApplyPreferences(bool reload);

    // The status line reads "Loading data..." at once and the small wheel
    // beside it turns, until the records given next are counted there and
    // stopQueryAnimation() hides the wheel.
    void showLoading();
    void stopQueryAnimation();
    WTKSpinningIndicator *loadProgress() const;
    void setRecords(const QList<platform::ManagedObject *> &records);
    void setSelectedNodeName(const QString &name);
    QString title() const;
    QString statusText() const;

    // The main search field: words of the text, any or all of them, as the
    // search defaults say. Answers the normalised text to keep with the source.
    QString searchActivated(const QString &text);
    platform::Predicate searchPredicate() const { return m_searchPredicate; }

    QList<platform::ManagedObject *> selectedObjects() const;
    void selectRecords(const QList<platform::ManagedObject *> &records);

    // The columns: the shown ones in order with their widths; a hidden column
    // stays hidden at the next start.
    void loadColumns();
    void saveColumns() const;
    // Whether a saved column that cannot take its place is logged (by
    // default); a contact's communications place what they can silently.
    void setColumnRestoreLogged(bool logged) { m_columnRestoreLogged = logged; }
    // A click on a header sorts on its column (again: the other way); the
    // sorted column and its order are kept under these keys with the columns.
    void setSortKeys(const QString &highlightedColumnKey, const QString &orderKey);
    void sortOnColumn(const QString &identifier);
    QStringList shownColumnIdentifiers() const;
    void setColumnHidden(const QString &identifier, bool hidden);

    // The appearance preferences: a colour tints the table's alternate rows
    // (an invalid one stops the tint); the row-size code gives the text the
    // size every list of the modules takes for it (WABListRowSize), on rows
    // that hold the two lines of the summary and date cells.
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    static bool canHideColumn(const QString &identifier);

    // Whether the Delete key may delete these records; when not, it beeps.
    // Without a guard the key deletes like the Remove button.
    void setDeleteKeyGuard(std::function<bool(const QList<platform::ManagedObject *> &)> guard)
    {
        m_deleteKeyGuard = std::move(guard);
    }

    // Rows of one line (18 points) that expand to three (58 points): the
    // summary cell's info button toggles a row, the right arrow key expands
    // the selected row and the left one collapses it. Chosen before the view
    // is built.
    void setRowsExpandable(bool expandable);
    static constexpr int compactRowHeight = 18;
    static constexpr int expandedRowHeight = 58;
    // Expands or collapses the record's row; nothing when rows do not expand.
    void setExpanded(platform::ManagedObject *record, bool expanded);

    // While this answers true (the details pane is editing a record), a
    // selection the user changes is not followed: the status line, the
    // Remove button and selectionChanged stay as they were.
    void setSelectionHeld(std::function<bool()> held) { m_selectionHeld = std::move(held); }

    // The duration text of the status line comes from here (the module controller's).
    void setDurationText(std::function<QString(const QList<platform::ManagedObject *> &)> duration);

    // The commands of the program's menus that the table hands on: edit:,
    // openInSeparateWindow:, quicklook:, print: (as printRecord:) and the
    // Categories items' markComWithLabelActivated:. The list answers them
    // only once its owner takes them (otherwise they go on along the
    // responder chain, or stay off); the owner says which are on and
    // carries them out.
    struct MenuCommands
    {
        std::function<bool(WABComCenterCommands::Command)> enabled;
        std::function<void(WABComCenterCommands::Command)> perform;
        // A Categories item (its data the category) chosen for the selection.
        std::function<void(QAction *item)> markWithCategory;
    };
    void setMenuCommands(MenuCommands commands) { m_menuCommands = std::move(commands); }
    // The command a menu selector names among those above; none for the others.
    static std::optional<WABComCenterCommands::Command> menuCommandForSelector(const QByteArray &selector);

    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *responder) override;
    void categoryPanelDidChangeRecordsOfResponder(QObject *responder) override;

public Q_SLOTS:
    // Edit > Delete, passed on by the table: the selected records go as
    // with the Delete key (deleteRequested).
    void delete_(QObject *sender);
    // Delete is on while a selected record may be edited; the owner's menu
    // commands as it says; a Categories item with a selection, ticked for
    // one record that holds its category.
    bool validateMenuItem(QAction *item);
    // The owner's menu commands, passed on by the table.
    void edit(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    void quicklook(QObject *sender);
    void print(QObject *sender);
    void printRecord(QObject *sender);
    void markComWithLabelActivated(QObject *sender);
    // Declines the owner's menu commands while it takes none.
    bool answersCommand(const QByteArray &selector) const;

Q_SIGNALS:
    void selectionChanged(const QList<platform::ManagedObject *> &records);
    // A double click on a row, with the keys held meanwhile.
    void recordActivated(platform::ManagedObject *record, Qt::KeyboardModifiers modifiers);
    // A click on the action button of an openable record's summary cell.
    void summaryButtonClicked(platform::ManagedObject *record, const QPoint &globalPosition,
                              Qt::KeyboardModifiers modifiers);
    // The Delete key on selected records.
    void deleteRequested(const QList<platform::ManagedObject *> &records);
    // The space bar on the table (Quick Look).
    void spaceKeyPressed();
    // A context click: the clicked row is selected first (unless it already was).
    void actionsMenuRequested(const QPoint &globalPosition);
    // The details button at the right of the list's title.
    void detailsButtonClicked();
    // An item of the bar's Add pop-up.
    void addRequested(WABComCenterCommands::Command command);
    // The bar's Actions pop-up opens: the menu (its hidden title item
    // first) is to be filled with the actions on the selection.
    void actionsMenuAboutToShow(QMenu *menu);
    // The bar's links button.
    void linksButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateStatus();
    void applyFilter();
    // The heights of the expanded rows (the others back to one line).
    void updateRowHeights();
    QList<int> m_tallRows;

    QString m_columnsKey;
    WABComCenterResultsModel *m_model = nullptr;
    QPointer<QWidget> m_view;
    // The look the appearance gives the list before its view is built,
    // applied when it is.
    std::optional<QColor> m_rowColor;
    std::optional<QString> m_rowSize;
    // The records last given to the category panel.
    QList<QPointer<platform::ManagedObject>> m_panelRecords;
    // The selected and the current records while the model is reset.
    QList<QPointer<platform::ManagedObject>> m_selectionBeforeReset;
    QPointer<platform::ManagedObject> m_currentBeforeReset;
    QPointer<WABComTableView> m_table;
    std::optional<QColor> m_alternateRowColor;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_status;
    QPointer<WTKSpinningIndicator> m_loadProgress;
    QWidget *buildBar(QWidget *parent);
    void applyBarBackground();
    BarButtons m_barButtons;
    bool m_titleBandShown = true;
    bool m_drawBackgroundBar = true;
    QPointer<QWidget> m_bar;
    bool m_detailsButtonShown = true;
    bool m_detailsShown = true;
    QPointer<QAbstractButton> m_detailsButton;
    bool m_columnsManaged = true;
    bool m_columnRestoreLogged = true;
    QString m_highlightedColumnKey;
    QString m_orderKey;
    void showSortIndicator();
    QPointer<QAbstractButton> m_removeButton;
    QPointer<WABMetalOnOffButton> m_showTabsButton;
    QPointer<WTKEnhancedCalendarView> m_calendar;
    QString m_nodeName;
    QDateTime m_start;
    QDateTime m_end;
    platform::Predicate m_searchPredicate;
    WABComCenterResultsModel::Search m_search;
    std::function<QString(const QList<platform::ManagedObject *> &)> m_duration;
    std::function<bool(const QList<platform::ManagedObject *> &)> m_deleteKeyGuard;
    std::function<bool()> m_selectionHeld;
    MenuCommands m_menuCommands;
    void performMenuCommand(WABComCenterCommands::Command command);
    // The duration text of all the shown records, for the arrangement it was made for.
    QString m_shownDuration;
    std::optional<quint64> m_shownDurationArrangement;
};
