#pragma once

#include "WABInvitationListModel.h"
#include "WABUserIdentity.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QListView;
class QStandardItem;
class QStandardItemModel;
class WBRKCalendarElement;
class WTKImageTextCellDelegate;

// The pending invitations under the source list of events or tasks: the
// invitations the user has neither answered nor deleted, under the title
// "PENDING NOTIFICATIONS". A row shows the summary with its headline below
// it when expanded (the info button, or the right arrow; the left arrow
// collapses); every change of the content collapses all rows. Opening a
// row shows the invitation in its own window; Delete removes it after the
// questions of WABInvitationDeletion. What differs between events and tasks
// comes from the `Kind`; a subclass may add rows of its own after the
// invitations.
class WABPendingInvitationsList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ExpandedRowHeight = 45;
    static constexpr int RowGap = 1; // under each row

    struct Kind
    {
        WABInvitationListModel::Rows rows;
        const char *stringsContext = "EventsStrings"; // the title's table
        int rowHeight = 19; // of a row that is not expanded
        // The pending invitations, newest first.
        std::function<QList<WBRKCalendarElement *>()> fetch;
        std::function<void(WBRKCalendarElement *)> open;
        // Deletes after the questions; false when nothing changed.
        std::function<bool(WBRKCalendarElement *, const WABUserIdentity &)> deleteRow;
    };

    explicit WABPendingInvitationsList(Kind kind, QWidget *parent = nullptr);

    // Fetches the invitations again (after the store saved).
    void reload();
    int invitationCount() const;
    QList<WBRKCalendarElement *> elements() const;

    bool isExpanded(int row) const { return m_expanded.contains(row); }
    int rowHeight() const { return m_kind.rowHeight; }
    void toggleExpanded(int row);
    void moveRight();
    void moveLeft();
    void openRow(int row);
    // The actions of a row's buttons: the information button expands or
    // collapses the row, the button at the right end opens the invitation.
    Q_INVOKABLE void expandRowHeightActivated(QObject *sender);
    Q_INVOKABLE void showPendingNotificationActivatedFromCell(QObject *sender);
    void deleteSelectedRow();

    QListView *listView() const { return m_list; }
    QLabel *titleLabel() const { return m_title; }
    // Whether the invitations are shown (rather than the filters), for the segment image.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    QString segmentImageName() const;

    // The user; the "me" card by default.
    void setUserIdentity(std::function<WABUserIdentity()> identity);

Q_SIGNALS:
    void contentChanged(int invitationCount);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Rows of a subclass after the invitations, and what opening or
    // deleting one of them does (true when the row was its own).
    virtual QList<QStandardItem *> otherRows() { return {}; }
    virtual bool openOtherRow(int row) { Q_UNUSED(row) return false; }
    virtual bool deleteOtherRow(int row) { Q_UNUSED(row) return false; }
    QStandardItemModel *itemModel() const { return m_model; }
    WBRKCalendarElement *elementAt(int row) const;
    int selectedRow() const;
    WABUserIdentity currentUser() const { return m_identity ? m_identity() : WABUserIdentity{}; }

private:
    // The row whose button took the last press; -1 for none.
    int trackedRow() const;

    Kind m_kind;
    QStandardItemModel *m_model = nullptr;
    QListView *m_list = nullptr;
    WTKImageTextCellDelegate *m_cells = nullptr;
    QLabel *m_title = nullptr;
    QSet<int> m_expanded;
    QList<QPointer<WBRKCalendarElement>> m_elements;
    bool m_shown = false;
    std::function<WABUserIdentity()> m_identity;
};
