#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QAction;
class WABSHPeerModel;
class WBRKCalendarElement;

// The decisions of a shared-records browser's menus and status line, as
// plain functions of what the browser shows. A plug-in names its actions and
// texts.
namespace WABSHMenuRules {

enum class CalendarMode { All, Month, Week, Day };

// The actions whose names carry the records' name, and the plug-in's rules.
struct Actions
{
    QString complete;        // "completeEvent:"
    QString newRecord;       // "newEventMenuItemActivated:"
    QString mark;            // "markEventWithLabelActivated:"
    QString insertInLocal;   // "insertInLocalEvents:"
    QString changePriority;  // empty when the records have none
    // Labels change the peer's records: a read-only peer refuses them.
    bool labelsNeedEditing = false;
};

struct SelectedRecord
{
    QString uniqueId;
    bool isInvitation = false;
    // Of the record, or of its recurring source for an occurrence.
    QSet<QString> categoryIds;
    int priority = -1;
};

struct BrowserState
{
    int listedCount = 0;
    CalendarMode calendarMode = CalendarMode::Month;
    QList<SelectedRecord> selection;
    // The record the details pane edits in place, if any.
    QString quickEditedId;
    bool detailsPaneDisplayed = false;
    // Whether the peer of the shown node lets its records be edited; nothing
    // when no single connected peer is shown (the group node).
    std::optional<bool> shownPeerIsEditable;
    // The categories of the shown peer.
    QSet<QString> shownCategoryIds;
    // The clipboard holds records this browser can paste.
    bool clipboardHoldsRecords = false;
};

// What a browser of a peer's records shows, as it reads it for its menus.
struct ShownRecords
{
    int listedCount = 0;
    // The mode of its navigation calendar (kWTKEnhancedCalendar...Mode).
    QString calendarMode;
    QList<WBRKCalendarElement *> selection;
    QString quickEditedId;
    bool detailsPaneDisplayed = false;
    // The records of the shown peer's node; none on the group node.
    WABSHPeerModel *peer = nullptr;
    bool peerIsEditable = false;
    bool clipboardHoldsRecords = false;
};

// The state the rules read: an occurrence goes by its series' categories;
// the shown peer answers with its permission and categories.
BrowserState browserState(const ShownRecords &shown);

struct ItemState
{
    bool enabled = true;
    bool checked = false;
    // A new title, when the rule retitles the item.
    QString title;
};

// The state of a menu item by its action ("edit:", "nextMonth:", ...);
// categoryId is the category a label item stands for, tag the priority of a
// priority item.
ItemState validateMenuItem(const Actions &actions, const QString &action, const BrowserState &state,
    const QString &categoryId = QString(), int tag = -1);

// The same for a menu item: its action, the category it stands for and its
// priority tag are read from it, and it is retitled and checked as the rule
// says. Answers whether it is enabled.
bool validateMenuItem(QAction *item, const Actions &actions, const BrowserState &state);
// The same for an item whose action is given (a browser's own pull-down,
// whose items run their command directly).
bool validateMenuItem(QAction *item, const QString &action, const Actions &actions, const BrowserState &state);

// The category a label item stands for: the unique id in its data (the
// browser's own label menus), or that of the category record in its data
// (the menu bar's categories, which a peer knows by the same ids).
QString categoryIdOfItem(const QAction *item);

// The mode of a navigation calendar (kWTKEnhancedCalendar...Mode).
CalendarMode calendarModeOf(const QString &activateMode);

// The texts of a status line, untranslated, looked up in context:
// "%1 event%2 of %3%4", "%1 event%2%3", "No event".
struct StatusTexts
{
    const char *context = nullptr;
    const char *someOfAll = nullptr;
    const char *all = nullptr;
    const char *none = nullptr;
};
QString statusLineText(const StatusTexts &texts, int selectedCount, int listedCount, bool searchActive);

} // namespace WABSHMenuRules
