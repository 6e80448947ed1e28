#pragma once

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QString>

#include <functional>

class WABCalendarBrowser;
class WABCalendarNavigationModel;
class WBRKTodoGroup;

// The list of a local task or event module as the row selected in its
// source list narrows it: the row's predicate (its search and status
// included) filters the list, the main window's search field and the status
// segment go to the rows, and the count line under the list follows the
// selection and what is shown. The browser belongs to the module; the kind
// says what differs between tasks and events.
class WABLocalSourceList
{
public:
    struct Kind
    {
        // The row selected in the source list (null: none), and every row.
        std::function<WBRKTodoGroup *()> selectedSource;
        std::function<QList<WBRKTodoGroup *>()> sourceRows;
        // The module's model, which keeps the last search (null: none).
        std::function<WABCalendarNavigationModel *()> model;
        // The status segment's predicate (invalid: every status).
        platform::Predicate (*statusPredicate)(int segment) = nullptr;
        // "1 task of 3", "2 events of 3 found", ...
        QString (*countLine)(int selected, int arranged, bool searchActive) = nullptr;
        // Told of a new predicate before it filters the list (optional):
        // what its keys read of every record may be read ahead in one go.
        std::function<void(const platform::Predicate &)> willFilter;
        // The user defaults of the status segment and the search options.
        QString statusFilterKey;
        QString searchSyntaxKey;
        QString searchCaseKey;
    };

    WABLocalSourceList(WABCalendarBrowser &browser, Kind kind);

    // Filters the list by the selected row; only a new predicate filters
    // it again (every refresh of the source list reports the selection).
    // The count line follows.
    void applySelectedSource();
    QString countLine() const;
    void updateCountLine();
    // The selected row's search text.
    QString lastSearch() const;
    // The typed text goes to the selected row (nothing without one).
    void search(const QString &text);
    // The segment's status predicate goes to every row; the segment is
    // kept in the user defaults.
    void applyStatusFilter(int segment);
    // The segment the status control shows (0 without one).
    int shownStatusSegment() const;

private:
    WABCalendarBrowser &m_browser;
    Kind m_kind;
    QString m_appliedFilter;
    bool m_filterApplied = false;
};
