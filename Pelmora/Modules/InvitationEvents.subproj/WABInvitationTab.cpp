#include "WABInvitationTab.h"

#include "WABInvitationRowDelegate.h"

#include "WBRKCalendarElement.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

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
#include <QVBoxLayout>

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
    connect(group, &QButtonGroup::idClicked, this, &WABInvitationTab::filterSegmentedControlActivated);
    bar->addStretch();
    m_actions = new QToolButton(this);
    m_actions->setText(QStringLiteral("\u2699"));
    m_actions->setToolTip(localized("Actions on Invitation"));
    m_actions->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_actions);
    QAction *open = menu->addAction(localized(m_kind.openTitle), this, &WABInvitationTab::showRelatedActivated);
    menu->addAction(localized("Delete"), this, &WABInvitationTab::deleteItemsForTableView);
    connect(menu, &QMenu::aboutToShow, this, [this, open] { open->setEnabled(selectedElement() != nullptr); });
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
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section == 1)
            m_model->setStampWidth(width);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_table);

    const int stored = platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.filterKey);
    m_filter = stored >= 0 && stored <= 2 ? stored : 0;
    m_segments.at(m_filter)->setChecked(true);

    // The row images say whether the user is among the attendees: they
    // follow changes of the "me" card, here or in another program.
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto meChanged = [this](const platform::Notification &) {
        QMetaObject::invokeMethod(m_model, &WABInvitationListModel::refreshUserIdentity, Qt::QueuedConnection);
    };
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    center.addObserver(this, kWCKDatabaseChangedExternallyNotification, book, meChanged);
    center.addObserver(this, kWCKDatabaseChangedNotification, book, meChanged);
}

WABInvitationTab::~WABInvitationTab()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QToolButton *WABInvitationTab::filterButton(int segment) const
{
    return m_segments.value(segment);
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
    m_model->setElements(sources.isEmpty() ? QList<WBRKCalendarElement *>() : m_kind.fetch(sources, m_filter));
}

void WABInvitationTab::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 2)
        return;
    m_filter = segment;
    m_segments.at(segment)->setChecked(true);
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
