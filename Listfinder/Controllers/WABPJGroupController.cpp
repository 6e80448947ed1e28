#include "WABPJGroupController.h"

#include "PJHistoryManagedObject.h"
#include "WABPJArtwork.h"
#include "WABPJController.h"
#include "WABPJHistoryModel.h"
#include "WABPJHistoryRows.h"
#include "WABPJMenuRules.h"
#include "WABPJResultArea.h"
#include "WABPJServices.h"
#include "WABPJStrings.h"

#include "WABGroupView.h"
#include "WABHBox.h"
#include "WABMetalButton.h"
#include "WFKColorAdditions.h"
#include "WTKBorderView.h"
#include "WTKButtonCellBase.h"
#include "WTKFontAdditions.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKLargeImageTextCell.h"
#include "WTKMetalTextField.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The rows are the toolkit's large image-text cells over the pattern
// background: a bold title, a small line below it, the results figure at the
// right, and the close button as the cell's right action button; the
// separator is drawn as a line.
class HistoryDelegate : public WTKImageTextCellDelegate
{
public:
    HistoryDelegate(WABPJGroupController *owner, WABPJHistoryListModel *model)
        : WTKImageTextCellDelegate(std::make_unique<WTKLargeImageTextCell>(), owner)
        , m_model(model)
    {
        auto &shared = static_cast<WTKLargeImageTextCell &>(cell());
        const QFont title = WTKButtonCellBase::systemFont(11, true);
        shared.setFont(title);
        shared.setBoldFont(title);
        shared.setSubPartFont(WTKButtonCellBase::systemFont(9));
        shared.setSecondPartFont(WTKFontAdditions::fontWithName(u"Helvetica-Bold"_s, 10));
        shared.setDrawPatternBackground(true);
        shared.setRightActionButtonNormalImage(WABPJArtwork::namedImage(u"Close_Search"_s));
        shared.setRightActionButtonSelectedImage(WABPJArtwork::namedImage(u"Close_SearchSelected"_s));
        shared.setRightActionButtonDownImage(WABPJArtwork::namedImage(u"Close_SearchDown"_s));
        shared.setRightActionButtonDownSelectedImage(WABPJArtwork::namedImage(u"Close_SearchSelectedDown"_s));
        shared.setRightActionButtonTarget(owner);
        shared.setRightActionButtonAction("deleteTrackedRowActivated");
        setWillDisplayCell([this](WTKImageTextCell &plain, const QModelIndex &index) {
            auto &row = static_cast<WTKLargeImageTextCell &>(plain);
            PJHistoryManagedObject *entry = m_model->entryAt(index.row());
            const WABPJHistoryRows::Row shown = WABPJHistoryRows::rowFor(index.row(), entry);
            if (entry && index.row() >= 2 && entry->numberresults() >= 1
                && platform::UserDefaults::standardUserDefaults().boolForKey(u"3.6_PJDebugEnabled"_s))
                platform::log(u"[PJ Group] number results %1 VS contacts %2"_s.arg(entry->numberresults())
                                  .arg(entry->contacts().size()));
            row.setNeedsLine(shown.line);
            if (index.row() == 0)
                row.setImage(WABPJArtwork::namedImage(u"smallFind"_s));
            else if (entry && entry->searchtype() >= 0)
                row.setImage(WABPJArtwork::historyIcon(entry->searchtype(), entry->country()));
            row.setMainPartTitle(shown.title);
            row.setSubPartTitle(index.row() == 0 ? QString() : shown.subtitle);
            row.setSecondPartTitle(shown.figure.isEmpty() ? QString() : shown.figure);
            row.setShowActionCell(shown.closeButton);
        });
    }

    // Rows lie one point apart: the list's background shows between them.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return QSize(100, WABPJHistoryRows::rowHeight(index.row()) + kRowSpacing);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cellOption(option);
        cellOption.rect.setHeight(option.rect.height() - kRowSpacing);
        WTKImageTextCellDelegate::paint(painter, cellOption, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        QStyleOptionViewItem cellOption(option);
        cellOption.rect.setHeight(option.rect.height() - kRowSpacing);
        return WTKImageTextCellDelegate::editorEvent(event, model, cellOption, index);
    }

private:
    static constexpr int kRowSpacing = 1;
    WABPJHistoryListModel *m_model;
};

} // namespace

