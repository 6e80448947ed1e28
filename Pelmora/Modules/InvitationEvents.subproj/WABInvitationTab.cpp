#include "WABInvitationTab.h"

#include "WABInvitationRowDelegate.h"

#include "WABFilterSegments.h"
#include "WABHBox.h"
#include "WABListCellPainter.h"
#include "WABMetalBorderFilterView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"

#include "WBRKCalendarElement.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WBRKAttendee.h"

#include "platform/addressbook/ABGlobals.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The title's first line, where the row's action button sits.
QRect firstLineOf(const QRect &row)
{
    return QRect(row.left(), row.top(), row.width(), qMin(row.height(), 19));
}

} // namespace

bool WABInvitationTableView::isBetweenRows(int y, const QList<QRect> &rowRects)
{
    // Within a few points of a row's edge, or below the last row, counts as between.
    constexpr int margin = 4;
    for (const QRect &row : rowRects)
        if (y >= row.top() + margin && y <= row.bottom() - margin)
            return false;
    return true;
}

bool WABInvitationTableView::accepts(const QMimeData *data, const QPoint &position) const
{
    if (!data || !acceptsDrop)
        return false;
    QList<QRect> rows;
    for (int r = 0; model() && r < model()->rowCount(); ++r)
        rows << visualRect(model()->index(r, 0)).adjusted(0, 0, viewport()->width(), 0);
    return acceptsDrop(isBetweenRows(position.y(), rows), data);
}

void WABInvitationTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const QModelIndex title = index.isValid() ? model()->index(index.row(), 0) : QModelIndex();
    if (event->button() == Qt::LeftButton && title.isValid() && rowButtonPressed
        && WABInvitationRowDelegate::showsActionButton(title)
        && WABListCellPainter::actionButtonRect(firstLineOf(visualRect(title))).contains(event->position().toPoint())) {
        rowButtonPressed(index.row());
        event->accept();
        return;
    }
    WTKTableView::mousePressEvent(event);
}

void WABInvitationTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABInvitationTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (accepts(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WABInvitationTableView::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData(), event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (dropped)
        dropped(event->mimeData());
}

WABInvitationTab::WABInvitationTab(Kind kind, QWidget *parent)
    : QWidget(parent),
      m_kind(std::move(kind)),
      m_model(new WABInvitationListModel(m_kind.rows, WABInvitationListModel::Form::InvitationsTab, this)),
      m_table(new WABInvitationTableView(this))
{
    Q_ASSERT(m_kind.fetch && m_kind.openRelated && m_kind.deleteRow && m_kind.acceptsDrop && m_kind.droppedFiles);
    const auto localized = [this](const char *text) { return QCoreApplication::translate(m_kind.stringsContext, text); };
    // The filter on the bar over the table.
    auto *bar = new WABMetalBorderFilterView(this);
    bar->setFixedHeight(20);
    m_filterControl = new WTKFilterSegmentedControl(bar);
    m_filterControl->setObjectName(QStringLiteral("invitationsFilter"));
    const qreal width = WABFilterSegments::fill(
        m_filterControl, {{"All", "ALL_WIDTH", 40}, {"Requests", "REQUESTS_WIDTH", 70}, {"Replies", "REPLIES_WIDTH", 60}},
        localized);
    m_filterControl->setGeometry(5, 1, int(width) + 8, WTKFilterSegmentedControl::defaultHeight());
    connect(m_filterControl, &WTKSegmentedControlBase::activated, this,
            [this](qint64 segment) { filterSegmentedControlActivated(int(segment)); });

    // The actions pull-down on the bar under the table.
    auto *buttons = new WABHBox(this);
    buttons->setFixedHeight(22);
    buttons->setDrawBackground(true);
    m_actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actions->setParent(buttons);
    m_actions->setToolTip(localized("Actions on Invitation"));
    QMenu *menu = m_actions->menu();
    QAction *open = menu->addAction(localized(m_kind.openTitle), this, &WABInvitationTab::showRelatedActivated);
    menu->addAction(localized("Delete"), this, &WABInvitationTab::deleteItemsForTableView);
    connect(menu, &QMenu::aboutToShow, this, [this, open] { open->setEnabled(selectedElement() != nullptr); });
    new QLabel(buttons);
    buttons->layoutViews();

    m_table->setModel(m_model);
    auto *titles = new WABInvitationRowDelegate(m_table);
    titles->setActionButtons(true);
    m_table->setItemDelegateForColumn(0, titles);
    auto *dates = new WABInvitationRowDelegate(m_table);
    dates->setDateColumn(true);
    m_table->setItemDelegateForColumn(1, dates);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(36);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(1, 120);
    // The toolkit's lines between the columns, top-line header cells that
    // keep the columns' titles, and the plain corner above the scroller.
    m_table->setShowGrid(false);
    m_table->setVerticalSeparatorEnabled(true);
    if (WTKTableHeaderView *header = m_table->tableHeaderView())
        header->setHeaderStyle(WTKTableHeaderStyleTopLine);
    m_table->activateNMCorner();
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->installEventFilter(this);
    m_table->acceptsDrop = [this](bool betweenRows, const QMimeData *data) {
        return betweenRows && m_kind.acceptsDrop(data);
    };
    m_table->dropped = [this](const QMimeData *data) {
        const QStringList files = m_kind.droppedFiles(data);
        if (files.isEmpty())
            return;
        if (m_receiver)
            m_receiver(files);
        else if (m_kind.receive)
            m_kind.receive(files);
    };
    connect(m_table, &QTableView::doubleClicked, this, &WABInvitationTab::showRelatedActivated);
    m_table->rowButtonPressed = [this](int row) {
        if (WBRKCalendarElement *element = m_model->elementAt(row))
            m_kind.openRelated(element);
    };
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section == 1)
            m_model->setStampWidth(width);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_table);
    layout->addWidget(buttons);

    // A click on a header sorts by that column; the sort may be kept.
    m_table->horizontalHeader()->setSectionsClickable(true);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &WABInvitationTab::sortByColumn);
    if (!m_kind.sortKey.isEmpty())
        setSortDescriptors(unarchivedSortDescriptors(
            platform::UserDefaults::standardUserDefaults().dataForKey(m_kind.sortKey)));

    const int stored = platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.filterKey);
    m_filter = stored >= 0 && stored <= 2 ? stored : 0;
    m_filterControl->setSelectedSegment(m_filter);

    // The row images say whether the user is among the attendees: they
    // follow changes of the "me" card, here or in another program.
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto meChanged = [this](const platform::Notification &notification) {
        const QVariantMap userInfo = notification.userInfo;
        QMetaObject::invokeMethod(this, [this, userInfo] { contactsChanged(userInfo); }, Qt::QueuedConnection);
    };
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    center.addObserver(this, kWCKDatabaseChangedExternallyNotification, book, meChanged);
    center.addObserver(this, kWCKDatabaseChangedNotification, book, meChanged);
}

