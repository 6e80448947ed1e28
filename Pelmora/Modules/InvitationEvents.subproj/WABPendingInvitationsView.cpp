#include "WABPendingInvitationsView.h"

#include "WABCalendarController.h"
#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABHeldInvitations.h"
#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"
#include "WABServices.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kEventRole = Qt::UserRole + 50;
constexpr int kHeldRole = Qt::UserRole + 51;

QString localized(const char *text)
{
    return QCoreApplication::translate("EventsStrings", text);
}

// Row heights follow the expanded set.
class PendingDelegate : public WABInvitationRowDelegate
{
public:
    PendingDelegate(const WABPendingInvitationsView *view, QObject *parent)
        : WABInvitationRowDelegate(parent),
          m_view(view)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(option.rect.width(), m_view->isExpanded(index.row()) ? WABPendingInvitationsView::ExpandedRowHeight
                                                                          : WABPendingInvitationsView::RowHeight);
    }

private:
    const WABPendingInvitationsView *m_view;
};

QString contactName(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    return person ? person->displayName() : QString();
}

} // namespace

WABPendingInvitationsView::WABPendingInvitationsView(WBRKEventManager *store, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_model(new QStandardItemModel(this)),
      m_list(new QListView(this)),
      m_title(new QLabel(localized("Pending Notifications").toUpper(), this)),
      m_identity([] { return WABUserIdentity::fromMeCard(); })
{
    m_held = WABCalendarController::sharedInstance()->heldInvitations();
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    m_title->setFont(bold);
    m_title->setAutoFillBackground(true);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.76f, 0.8f, 0.847f));
    palette.setColor(QPalette::WindowText, QColor(60, 66, 80));
    m_title->setPalette(palette);
    m_title->setContentsMargins(6, 2, 6, 2);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new PendingDelegate(this, m_list));
    m_list->setUniformItemSizes(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSpacing(0);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The info button: the image at the row's left toggles the row.
        const QRect image = WABInvitationRowDelegate::imageRect(m_list->visualRect(index));
        if (image.contains(m_list->viewport()->mapFromGlobal(QCursor::pos())))
            toggleExpanded(index.row());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    reload();
}

void WABPendingInvitationsView::setUserIdentity(std::function<WABUserIdentity()> identity)
{
    m_identity = std::move(identity);
    reload();
}

void WABPendingInvitationsView::setHeldInvitations(WABHeldInvitations *held)
{
    m_held = held;
    reload();
}

void WABPendingInvitationsView::reload()
{
    m_events.clear();
    m_model->clear();
    m_expanded.clear();
    const WABUserIdentity me = m_identity ? m_identity() : WABUserIdentity{};
    if (m_store) {
        platform::FetchRequest request(QStringLiteral("Event"), WABEventInvitationRows::pendingPredicate());
        request.affectedStores = {m_store->primaryStore()};
        QList<WBRKEvent *> found;
        for (platform::ManagedObject *object : m_store->managedObjectContext()->executeFetchRequest(request))
            if (auto *event = qobject_cast<WBRKEvent *>(object); event && !event->isDeleted())
                found << event;
        std::sort(found.begin(), found.end(), [](WBRKEvent *a, WBRKEvent *b) { return a->dtstamp() > b->dtstamp(); });
        for (WBRKEvent *event : found) {
            auto *item = new QStandardItem(WABEventInvitationRows::secondLine(event));
            item->setData(WABEventInvitationRows::headline(event, contactName), WABInvitationRowDelegate::SecondLineRole);
            item->setData(WABInvitationImages::image(WABEventInvitationRows::imageName(event, me)), Qt::DecorationRole);
            item->setData(QVariant::fromValue<QObject *>(event), kEventRole);
            m_model->appendRow(item);
            m_events << event;
        }
    }
    if (m_held) {
        for (const WABHeldInvitation &held : m_held->all()) {
            const QString summary = held.summary.isEmpty() ? localized("No Title") : held.summary;
            auto *item = new QStandardItem(summary);
            item->setData(localized("Held: sent by %1 instead of %2").arg(held.realSender, held.expectedSender),
                          WABInvitationRowDelegate::SecondLineRole);
            item->setData(WABInvitationImages::image(QStringLiteral("EventInvitationAlert")), Qt::DecorationRole);
            item->setData(held.identifier, kHeldRole);
            item->setToolTip(localized("Held: sent by %1 instead of %2").arg(held.realSender, held.expectedSender));
            m_model->appendRow(item);
        }
    }
    emit contentChanged(invitationCount());
}