WABPJHistoryListModel::WABPJHistoryListModel(WABPJController *controller, QObject *parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{
    reload();
}

void WABPJHistoryListModel::reload()
{
    beginResetModel();
    m_entries.clear();
    for (PJHistoryManagedObject *entry : m_controller->historyModel()->arrangedEntries())
        m_entries.append(entry);
    endResetModel();
}

int WABPJHistoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

PJHistoryManagedObject *WABPJHistoryListModel::entryAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).data() : nullptr;
}

int WABPJHistoryListModel::rowOf(const PJHistoryManagedObject *entry) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i) == entry)
            return i;
    }
    return -1;
}

QVariant WABPJHistoryListModel::data(const QModelIndex &index, int role) const
{
    PJHistoryManagedObject *entry = entryAt(index.row());
    if (role == Qt::DisplayRole)
        return WABPJHistoryRows::rowFor(index.row(), entry).title;
    if (role == EntryRole)
        return QVariant::fromValue<QObject *>(entry);
    return {};
}

Qt::ItemFlags WABPJHistoryListModel::flags(const QModelIndex &index) const
{
    // The separator cannot be selected.
    if (index.row() == 1)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

WABPJGroupController::WABPJGroupController(WABPJController *controller)
    : m_controller(controller)
    , m_model(new WABPJHistoryListModel(controller, this))
{
}

WABPJGroupController::~WABPJGroupController() { delete m_groupView; }

QListView *WABPJGroupController::groupTableView()
{
    groupView();
    return m_list;
}

QWidget *WABPJGroupController::groupView()
{
    if (m_groupView)
        return m_groupView;
    auto *view = new QWidget;
    view->resize(100, 100);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_list = new QListView;
    m_list->setModel(m_model);
    m_cells = new HistoryDelegate(this, m_model);
    m_list->setItemDelegate(m_cells);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(false);
    m_list->setSpacing(0);
    m_list->setFrameShape(QFrame::NoFrame);
    // The mail-like background, kept while the window is inactive.
    QPalette listPalette = m_list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        listPalette.setColor(group, QPalette::Base, WFKColorAdditions::mailLikeBackgroundColor());
    m_list->setPalette(listPalette);
    // The list under its upper-cased title.
    auto *frame = new WABGroupView(yp("Contacts Searchs").toUpper(), m_list, view);
    frame->setBackgroundColor(QColor::fromRgbF(0.76f, 0.8f, 0.847f, 1.0f));
    frame->setBorderMode(WTKBorderFillMode);
    QFont titleFont = frame->titleTextField() ? frame->titleTextField()->font() : view->font();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    frame->setTitleFont(titleFont);
    frame->setTextColor(WFKColorAdditions::groupTextColor());
    layout->addWidget(frame, 1);

    // The bar below: the refresh and remove buttons, raised by 2 points, and
    // a small view that takes the bar's stretch.
    auto *bar = new WABHBox(view);
    bar->setFixedHeight(22);
    bar->setDrawBackground(true);
    m_refreshButton = WABMetalButton::refreshMetalButton().release();
    m_refreshButton->setToolTip(yp("Reload Search"));
    m_refreshButton->setEnabled(false);
    bar->addRaisedView(m_refreshButton);
    m_removeButton = WABMetalButton::removeMetalButton().release();
    m_removeButton->setToolTip(yp("Remove Search"));
    m_removeButton->setEnabled(false);
    bar->addRaisedView(m_removeButton);
    auto *rest = new QWidget;
    rest->resize(10, 10);
    bar->addRaisedView(rest);
    bar->layoutViews();
    layout->addWidget(bar);
    m_groupView = view;

    connect(m_refreshButton, &QAbstractButton::clicked, this, &WABPJGroupController::refreshButtonActivated);
    connect(m_removeButton, &QAbstractButton::clicked, this, &WABPJGroupController::removeButtonActivated);
    // The delete keys remove the selected searches; Return runs the
    // selected one again (or a new one from the form on its row).
    const auto addKeys = [this](std::initializer_list<Qt::Key> keys, void (WABPJGroupController::*command)()) {
        for (Qt::Key key : keys) {
            auto *action = new QAction(m_list);
            action->setShortcut(QKeySequence(key));
            action->setShortcutContext(Qt::WidgetShortcut);
            connect(action, &QAction::triggered, this, command);
            m_list->addAction(action);
        }
    };
    addKeys({Qt::Key_Delete, Qt::Key_Backspace}, &WABPJGroupController::removeButtonActivated);
    addKeys({Qt::Key_Return, Qt::Key_Enter}, &WABPJGroupController::refreshButtonActivated);
    // The list's context menu: the commands on the search under the pointer
    // (a right click selects it first), each enabled as the rules say.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        auto *menu = new QMenu(m_list);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto add = [this, menu](const QString &title, const char *action, void (WABPJGroupController::*command)()) {
            QAction *item = menu->addAction(title, this, command);
            item->setEnabled(validateMenuItem(action));
        };
        add(yp("Reload Search"), "refreshButtonActivated:", &WABPJGroupController::refreshButtonActivated);
        add(yp("Remove Search"), "removeButtonActivated:", &WABPJGroupController::removeButtonActivated);
        menu->addSeparator();
        add(yp("Export Contact(s)"), "exportGroup:", &WABPJGroupController::exportGroup);
        add(yp("Import Contact(s)"), "copyContact:", &WABPJGroupController::copyContact);
        menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABPJGroupController::tableViewSelectionDidChange);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &WABPJGroupController::placeProgressBars);
    m_list->viewport()->installEventFilter(this);
    selectRow(0);
    return m_groupView;
}