void WABInvitationTab::contactsChanged(const QVariantMap &userInfo)
{
    m_model->refreshUserIdentity();
    const QString me = m_model->currentUser().uniqueId;
    if (me.isEmpty() || !m_kind.readAgainForUser)
        return;
    bool updated = userInfo.value(platform::kABUpdatedRecords).toStringList().contains(me);
    for (const QVariant &record : userInfo.value(kWCKUpdatedRecords).toList())
        if (const WCKRecordPtr changed = WCKRecordFromVariant(record); changed && changed->uniqueId() == me)
            updated = true;
    if (!updated)
        return;
    for (WBRKCalendarElement *element : m_model->elements()) {
        const QList<WBRKAttendee *> attendees = element->attendees();
        if (std::none_of(attendees.begin(), attendees.end(),
                         [&me](const WBRKAttendee *attendee) { return attendee->uniqueId() == me; }))
            m_kind.readAgainForUser(element);
    }
    m_model->refreshUserIdentity();
    m_table->viewport()->update();
}

WABInvitationTab::~WABInvitationTab()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WABInvitationTab::setReceiver(std::function<void(const QStringList &)> receiver)
{
    m_receiver = std::move(receiver);
}

void WABInvitationTab::setSources(const QList<WBRKCalendarElement *> &sources)
{
    m_sources.clear();
    for (WBRKCalendarElement *source : sources)
        m_sources << source;
    if (sources.isEmpty()) {
        m_fetchScheduled = false;
        m_model->setElements({});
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

void WABInvitationTab::fetchNow()
{
    m_fetchScheduled = false;
    QList<WBRKCalendarElement *> sources;
    for (const QPointer<WBRKCalendarElement> &source : std::as_const(m_sources))
        if (source && !source->isDeleted())
            sources << source;
    QList<WBRKCalendarElement *> rows = sources.isEmpty() ? QList<WBRKCalendarElement *>() : m_kind.fetch(sources, m_filter);
    sortElements(rows, m_sort);
    m_model->setElements(rows);
}

QString WABInvitationTab::sortKeyOfColumn(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("summary");
    case 1:
        return QStringLiteral("dtstamp");
    default:
        return {};
    }
}

void WABInvitationTab::sortElements(QList<WBRKCalendarElement *> &elements, const QList<SortDescriptor> &descriptors)
{
    const auto compare = [](const SortDescriptor &descriptor, const WBRKCalendarElement *a,
                            const WBRKCalendarElement *b) -> int {
        int order = 0;
        if (descriptor.key == QLatin1String("summary")) {
            order = QString::localeAwareCompare(a->summary().toCaseFolded(), b->summary().toCaseFolded());
        } else if (descriptor.key == QLatin1String("dtstamp")) {
            const QDateTime x = a->dtstamp();
            const QDateTime y = b->dtstamp();
            // A row without a date comes first in the ascending order.
            order = x == y ? 0 : !x.isValid() ? -1 : !y.isValid() ? 1 : x < y ? -1 : 1;
        }
        return descriptor.ascending ? order : -order;
    };
    if (descriptors.isEmpty()) {
        std::stable_sort(elements.begin(), elements.end(),
                         [](WBRKCalendarElement *a, WBRKCalendarElement *b) { return a->dtstamp() > b->dtstamp(); });
        return;
    }
    std::stable_sort(elements.begin(), elements.end(), [&](WBRKCalendarElement *a, WBRKCalendarElement *b) {
        for (const SortDescriptor &descriptor : descriptors)
            if (const int order = compare(descriptor, a, b); order != 0)
                return order < 0;
        return false;
    });
}

QByteArray WABInvitationTab::archivedSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    QVariantList entries;
    for (const SortDescriptor &descriptor : descriptors)
        entries << QVariantMap{{QStringLiteral("key"), descriptor.key},
                               {QStringLiteral("ascending"), descriptor.ascending}};
    return platform::KeyedArchiver::archivedDataWithRootObject(QVariant(entries));
}

