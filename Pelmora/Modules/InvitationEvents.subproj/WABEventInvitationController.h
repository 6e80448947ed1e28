#pragma once

#include "WABEventInvitationListModel.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>

class QToolButton;
class WBRKEvent;
class WBRKEventManager;

// The invitations table: takes dropped ".ics" and ".vcs" files only between
// rows, and never events dragged inside the program.
class WABEventInvitationTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Whether a drop at y (viewport coordinates) falls between rows (or
    // below the last one) rather than onto a row.
    static bool isBetweenRows(int y, const QList<QRect> &rowRects);
    std::function<void(const QStringList &)> filesDropped;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions) override { } // rows never leave the list

private:
    bool accepts(const QMimeData *data, const QPoint &position) const;
};

// The invitations tab of the events pane: the invitations received for
// the selected events and the replies to them, filtered by "All",
// "Requests" or "Replies" (remembered under "3_EventInvitsFilter"); files
// dropped between rows go to the invitation receiver; Delete removes the
// selected row (see WABEventInvitationDeletion); the actions menu opens the
// event concerned or deletes.
class WABEventInvitationController : public QWidget
{
    Q_OBJECT
public:
    explicit WABEventInvitationController(WBRKEventManager *store, QWidget *parent = nullptr);

    QWidget *invitEventView() { return this; }
    // The selected events of the pane; the list is fetched on the next turn
    // of the event loop, a later call replacing an earlier one.
    void setSourcesArray(const QList<WBRKEvent *> &events);
    // Fetches now (tests, and the delayed call).
    void fetchNow();

    void filterSegmentedControlActivated(int segment);
    int selectedFilter() const { return m_filter; }
    void showRelatedEventActivated();
    void deleteItemsForTableView();

    WABEventInvitationListModel *model() const { return m_model; }
    WABEventInvitationTableView *tableView() const { return m_table; }
    QToolButton *filterButton(int segment) const;

    // Where dropped files go; the invitation receiver by default.
    void setReceiver(std::function<void(const QStringList &)> receiver);

    static const QString kFilterDefault; // "3_EventInvitsFilter"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WBRKEvent *selectedEvent() const;

    QPointer<WBRKEventManager> m_store;
    QList<QPointer<WBRKEvent>> m_sources;
    WABEventInvitationListModel *m_model = nullptr;
    WABEventInvitationTableView *m_table = nullptr;
    QList<QToolButton *> m_segments;
    QToolButton *m_actions = nullptr;
    int m_filter = 0;
    bool m_fetchScheduled = false;
    std::function<void(const QStringList &)> m_receiver;
};
