#pragma once

#include "WABInvitationListModel.h"
#include "WTKTableView.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>

class WTKFilterSegmentedControl;
class WTKPopUpButton;
class WBRKCalendarElement;

// The table of an invitations tab: takes dropped calendar files only between
// rows (what it takes is the kind's decision), and never lets rows be dragged out.
class WABInvitationTableView : public WTKTableView
{
    Q_OBJECT
public:
    using WTKTableView::WTKTableView;
    // Whether a drop at y (viewport coordinates) falls between rows (or
    // below the last one) rather than onto a row.
    static bool isBetweenRows(int y, const QList<QRect> &rowRects);
    // Whether a drop is taken: between rows or not, with what it carries.
    std::function<bool(bool betweenRows, const QMimeData *)> acceptsDrop;
    std::function<void(const QMimeData *)> dropped;
    // A press on the action button at the right of a row's title: the row.
    std::function<void(int row)> rowButtonPressed;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions) override { } // rows never leave the list
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool accepts(const QMimeData *data, const QPoint &position) const;
};

// The invitations tab under a list of events or tasks: the invitations
// received for the selected records and the replies to them, filtered by
// "All", "Requests" or "Replies" (remembered under the kind's key); files
// dropped between rows go to the invitation receiver; Delete removes the
// selected row; the actions menu opens the record concerned or deletes, and
// so does the button at the right of a row's title. A change of the contact
// store's "me" card redraws the row images. What
// differs between events and tasks comes from the `Kind`.
class WABInvitationTab : public QWidget
{
    Q_OBJECT
public:
    struct Kind
    {
        WABInvitationListModel::Rows rows;
        const char *stringsContext = "EventInvitStrings";
        QString filterKey;            // the user default of the filter segment
        const char *openTitle = "";   // the actions menu's open command
        // The rows about the sources under the filter (0 all, 1 requests, 2 replies).
        std::function<QList<WBRKCalendarElement *>(const QList<WBRKCalendarElement *> &, int)> fetch;
        // Opens the record a row is about in its own window.
        std::function<void(WBRKCalendarElement *)> openRelated;
        // Deletes a row after the questions (the user as the rows know it);
        // false when nothing changed.
        std::function<bool(WBRKCalendarElement *, const WABUserIdentity &)> deleteRow;
        // A drop is taken (between rows) only of what this accepts.
        std::function<bool(const QMimeData *)> acceptsDrop;
        // What a taken drop hands to the receiver.
        std::function<QStringList(const QMimeData *)> droppedFiles;
        // The invitation receiver.
        std::function<void(const QStringList &)> receive;
        // The user default the table's sort is kept under between launches;
        // empty: the sort is not kept.
        QString sortKey;
        // The own card changed: a row is read again from its own iCalendar
        // text (its attendees matched against the contacts anew, alarms
        // left alone), its reply becomes due and its occurrences are made
        // again; its new-invitation mark stays.
        std::function<void(WBRKCalendarElement *)> readAgainForUser;
    };
    // The contact store reported a change: when it updated the own card,
    // the rows whose attendees do not name it yet are read again (the
    // kind's readAgainForUser) and the table redraws. The images follow in
    // every case.
    void contactsChanged(const QVariantMap &userInfo);

    // The table's sort: by the column's key ("summary" for the title column,
    // "dtstamp" for the date column), the first descriptor deciding first.
    // None lists the newest first.
    struct SortDescriptor
    {
        QString key;
        bool ascending = true;
        bool operator==(const SortDescriptor &) const = default;
    };
    static QString sortKeyOfColumn(int column);
    // Orders rows by the descriptors (stable); the newest first without any.
    static void sortElements(QList<WBRKCalendarElement *> &elements, const QList<SortDescriptor> &descriptors);
    // The stored form of a sort (a keyed archive of key and ascending
    // entries) and back; unknown keys and unreadable data read as no sort.
    static QByteArray archivedSortDescriptors(const QList<SortDescriptor> &descriptors);
    static QList<SortDescriptor> unarchivedSortDescriptors(const QByteArray &data);

    explicit WABInvitationTab(Kind kind, QWidget *parent = nullptr);
    ~WABInvitationTab() override;

    // The selected records; the list is fetched on the next turn of the
    // event loop, a later call replacing an earlier one. None empties the
    // list without a fetch.
    void setSources(const QList<WBRKCalendarElement *> &sources);
    // Fetches now (tests, and the delayed call).
    void fetchNow();
    bool isFetchScheduled() const { return m_fetchScheduled; }

    void filterSegmentedControlActivated(int segment);
    int selectedFilter() const { return m_filter; }
    void showRelatedActivated();
    void deleteItemsForTableView();

    WABInvitationListModel *listModel() const { return m_model; }
    WABInvitationTableView *tableView() const { return m_table; }
    WTKFilterSegmentedControl *filterSegmentedControl() const { return m_filterControl; }
    // The actions pull-down under the table ("Actions on Invitation").
    WTKPopUpButton *actionsButton() const { return m_actions; }

    // Where dropped files go; the kind's receiver by default.
    void setReceiver(std::function<void(const QStringList &)> receiver);

    QList<SortDescriptor> sortDescriptors() const { return m_sort; }
    // Sorts the rows shown again and marks the header.
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    // A click on a column's header: its key becomes the first descriptor,
    // in the other direction when it was first already.
    void sortByColumn(int column);
    // At quit: the sort is stored under the kind's key when there is one.
    void storeSortDescriptors() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    WBRKCalendarElement *selectedElement() const;

private:
    Kind m_kind;
    QList<QPointer<WBRKCalendarElement>> m_sources;
    WABInvitationListModel *m_model = nullptr;
    WABInvitationTableView *m_table = nullptr;
    WTKFilterSegmentedControl *m_filterControl = nullptr;
    WTKPopUpButton *m_actions = nullptr;
    int m_filter = 0;
    bool m_fetchScheduled = false;
    QList<SortDescriptor> m_sort;
    std::function<void(const QStringList &)> m_receiver;
};
