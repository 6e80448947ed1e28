#include "WABKContactNames.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKCustomLabelController.h"
#include "WABKEditionTabArtwork.h"
#include "WABKEditionTabLogic.h"
#include "WABKEnterpriseRolesView.h"
#include "WABKMessageTableView.h"
#include "WABKStrings.h"
#include "WABTableView.h"

#include "WABKLabelDataSource.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/foundation/ClassRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::People, WABKContactNames)

WABKContactNames::WABKContactNames(QObject *parent)
    : WABKEditionPage(parent)
{
}

WABKContactNames::~WABKContactNames()
{
    if (m_view && !m_view->parent())
        delete m_view; // the host did not take it
}

QTableWidget *WABKContactNames::namesTable()
{
    contactItemView();
    return m_namesTable;
}

WABKEnterpriseRolesView *WABKContactNames::rolesView()
{
    contactItemView();
    return m_rolesView;
}

QWidget *WABKContactNames::contactItemView()
{
    if (!m_view) {
        m_view = new QWidget;
        auto *layout = new QVBoxLayout(m_view);
        auto *table = new WABTableView(0, 3);
        m_namesTable = table;
        table->setVerticalSeparatorEnabled(true);
        m_namesTable->setHorizontalHeaderLabels({QString(), WABKLocalized(QStringLiteral("Name")),
                                                 WABKLocalized(QStringLiteral("Relation"))});
        m_namesTable->verticalHeader()->hide();
        m_namesTable->verticalHeader()->setDefaultSectionSize(22);
        // The rows' texts and pop-ups in the system font of 11 points.
        QFont rows = m_namesTable->font();
        rows.setPointSize(11);
        m_namesTable->setFont(rows);
        m_namesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_namesTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_namesTable->setColumnWidth(0, 28);
        m_namesTable->setColumnWidth(2, 120);
        m_namesTable->setDragEnabled(true);
        m_namesTable->setAcceptDrops(true);
        m_namesTable->viewport()->setAcceptDrops(true);
        m_namesTable->viewport()->installEventFilter(this);
        connect(m_namesTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            if (!m_filling && item->column() == 1)
                commitName(item->row(), item->text());
        });
        // Beginning to edit a name is already a change: the window is marked
        // edited at once, so leaving the card in the middle of typing keeps
        // the text; the remove button waits for the edit to end.
        connect(table, &WABTableView::editingStarted, this, [this] {
            markEdited();
            if (m_remove)
                m_remove->setEnabled(false);
        });
        connect(table, &WABTableView::deleteRequested, this, &WABKContactNames::removeSelectedNames);
        connect(table, &WABTableView::emptySpaceDoubleClicked, this, [this] {
            if (m_enabled)
                addName();
        });
        connect(m_namesTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &WABKContactNames::updateRemoveButton);
        layout->addWidget(m_namesTable, 1);
        auto *buttons = new QHBoxLayout;
        m_add = new QPushButton(QStringLiteral("+"));
        m_remove = new QPushButton(QStringLiteral("\u2212"));
        m_add->setObjectName(QStringLiteral("addNameButton"));
        m_remove->setObjectName(QStringLiteral("removeNameButton"));
        m_add->setToolTip(WABKLocalized(QStringLiteral("Add a name")));
        m_remove->setToolTip(WABKLocalized(QStringLiteral("Remove a name")));
        m_remove->setEnabled(false);
        for (QPushButton *b : {m_add, m_remove})
            b->setFixedSize(24, 22);
        connect(m_add, &QPushButton::clicked, this, &WABKContactNames::addName);
        connect(m_remove, &QPushButton::clicked, this, &WABKContactNames::removeSelectedNames);
        buttons->addWidget(m_add);
        buttons->addWidget(m_remove);
        m_hint = new QLabel(m_names.hint());
        QFont small = m_hint->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        m_hint->setFont(small);
        buttons->addWidget(m_hint, 1);
        layout->addLayout(buttons);
        m_menu = new QMenu(m_view);
        auto *caption = new QLabel(WABKLocalized(QStringLiteral("Enterprise groups")));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        layout->addWidget(caption);
        m_rolesView = new WABKEnterpriseRolesView(&m_roles);
        layout->addWidget(m_rolesView, 1);
        connect(m_rolesView, &WABKEnterpriseRolesView::edited, this, [this] {
            markEdited();
            // As when a name is edited: the remove button waits for a new
            // choice of names.
            if (m_remove)
                m_remove->setEnabled(false);
        });
        // Both tables of the page share the related names' context menu,
        // whose items come from the selected related names.
        m_rolesView->tableView()->viewport()->installEventFilter(this);
    }
    return m_view;
}