PJHistoryManagedObject *WABPJGroupController::selectedEntry() const
{
    if (!m_list)
        return nullptr;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->entryAt(rows.first().row());
}

QList<PJHistoryManagedObject *> WABPJGroupController::selectedEntries() const
{
    QList<PJHistoryManagedObject *> out;
    if (!m_list)
        return out;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows()) {
        if (PJHistoryManagedObject *entry = m_model->entryAt(index.row()))
            out.append(entry);
    }
    return out;
}

void WABPJGroupController::selectRow(int row)
{
    groupView();
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    m_list->selectionModel()->select(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    m_list->setCurrentIndex(m_model->index(row));
}

void WABPJGroupController::selectEntry(PJHistoryManagedObject *entry)
{
    groupView();
    m_model->reload();
    selectRow(m_model->rowOf(entry));
}

void WABPJGroupController::updateGroupTableView()
{
    if (platform::UserDefaults::standardUserDefaults().boolForKey(u"3.6_PJDebugEnabled"_s))
        platform::log(u"[PJGroupController] updateGroupTableView"_s);
    groupView();
    const QList<PJHistoryManagedObject *> selected = selectedEntries();
    const bool formSelected = m_list->selectionModel()->isRowSelected(0);
    m_updating = true;
    m_model->reload();
    if (formSelected)
        selectRow(0);
    for (PJHistoryManagedObject *entry : selected) {
        const int row = m_model->rowOf(entry);
        if (row >= 0)
            m_list->selectionModel()->select(m_model->index(row), QItemSelectionModel::Select);
    }
    m_updating = false;
    tableViewSelectionDidChange();
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        m_list->scrollTo(rows.first());
    placeProgressBars();
    m_list->viewport()->update();
}

void WABPJGroupController::placeProgressBars()
{
    if (!m_list)
        return;
    for (int row = 2; row < m_model->rowCount(); ++row) {
        PJHistoryManagedObject *entry = m_model->entryAt(row);
        if (!entry)
            continue;
        QProgressBar *bar = m_controller->progressIndicatorFor(entry->uniqueId());
        if (!bar)
            continue;
        if (bar->parentWidget() != m_list->viewport()) {
            const bool visible = !bar->isHidden();
            bar->setParent(m_list->viewport());
            bar->setVisible(visible);
        }
        QRect rowRect = m_list->visualRect(m_model->index(row));
        rowRect.setWidth(m_list->viewport()->width());
        bar->setGeometry(WABPJHistoryRows::progressBarRect(rowRect));
    }
}

void WABPJGroupController::tableViewSelectionDidChange()
{
    if (m_updating || !m_list)
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    PJHistoryManagedObject *entry = rows.isEmpty() ? nullptr : m_model->entryAt(rows.first().row());
    WABPJServices::send(u"WABController"_s, "tintin", Q_ARG(QString, entry ? entry->search() : QString()));
    m_controller->updateDisplayViewWithItem(entry);
    if (!entry || rows.first().row() == 0) {
        WABPJServices::send(u"WABController"_s, "disableSearchTextField");
        m_refreshButton->setEnabled(false);
        m_removeButton->setEnabled(false);
        return;
    }
    const bool searching = entry->status() == PJHistoryManagedObject::Searching;
    m_refreshButton->setEnabled(!searching && m_controller->canSearch());
    m_removeButton->setEnabled(!searching);
    WABPJServices::send(u"WABController"_s, "enableSearchTextField");
}

void WABPJGroupController::refreshButtonActivated()
{
    if (!m_controller->canSearch())
        return;
    if (m_list && m_list->selectionModel()->isRowSelected(0))
        m_controller->find();
    else
        m_controller->findFromExistingHistory();
    if (m_refreshButton)
        m_refreshButton->setEnabled(false);
}

void WABPJGroupController::removeEntries(const QList<PJHistoryManagedObject *> &entries)
{
    QList<PJHistoryManagedObject *> removable;
    for (PJHistoryManagedObject *entry : entries) {
        if (entry && entry->searchtype() >= 0 && entry->status() != PJHistoryManagedObject::Searching)
            removable.append(entry);
    }
    if (removable.isEmpty())
        return;
    for (PJHistoryManagedObject *entry : removable)
        m_controller->removeProgressIndicator(entry->uniqueId());
    if (removable.contains(m_controller->shownEntry()))
        m_controller->updateDisplayViewWithItem(nullptr);
    m_controller->historyModel()->deleteEntries(removable);
    m_controller->historyModel()->save();
    m_controller->updateNodeNumber();
    updateGroupTableView();
}

void WABPJGroupController::removeButtonActivated()
{
    if (platform::UserDefaults::standardUserDefaults().boolForKey(u"3.6_PJDebugEnabled"_s))
        platform::log(u"[YPGroupController] removeButtonActivated"_s);
    removeEntries(selectedEntries());
}

void WABPJGroupController::deleteTrackedRowActivated(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_cells)
        deleteEntry(m_model->entryAt(m_cells->lastTrackedIndex().row()));
}

