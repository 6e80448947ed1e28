#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QStackedWidget;
class WABCalendarBrowser;
class WABLinksTabController;
class WABRecordAttachmentController;
class WABHBox;
class WABMetalOnOffButton;
class WTKNMNavigationBar;
class WTKSplitView;

// What the tabs under a list of events or tasks are given for a selection.
namespace WABRecordTabs {

enum Tab { Links = 0, Attachments = 1, Invitations = 2 };

// The tab a saved name shows: "Invit" the invitations, "Links" or nothing
// the links, any other text the attachments.
Tab tabForSavedName(const QString &saved, bool present);
QString savedName(Tab tab);

// The attachments tab's owner.
enum class Owner { Nothing, Record, Source };

struct Loads
{
    bool linksGetSelection = false; // else the links get nothing
    Owner owner = Owner::Nothing;
    bool invitationsGetSelection = false;
};

// One generated occurrence shows its source's attachments and no links or
// invitations (those belong to the source); several records give the links
// and invitations the selection and the attachments no owner.
Loads loadsFor(int selectedCount, bool oneIsGeneratedOccurrence);

inline constexpr double defaultTabsHeight = 150;
// The height the list above the tabs keeps after a resize of the main window.
inline constexpr int listMinimumAfterResize = 200;

// The stored height of a tabs pane read at start: none keeps the pane as
// built; 0 closes it (at 150 high); a height that does not fit below the
// window's height minus 100 is replaced by 150.
struct TabsPane
{
    bool keepsLayout = true;
    bool open = false;
    double height = defaultTabsHeight;
    bool wasReset = false;
};
TabsPane tabsPane(const QVariant &stored, double windowHeight);

// The records of one kind among the records a tab is given, in order.
template <class Record>
QList<Record *> recordsOfKind(const QList<QObject *> &objects)
{
    QList<Record *> records;
    for (QObject *object : objects)
        if (auto *record = qobject_cast<Record *>(object))
            records << record;
    return records;
}

// Where the divider above the tabs goes when dragged to `proposed` in a
// split of `height`: not nearer the top than `topMinimum`; within
// `snapFromBottom` of the bottom it goes to the bottom (the tabs collapse).
int constrainedDivider(int proposed, int height, int topMinimum, int snapFromBottom);

} // namespace WABRecordTabs

// The pane under the event list and under the task list: a navigation bar
// of three tab buttons ("Links", "File Attachments", "Invitations") above
// the tab shown. A tab's controller and view are made the first time the tab
// is shown; the tab shown last is remembered under the kind's key. A
// selection change reaches the shown tab 0.2 s later, so that only the last
// of a quick series of changes loads it.
class WABRecordTabsPane : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Each makes its tab's controller (kept by the caller); a tab
        // without a maker has its button disabled.
        std::function<WABLinksTabController *()> makeLinks;
        std::function<WABRecordAttachmentController *()> makeAttachments;
        std::function<QWidget *()> makeInvitations;
        std::function<void(const QList<QObject *> &)> loadInvitations; // an empty list clears
        // The selected records.
        std::function<QList<QObject *>()> selection;
        // Told by each delayed update whether records are selected.
        std::function<void(bool)> selectionLoaded;
    };

    WABRecordTabsPane(const QString &savedTabKey, Hooks hooks, QWidget *parent = nullptr);
    ~WABRecordTabsPane() override;

    // Becomes the lower pane of the browser's split view, puts the show-tabs
    // button (which collapses and re-expands it) in the browser's button
    // bar, and follows the browser's selection.
    void installIn(WABCalendarBrowser *browser);
    WABMetalOnOffButton *showTabsButton() const;
    // The show-tabs button's action: 0.1 s later the pane collapses or
    // re-expands (showHideTabs), animated when a sender is given.
    void showHideTabsActivated(QObject *sender);
    // Collapses the pane, or re-expands it to the height it had, and runs
    // the collapse handling.
    void showHideTabs(bool animate);
    bool areTabsShown() const;
    // The divider dragged keeps the list `topMinimum` high and collapses
    // the tabs within `snapFromBottom` of the bottom (see constrainedDivider).
    void setDividerLimits(int topMinimum, int snapFromBottom);

    // The height stored under `key` at the last quit (see tabsPane), in a
    // window that high: the pane opens at it, or closes a moment later; the
    // split's divider is then locked. `resetLine` is logged when the stored
    // height did not fit. Nothing stored leaves the pane as built.
    void restoreHeight(const QString &key, double windowHeight, const QString &resetLine);
    // Stores the pane's height under `key` (0 while it is closed).
    void storeHeight(const QString &key) const;

    // While the main window changes size the divider holds still; after
    // it, the divider is free again when the pane above keeps at least
    // `upperMinimum` points, else that pane gets them back and the divider
    // stays held.
    void lockSplitViews();
    void unlockSplitViews(int upperMinimum);

    // Shows the remembered tab, once.
    void startTabViews();
    bool hasBeenStarted() const { return m_started; }

    // Makes the tab when needed, remembers and highlights it, and loads it
    // with the selection at once.
    void showTab(WABRecordTabs::Tab tab);
    // −1 before a tab was shown.
    int shownTab() const { return m_shown; }
    // The tab's view; null before the tab was first shown.
    QWidget *tabView(WABRecordTabs::Tab tab) const;
    WTKNMNavigationBar *navigationBar() const { return m_bar; }

    // The list's selection changed: the update runs a moment later.
    void selectionDidChange();
    // The update itself (the list's delayed selection handler).
    void delayedSelectionDidChange();

private:
    QString m_savedTabKey;
    Hooks m_hooks;
    WTKNMNavigationBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPointer<QWidget> m_views[3];
    QPointer<WABLinksTabController> m_links;
    QPointer<WABRecordAttachmentController> m_attachments;
    QPointer<WTKSplitView> m_split;
    QPointer<WABMetalOnOffButton> m_showTabsButton;
    QPointer<WABHBox> m_buttonBar;
    // After the divider moved: a closed pane hides its splitter and the
    // button bar above it stops drawing its background; a button's close
    // also locks the splitter (a window resize keeps the pane shut) and
    // frees it while dragged; an opened pane shows both again.
    void collapseSplitView(bool byDragging);
    QTimer m_delay;
    int m_shown = -1;
    bool m_started = false;
};