std::optional<WABKContactTabViewItem> WABKContactNames::contactTabViewItem()
{
    return WABKContactTabViewItem{QStringLiteral("tabNames"), WABKLocalized(QStringLiteral("Names")), contactItemView()};
}

QIcon WABKContactNames::contactItemImage() const
{
    return wabkEditionTabIcon(QStringLiteral("groups"));
}

void WABKContactNames::loadFromContact(const WCKPerson &contact)
{
    m_title = wabkEditionTabTitle(contact, WABKLocalized(QStringLiteral("%@'s names")));
    m_roles.load(contact, m_delegate && m_delegate->shouldAllowRolesInEnterpriseGroups());
    rolesView()->reload();
    m_names.load(contact, m_labelSource ? m_labelSource->labelsForProperty(platform::kABRelatedNamesProperty) : QStringList());
    reloadNames();
}

void WABKContactNames::saveToContact(WCKPerson &contact)
{
    if (!m_view)
        return;
    // A name still being typed is saved too: its edit ends first, keeping
    // the text, whether or not the focus left the cell.
    static_cast<WABTableView *>(m_namesTable)->commitOpenEdit();
    // Membership and roles are written by saveRolesToGroup(), after the
    // contact itself was saved.
    m_names.save(contact, WCKAddressBook::sharedAddressBook());
}

void WABKContactNames::activateFirstResponder()
{
    namesTable()->setFocus();
}

void WABKContactNames::cleanInterface()
{
    contactItemView();
    m_names.clear();
    reloadNames();
}

void WABKContactNames::setEnabled(bool enabled)
{
    contactItemView();
    m_enabled = enabled;
    m_namesTable->setEnabled(enabled);
    m_add->setEnabled(enabled);
    // Enabled again, the page offers to remove as soon as it has a name,
    // as the other list pages do; a new selection then decides.
    m_remove->setEnabled(enabled && !m_names.rows().isEmpty());
}

QPushButton *WABKContactNames::addNameButton()
{
    contactItemView();
    return m_add;
}

QPushButton *WABKContactNames::removeNameButton()
{
    contactItemView();
    return m_remove;
}

void WABKContactNames::updateRemoveButton()
{
    if (m_remove)
        m_remove->setEnabled(m_enabled && m_namesTable->selectionModel()->hasSelection());
}

void WABKContactNames::reloadNames(int selectRow)
{
    m_filling = true;
    m_namesTable->clearContents();
    const QList<WABKRelatedNameRow> &rows = m_names.rows();
    const QStringList titles = m_names.titles();
    m_namesTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The row's controls leave the keyboard focus to the table: a cell
        // control that takes it selects its row, and the table hands it to
        // the control of its current cell (the first row's check box as soon
        // as the page shows), which would select a row nobody chose.
        auto *primary = new QCheckBox;
        primary->setFocusPolicy(Qt::NoFocus);
        primary->setChecked(r == m_names.primaryIndex());
        connect(primary, &QCheckBox::clicked, this, [this, r] { togglePrimary(r); });
        m_namesTable->setCellWidget(r, 0, primary);
        auto *name = new QTableWidgetItem(rows.at(r).name);
        QFont font = m_namesTable->font();
        font.setBold(r == m_names.primaryIndex());
        name->setFont(font);
        m_namesTable->setItem(r, 1, name);
        auto *label = new QComboBox;
        label->setFocusPolicy(Qt::ClickFocus);
        label->setFrame(false);
        label->setFont(font);
        label->addItems(titles);
        label->insertSeparator(label->count());
        label->addItem(WABKLocalized(QStringLiteral("Custom...")));
        label->setCurrentIndex(int(m_names.labels().indexOf(rows.at(r).label)));
        connect(label, &QComboBox::activated, this, [this, r](int i) { chooseLabel(r, i); });
        m_namesTable->setCellWidget(r, 2, label);
    }
    m_filling = false;
    if (selectRow >= 0 && selectRow < rows.size())
        m_namesTable->selectRow(selectRow);
    if (m_hint)
        m_hint->setText(m_names.hint());
}

void WABKContactNames::addName()
{
    const int row = m_names.add();
    reloadNames(row);
    markEdited();
    m_namesTable->scrollToItem(m_namesTable->item(row, 1));
    m_namesTable->editItem(m_namesTable->item(row, 1));
    m_remove->setEnabled(false);
}

