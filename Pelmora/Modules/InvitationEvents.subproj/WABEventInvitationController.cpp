#include "WABEventInvitationController.h"

#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABInvitationRowDelegate.h"
#include "WABServices.h"
#include "WABUserIdentity.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

const QString WABEventInvitationController::kFilterDefault = QStringLiteral("3_EventInvitsFilter");

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("EventInvitStrings", text);
}

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool carriesEvents(const QMimeData *data)
{
    return data->hasFormat(QStringLiteral("application/x-pelmora-WABUIDEvent"))
        || data->hasFormat(QStringLiteral("application/x-pelmora-WABRDVUIDEvent"))
        || data->hasFormat(QStringLiteral("WABUIDEvent")) || data->hasFormat(QStringLiteral("WABRDVUIDEvent"));
}

} // namespace

bool WABEventInvitationTableView::isBetweenRows(int y, const QList<QRect> &rowRects)
{
    // Within a few points of a row's edge, or below the last row, counts as between.
    constexpr int margin = 4;
    for (const QRect &row : rowRects)
        if (y >= row.top() + margin && y <= row.bottom() - margin)
            return false;
    return true;
}

bool WABEventInvitationTableView::accepts(const QMimeData *data, const QPoint &position) const
{
    if (!data)
        return false;
    QList<QRect> rows;
    for (int r = 0; model() && r < model()->rowCount(); ++r)
        rows << visualRect(model()->index(r, 0)).adjusted(0, 0, viewport()->width(), 0);
    return WABEventInvitationRows::acceptsDrop(isBetweenRows(position.y(), rows), carriesEvents(data), localFiles(data));
}

void WABEventInvitationTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABEventInvitationTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (accepts(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WABEventInvitationTableView::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData(), event->position().toPoint())) {
        event->ignore();
        return;
    }
    const QStringList files = WABEventInvitationRows::calendarFiles(localFiles(event->mimeData()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (filesDropped)
        filesDropped(files);
}

WABEventInvitationController::WABEventInvitationController(WBRKEventManager *store, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_model(new WABEventInvitationListModel(WABEventInvitationListModel::Form::InvitationsTab, this)),
      m_table(new WABEventInvitationTableView(this))
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(5, 1, 5, 1);
    bar->setSpacing(0);
    auto *group = new QButtonGroup(this);
    const QStringList titles{localized("All"), localized("Requests"), localized("Replies")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(titles.at(i));
        button->setCheckable(true);
        button->setAutoRaise(false);
        group->addButton(button, i);
        bar->addWidget(button);
        m_segments << button;
    }
    connect(group, &QButtonGroup::idClicked, this, &WABEventInvitationController::filterSegmentedControlActivated);
    bar->addStretch();
    m_actions = new QToolButton(this);
    m_actions->setText(QStringLiteral("\u2699"));
    m_actions->setToolTip(localized("Actions on Invitation"));
    m_actions->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_actions);
    QAction *open = menu->addAction(localized("Open Related Event"), this, &WABEventInvitationController::showRelatedEventActivated);
    menu->addAction(localized("Delete"), this, &WABEventInvitationController::deleteItemsForTableView);
    connect(menu, &QMenu::aboutToShow, this, [this, open] { open->setEnabled(selectedEvent() != nullptr); });
    m_actions->setMenu(menu);
    bar->addWidget(m_actions);

    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(0, new WABInvitationRowDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(36);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(1, 120);
    m_table->setShowGrid(true);
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->installEventFilter(this);
    m_table->filesDropped = [this](const QStringList &files) {
        if (m_receiver)
            m_receiver(files);
        else
            WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                              Q_ARG(QStringList, files));
    };
    connect(m_table, &QTableView::doubleClicked, this, &WABEventInvitationController::showRelatedEventActivated);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int width) {
                if (section == 1)
                    m_model->setStampWidth(width);
            });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_table);

    const int stored = platform::UserDefaults::standardUserDefaults().integerForKey(kFilterDefault);
    m_filter = stored >= 0 && stored <= 2 ? stored : 0;
    m_segments.at(m_filter)->setChecked(true);
}

QToolButton *WABEventInvitationController::filterButton(int segment) const
{
    return m_segments.value(segment);
}

void WABEventInvitationController::setReceiver(std::function<void(const QStringList &)> receiver)
{
    m_receiver = std::move(receiver);
}

void WABEventInvitationController::setSourcesArray(const QList<WBRKEvent *> &events)
{
    m_sources.clear();
    for (WBRKEvent *event : events)
        m_sources << event;
    if (events.isEmpty()) {
        m_model->setEvents({});
        return;
    }
    if (m_fetchScheduled)
        return;
    m_fetchScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_fetchScheduled)
            fetchNow();
    });
}

void WABEventInvitationController::fetchNow()
{
    m_fetchScheduled = false;
    QList<WBRKEvent *> sources;
    for (const QPointer<WBRKEvent> &event : std::as_const(m_sources))
        if (event)
            sources << event;
    if (!m_store || sources.isEmpty()) {
        m_model->setEvents({});
        return;
    }
    QList<platform::Predicate> parts{WABEventInvitationRows::listingPredicate(sources)};
    const platform::Predicate filter = WABEventInvitationRows::filterPredicate(m_filter);
    if (filter.isValid())
        parts << filter;
    platform::FetchRequest request(QStringLiteral("Event"), platform::Predicate::andPredicateWithSubpredicates(parts));
    request.affectedStores = {m_store->primaryStore()};
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> found = m_store->managedObjectContext()->executeFetchRequest(request, &error);
    QList<WBRKEvent *> rows;
    for (platform::ManagedObject *object : found)
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            rows << event;
    std::sort(rows.begin(), rows.end(), [](WBRKEvent *a, WBRKEvent *b) { return a->dtstamp() > b->dtstamp(); });
    m_model->setEvents(rows);
}

void WABEventInvitationController::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 2)
        return;
    m_filter = segment;
    m_segments.at(segment)->setChecked(true);
    platform::UserDefaults::standardUserDefaults().setInteger(segment, kFilterDefault);
    fetchNow();
}

WBRKEvent *WABEventInvitationController::selectedEvent() const
{
    const QModelIndexList rows = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? nullptr : m_model->eventAt(rows.last().row());
}

void WABEventInvitationController::showRelatedEventActivated()
{
    WBRKEvent *event = selectedEvent();
    if (!event || !m_store)
        return;
    if (event->isReply()) {
        const platform::ManagedObject *reply = event->replyevent();
        event = reply ? m_store->findSourceEventWithUniqueId(reply->valueForKey(QStringLiteral("refUniqueId")).toString())
                      : nullptr;
        if (!event)
            return;
    }
    WABServices::send(QStringLiteral("WABEventLocalWindowController"), "openInSeparateWindowWithEvent",
                      Q_ARG(QObject *, event));
}

void WABEventInvitationController::deleteItemsForTableView()
{
    WBRKEvent *event = selectedEvent();
    if (!event || !m_store)
        return;
    if (WABEventInvitationDeletion::deleteRow(event, m_store, WABUserIdentity::fromMeCard(),
                                              WABEventInvitationDeletion::Form::InvitationsTab)
        != WABEventInvitationDeletion::Outcome::Cancelled)
        fetchNow();
}

bool WABEventInvitationController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            deleteItemsForTableView();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WABEventInvitationController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_model->setStampWidth(m_table->horizontalHeader()->sectionSize(1));
}
