#include "WABPendingInvitationsList.h"

#include "WABEventInvitationRows.h"
#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"

#include "WBRKCalendarElement.h"
#include "WTKButtonCellBase.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKImageTextInfoCell.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKColorAdditions.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kElementRole = Qt::UserRole + 50;

// The rows are information cells: the title with the invitation's
// headline under it while expanded, the button at the right end opening
// the invitation and the information button expanding or collapsing the
// row. Row heights follow the expanded set.
class PendingDelegate : public WTKImageTextCellDelegate
{
public:
    PendingDelegate(WABPendingInvitationsList *view, QObject *parent)
        : WTKImageTextCellDelegate(std::make_unique<WTKImageTextInfoCell>(), parent),
          m_view(view)
    {
        auto &info = static_cast<WTKImageTextInfoCell &>(cell());
        info.setFont(WTKButtonCellBase::systemFont(11));
        info.setShowActionCell(true);
        info.setRightActionButtonTarget(view);
        info.setRightActionButtonAction("showPendingNotificationActivatedFromCell");
        info.setInfoActionButtonTarget(view);
        info.setInfoActionButtonAction("expandRowHeightActivated");
        setWillDisplayCell([this](WTKImageTextCell &row, const QModelIndex &index) {
            auto &infoRow = static_cast<WTKImageTextInfoCell &>(row);
            infoRow.setSubPartTitle(index.data(WABInvitationRowDelegate::SecondLineRole).toString());
            infoRow.setShowActionInfoCell(true);
            infoRow.setExpanded(m_view->isExpanded(index.row()));
        });
    }
    // Each row is followed by a one-point gap in the list's background.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(option.rect.width(),
                     (m_view->isExpanded(index.row()) ? WABPendingInvitationsList::ExpandedRowHeight
                                                      : m_view->rowHeight())
                         + WABPendingInvitationsList::RowGap);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cellOption(option);
        cellOption.rect.setHeight(qMax(0, option.rect.height() - WABPendingInvitationsList::RowGap));
        WTKImageTextCellDelegate::paint(painter, cellOption, index);
    }

private:
    const WABPendingInvitationsList *m_view;
};

QString contactName(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    return person ? person->displayName() : QString();
}

} // namespace

WABPendingInvitationsList::WABPendingInvitationsList(Kind kind, QWidget *parent)
    : QWidget(parent),
      m_kind(std::move(kind)),
      m_model(new QStandardItemModel(this)),
      m_list(new QListView(this)),
      m_title(new QLabel(QCoreApplication::translate(m_kind.stringsContext, "Pending Notifications").toUpper(), this)),
      m_identity([] { return WABUserIdentity::fromMeCard(); })
{
    Q_ASSERT(m_kind.fetch && m_kind.open && m_kind.deleteRow);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    m_title->setFont(bold);
    m_title->setAutoFillBackground(true);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.76f, 0.8f, 0.847f));
    palette.setColor(QPalette::WindowText, WFKColorAdditions::groupTextColor());
    m_title->setPalette(palette);
    m_title->setContentsMargins(6, 2, 6, 2);

    m_list->setObjectName(QStringLiteral("pendingInvitations"));
    m_list->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Invitations"));
    m_list->setModel(m_model);
    m_cells = new PendingDelegate(this, m_list);
    m_list->setItemDelegate(m_cells);
    m_list->setUniformItemSizes(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSpacing(0);
    // The pale blue-grey of the module's list panes, as the source list beside it.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, WFKColorAdditions::mailLikeBackgroundColor());
    m_list->setPalette(listPalette);
    m_list->setAlternatingRowColors(false);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) { openRow(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
}

void WABPendingInvitationsList::setUserIdentity(std::function<WABUserIdentity()> identity)
{
    m_identity = std::move(identity);
    reload();
}

void WABPendingInvitationsList::reload()
{
    m_elements.clear();
    m_model->clear();
    m_expanded.clear();
    const WABUserIdentity me = currentUser();
    for (WBRKCalendarElement *element : m_kind.fetch()) {
        if (!element || element->isDeleted())
            continue;
        auto *item = new QStandardItem(m_kind.rows.secondLine(element));
        item->setData(m_kind.rows.headline(element, contactName), WABInvitationRowDelegate::SecondLineRole);
        item->setData(WABInvitationImages::image(m_kind.rows.imageName(element, me)), Qt::DecorationRole);
        item->setData(QVariant::fromValue<QObject *>(element), kElementRole);
        m_model->appendRow(item);
        m_elements << element;
    }
    for (QStandardItem *item : otherRows())
        m_model->appendRow(item);
    emit contentChanged(invitationCount());
}

int WABPendingInvitationsList::invitationCount() const
{
    return m_model->rowCount();
}

QList<WBRKCalendarElement *> WABPendingInvitationsList::elements() const
{
    QList<WBRKCalendarElement *> list;
    for (const QPointer<WBRKCalendarElement> &element : m_elements)
        if (element)
            list << element;
    return list;
}

WBRKCalendarElement *WABPendingInvitationsList::elementAt(int row) const
{
    return qobject_cast<WBRKCalendarElement *>(m_model->index(row, 0).data(kElementRole).value<QObject *>());
}

void WABPendingInvitationsList::toggleExpanded(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (!m_expanded.remove(row))
        m_expanded.insert(row);
    m_list->doItemsLayout();
}

int WABPendingInvitationsList::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.last().row();
}

int WABPendingInvitationsList::trackedRow() const
{
    const QPersistentModelIndex tracked = m_cells ? m_cells->lastTrackedIndex() : QPersistentModelIndex();
    return tracked.isValid() ? tracked.row() : -1;
}

void WABPendingInvitationsList::expandRowHeightActivated(QObject *sender)
{
    Q_UNUSED(sender)
    toggleExpanded(trackedRow());
}

void WABPendingInvitationsList::showPendingNotificationActivatedFromCell(QObject *sender)
{
    Q_UNUSED(sender)
    const int row = trackedRow();
    if (row >= 0)
        openRow(row);
}

void WABPendingInvitationsList::moveRight()
{
    const int row = selectedRow();
    if (row >= 0 && !m_expanded.contains(row))
        toggleExpanded(row);
}

void WABPendingInvitationsList::moveLeft()
{
    const int row = selectedRow();
    if (row >= 0 && m_expanded.contains(row))
        toggleExpanded(row);
}

void WABPendingInvitationsList::openRow(int row)
{
    if (WBRKCalendarElement *element = elementAt(row))
        m_kind.open(element);
    else
        openOtherRow(row);
}

void WABPendingInvitationsList::deleteSelectedRow()
{
    const int row = selectedRow();
    if (WBRKCalendarElement *element = elementAt(row)) {
        if (m_kind.deleteRow(element, currentUser()))
            reload();
        return;
    }
    if (row >= 0 && deleteOtherRow(row))
        reload();
}

void WABPendingInvitationsList::setShown(bool shown)
{
    m_shown = shown;
}

QString WABPendingInvitationsList::segmentImageName() const
{
    return WABEventInvitationRows::notificationSegmentImage(invitationCount(), m_shown);
}

bool WABPendingInvitationsList::eventFilter(QObject *watched, QEvent *event)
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