int WABPendingInvitationsView::invitationCount() const
{
    return m_model->rowCount();
}

QList<WBRKEvent *> WABPendingInvitationsView::invitations() const
{
    QList<WBRKEvent *> list;
    for (const QPointer<WBRKEvent> &event : m_events)
        if (event)
            list << event;
    return list;
}

QStringList WABPendingInvitationsView::heldIdentifiers() const
{
    QStringList list;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (const QString id = heldAt(row); !id.isEmpty())
            list << id;
    return list;
}

WBRKEvent *WABPendingInvitationsView::eventAt(int row) const
{
    return qobject_cast<WBRKEvent *>(m_model->index(row, 0).data(kEventRole).value<QObject *>());
}

QString WABPendingInvitationsView::heldAt(int row) const
{
    return m_model->index(row, 0).data(kHeldRole).toString();
}

void WABPendingInvitationsView::toggleExpanded(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!m_expanded.remove(row))
        m_expanded.insert(row);
    m_list->doItemsLayout();
}

int WABPendingInvitationsView::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.last().row();
}

void WABPendingInvitationsView::moveRight()
{
    const int row = selectedRow();
    if (row >= 0 && !m_expanded.contains(row))
        toggleExpanded(row);
}

void WABPendingInvitationsView::moveLeft()
{
    const int row = selectedRow();
    if (row >= 0 && m_expanded.contains(row))
        toggleExpanded(row);
}

void WABPendingInvitationsView::openRow(int row)
{
    if (WBRKEvent *event = eventAt(row)) {
        WABServices::send(QStringLiteral("WABEventLocalWindowController"), "openInSeparateWindowWithEvent",
                          Q_ARG(QObject *, event));
        return;
    }
    const QString held = heldAt(row);
    if (held.isEmpty())
        return;
    platform::AlertRequest request;
    request.messageText = localized("Apply this invitation?");
    request.informativeText = m_model->index(row, 0).data(WABInvitationRowDelegate::SecondLineRole).toString();
    request.buttons = {localized("Apply"), localized("Discard"), localized("Cancel")};
    const int choice = platform::Alert::run(request, this).button;
    if (choice == 0)
        WABCalendarController::sharedInstance()->acceptHeldInvitation(held);
    else if (choice == 1)
        WABCalendarController::sharedInstance()->discardHeldInvitation(held);
    else
        return;
    reload();
}

void WABPendingInvitationsView::deleteSelectedRow()
{
    const int row = selectedRow();
    if (WBRKEvent *event = eventAt(row)) {
        const WABUserIdentity me = m_identity ? m_identity() : WABUserIdentity{};
        if (WABEventInvitationDeletion::deleteRow(event, m_store, me, WABEventInvitationDeletion::Form::PendingList)
            != WABEventInvitationDeletion::Outcome::Cancelled)
            reload();
        return;
    }
    if (const QString held = heldAt(row); !held.isEmpty()) {
        WABCalendarController::sharedInstance()->discardHeldInvitation(held);
        reload();
    }
}

void WABPendingInvitationsView::setShown(bool shown)
{
    m_shown = shown;
}

QString WABPendingInvitationsView::segmentImageName() const
{
    return WABEventInvitationRows::notificationSegmentImage(invitationCount(), m_shown);
}

bool WABPendingInvitationsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Right:
            moveRight();
            return true;
        case Qt::Key_Left:
            moveLeft();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            deleteSelectedRow();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