void WABKContactNames::removeSelectedNames()
{
    QList<int> rows;
    for (const QModelIndex &index : m_namesTable->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty()) {
        markEdited();
        return;
    }
    m_names.remove(rows);
    // The last row remaining is selected; with none left the selection is
    // empty and the remove button disabled.
    reloadNames(int(m_names.rows().size()) - 1);
    updateRemoveButton();
    markEdited();
}

void WABKContactNames::commitName(int row, const QString &text)
{
    markEdited();
    m_names.setName(row, text);
    m_remove->setEnabled(m_enabled);
    QMetaObject::invokeMethod(this, [this, row] { reloadNames(row); }, Qt::QueuedConnection);
}

void WABKContactNames::chooseLabel(int row, int index)
{
    markEdited();
    if (index >= m_names.labels().size()) {
        reloadNames(row);
        Q_EMIT customLabelSheetRequested(row);
        QPointer<WABKContactNames> self = this;
        WABKCustomLabelController::shared()->showPanelModalForWindow(
            m_namesTable, [self, row](const QString &label, bool save) {
                if (self)
                    self->validateCustomLabel(row, label, save);
            });
        return;
    }
    m_names.setLabelIndex(row, index);
    m_remove->setEnabled(m_enabled);
    reloadNames(row);
}

void WABKContactNames::validateCustomLabel(int row, const QString &label, bool record)
{
    if (label.isEmpty())
        return;
    if (record && m_labelSource)
        m_labelSource->addLabel(label, platform::kABRelatedNamesProperty);
    m_names.setCustomLabel(row, label);
    markEdited();
    reloadNames(row);
}

void WABKContactNames::togglePrimary(int row)
{
    markEdited();
    m_names.togglePrimary(row);
    reloadNames(row);
}

bool WABKContactNames::dropMimeData(const QMimeData *data)
{
    const auto contacts = WABKRelatedNames::droppedContacts(data, WCKAddressBook::sharedAddressBook());
    if (!contacts)
        return false;
    m_names.dropContacts(*contacts);
    reloadNames();
    markEdited();
    return true;
}

QStringList WABKContactNames::selectedNames() const
{
    // In row order, whatever the order the rows were selected in.
    QList<int> rows;
    for (const QModelIndex &index : m_namesTable->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (int row : rows)
        names << m_names.rows().value(row).name;
    return names;
}

QMenu *WABKContactNames::contextMenu()
{
    contactItemView();
    m_menu->clear();
    const QList<WCKPersonPtr> matches =
        WABKRelatedNames::matchingContacts(selectedNames(), WCKAddressBook::sharedAddressBook());
    for (const WCKPersonPtr &p : matches) {
        const QString title = p->isCompany() ? p->displayOrgNameWithFullName() : p->displayFullNameWithOrgName();
        const QString uid = p->uniqueId();
        QAction *item = m_menu->addAction(title, this, [uid] {
            if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
                QMetaObject::invokeMethod(windows, "openInSeparateWindowWithContactId", Qt::DirectConnection,
                                          Q_ARG(QString, uid));
        });
        item->setIcon(QIcon(QPixmap::fromImage(wabkContactMenuImage(p->imageData()))));
    }
    if (matches.isEmpty())
        m_menu->addAction(WABKLocalized(QStringLiteral("No contact found")))->setEnabled(false);
    return m_menu;
}

bool WABKContactNames::eventFilter(QObject *watched, QEvent *event)
{
    if (m_rolesView && watched == m_rolesView->tableView()->viewport() && event->type() == QEvent::ContextMenu) {
        contextMenu()->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (m_namesTable && watched == m_namesTable->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            bool known = false;
            for (const QString &type : WABKRelatedNames::dropMimeTypes())
                known = known || drag->mimeData()->hasFormat(type);
            // Contacts go between rows (they are appended at the end); a
            // drop on a row is refused.
            if (known && (event->type() == QEvent::DragEnter
                          || static_cast<WABTableView *>(m_namesTable)->isDropBetweenRows(drag->position().toPoint()))) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            }
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (static_cast<WABTableView *>(m_namesTable)->isDropBetweenRows(drop->position().toPoint())
                && dropMimeData(drop->mimeData())) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            }
            else
                drop->ignore();
            return true;
        }
        case QEvent::ContextMenu:
            contextMenu()->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            break;
        }
    }
    return WABKEditionPage::eventFilter(watched, event);
}

void WABKContactNames::saveRolesToGroup()
{
    m_lastSave = m_roles.save(m_delegate, this);
}