QList<WABInvitationTab::SortDescriptor> WABInvitationTab::unarchivedSortDescriptors(const QByteArray &data)
{
    QList<SortDescriptor> descriptors;
    if (data.isEmpty())
        return descriptors;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {});
    if (root.typeId() != QMetaType::QVariantList)
        return descriptors;
    for (const QVariant &entry : root.toList()) {
        const QVariantMap map = entry.toMap();
        const QString key = map.value(QStringLiteral("key")).toString();
        // Only the table's own keys: a stored value never names anything else.
        if (key != sortKeyOfColumn(0) && key != sortKeyOfColumn(1))
            return {};
        if (std::any_of(descriptors.begin(), descriptors.end(),
                        [&key](const SortDescriptor &known) { return known.key == key; }))
            continue;
        descriptors << SortDescriptor{key, map.value(QStringLiteral("ascending"), true).toBool()};
    }
    return descriptors;
}

void WABInvitationTab::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    m_sort = descriptors;
    QHeaderView *header = m_table->horizontalHeader();
    if (m_sort.isEmpty()) {
        header->setSortIndicatorShown(false);
    } else {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(m_sort.first().key == sortKeyOfColumn(0) ? 0 : 1,
                                 m_sort.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    QList<WBRKCalendarElement *> rows = m_model->elements();
    sortElements(rows, m_sort);
    m_model->setElements(rows);
}

void WABInvitationTab::sortByColumn(int column)
{
    const QString key = sortKeyOfColumn(column);
    if (key.isEmpty())
        return;
    QList<SortDescriptor> descriptors = m_sort;
    bool ascending = true;
    if (!descriptors.isEmpty() && descriptors.first().key == key)
        ascending = !descriptors.first().ascending;
    descriptors.removeIf([&key](const SortDescriptor &descriptor) { return descriptor.key == key; });
    descriptors.prepend(SortDescriptor{key, ascending});
    setSortDescriptors(descriptors);
    // The next start sorts as chosen.
    storeSortDescriptors();
}

void WABInvitationTab::storeSortDescriptors() const
{
    if (m_kind.sortKey.isEmpty() || m_sort.isEmpty())
        return;
    platform::UserDefaults::standardUserDefaults().setObject(archivedSortDescriptors(m_sort), m_kind.sortKey);
}

void WABInvitationTab::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 2)
        return;
    m_filter = segment;
    m_filterControl->setSelectedSegment(segment);
    platform::UserDefaults::standardUserDefaults().setInteger(segment, m_kind.filterKey);
    fetchNow();
}

WBRKCalendarElement *WABInvitationTab::selectedElement() const
{
    const QModelIndexList rows = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? nullptr : m_model->elementAt(rows.last().row());
}

void WABInvitationTab::showRelatedActivated()
{
    if (WBRKCalendarElement *element = selectedElement())
        m_kind.openRelated(element);
}

void WABInvitationTab::deleteItemsForTableView()
{
    WBRKCalendarElement *element = selectedElement();
    if (element && m_kind.deleteRow(element, m_model->currentUser()))
        fetchNow();
}

bool WABInvitationTab::eventFilter(QObject *watched, QEvent *event)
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

void WABInvitationTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_model->setStampWidth(m_table->horizontalHeader()->sectionSize(1));
}