void WABPJGroupController::deleteEntry(PJHistoryManagedObject *entry)
{
    if (platform::UserDefaults::standardUserDefaults().boolForKey(u"3.6_PJDebugEnabled"_s))
        platform::log(u"[YPGroupController] deleteTrackedRowActivated"_s);
    removeEntries({entry});
}

bool WABPJGroupController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize)
        placeProgressBars();
    return QObject::eventFilter(watched, event);
}

void WABPJGroupController::exportGroup()
{
    PJHistoryManagedObject *entry = selectedEntry();
    if (!entry || entry->searchtype() < 0 || entry->contacts().isEmpty())
        return;
    m_controller->resultArea()->runExportPanel(WABPJResultArea::HistorySearch, entry->displayName());
}

void WABPJGroupController::copyContact()
{
    PJHistoryManagedObject *entry = selectedEntry();
    if (entry && entry->searchtype() >= 0 && !entry->contacts().isEmpty())
        WABPJServices::send(u"WABAddressBookController"_s, "addContacts", Q_ARG(QList<WCKPersonPtr>, entry->contacts()));
}

bool WABPJGroupController::validateMenuItem(QAction *item) const
{
    return item && validateMenuItem(platform::ResponderChain::selectorOfAction(item));
}

bool WABPJGroupController::validateMenuItem(const QByteArray &action) const
{
    PJHistoryManagedObject *entry = selectedEntry();
    WABPJMenuRules::HistoryState state;
    state.rowSelected = entry != nullptr;
    state.fixedOrSearching = entry && (entry->searchtype() < 0 || entry->status() == PJHistoryManagedObject::Searching);
    state.canSearch = m_controller->canSearch();
    state.hasResults = entry && !entry->contacts().isEmpty();
    return WABPJMenuRules::historyCommandEnabled(action, state);
}
