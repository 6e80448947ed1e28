#include "WABKContactChat.h"

#include "WABKCustomLabelController.h"
#include "WABKEditionTabArtwork.h"
#include "WABKEditionTabLogic.h"
#include "WABKLabelDataSource.h"
#include "WABKStrings.h"
#include "WABTableView.h"

#include "WCKPerson.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

WABK_REGISTER_EDITION_PAGE(WABKEditionSlot::Chat, WABKContactChat)

namespace {
const QString kChatLabels = QStringLiteral("chat");
}

WABKContactChat::WABKContactChat(QObject *parent)
    : WABKEditionPage(parent)
{
}

WABKContactChat::~WABKContactChat()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget *WABKContactChat::contactItemView()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *table = new WABTableView(0, 4, m_view);
    m_table = table;
    m_table->setHorizontalHeaderLabels({WABKLocalized(QStringLiteral("Service")),
                                        WABKLocalized(QStringLiteral("Account")),
                                        WABKLocalized(QStringLiteral("Location")), QString()});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(22);
    // The rows' texts and pop-ups in the system font of 11 points.
    QFont rows = m_table->font();
    rows.setPointSize(11);
    m_table->setFont(rows);
    m_table->setAlternatingRowColors(true);
    table->setVerticalSeparatorEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(AccountColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(ServiceColumn, 90);
    m_table->setColumnWidth(LocationColumn, 110);
    m_table->setColumnWidth(PrimaryColumn, 28);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"));
    add->setToolTip(WABKLocalized(QStringLiteral("Add chat account")));
    m_remove = new QPushButton(QStringLiteral("\u2212"));
    m_remove->setToolTip(WABKLocalized(QStringLiteral("Remove chat account")));
    m_remove->setEnabled(false);
    for (QPushButton *b : {add, m_remove})
        b->setFixedSize(24, 22);
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The button adds only while no row is selected (one or several).
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_table->selectionModel()->hasSelection())
            addAccount();
    });
    connect(m_remove, &QPushButton::clicked, this, &WABKContactChat::removeSelected);
    connect(table, &WABTableView::emptySpaceDoubleClicked, this, &WABKContactChat::addAccount);
    connect(table, &WABTableView::deleteRequested, this, &WABKContactChat::deleteSelected);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(m_table->selectionModel()->hasSelection()); });
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == AccountColumn)
            commitAccount(item->row(), item->text());
    });
    return m_view;
}

QIcon WABKContactChat::contactItemImage() const
{
    return wabkEditionTabIcon(QStringLiteral("chat"));
}

void WABKContactChat::loadFromContact(const WCKPerson &contact)
{
    contactItemView();
    m_title = wabkEditionTabTitle(contact, WABKLocalized(QStringLiteral("%1's chat")));
    m_rows.load(contact, m_labelSource ? m_labelSource->labelsForProperty(kChatLabels) : QStringList());
    reload();
}

void WABKContactChat::saveToContact(WCKPerson &contact)
{
    if (!m_view)
        return;
    m_rows.save(contact);
}

void WABKContactChat::cleanInterface()
{
    m_rows.clear();
    reload();
}

void WABKContactChat::activateFirstResponder()
{
    if (m_table)
        m_table->setFocus();
}

int WABKContactChat::selectedRow() const
{
    const QModelIndexList rows = m_table ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void WABKContactChat::reload(int selectRow)
{
    if (!m_table)
        return;
    m_filling = true;
    m_table->clearContents();
    const QList<WABKChatRow> &rows = m_rows.rows();
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const WABKChatRow &row = rows.at(r);
        auto *account = new QTableWidgetItem(row.account);
        QFont font = m_table->font();
        font.setBold(row.primary);
        account->setFont(font);
        m_table->setItem(r, AccountColumn, account);

        // Every cell of a primary account is bold. The row's controls leave
        // the keyboard focus to the table: a cell control that takes it
        // selects its row, and the table hands it to the control of its
        // current cell (the first row's service as soon as the page shows),
        // which would select a row nobody chose.
        auto *service = new QComboBox;
        service->setFocusPolicy(Qt::NoFocus);
        service->setFrame(false);
        service->setFont(font);
        for (const QString &s : WABKChatRows::services())
            service->addItem(WABKChatRows::serviceName(s), s);
        service->setCurrentIndex(service->findData(row.service));
        connect(service, &QComboBox::activated, this, [this, r](int i) { chooseService(r, i); });
        m_table->setCellWidget(r, ServiceColumn, service);

        auto *location = new QComboBox;
        location->setFocusPolicy(Qt::ClickFocus);
        location->setFrame(false);
        location->addItems(m_rows.titles());
        location->insertSeparator(location->count());
        location->addItem(WABKLocalized(QStringLiteral("Custom...")));
        location->setCurrentIndex(int(m_rows.titles().indexOf(row.title)));
        location->setFont(font);
        // A row without a location has nothing to choose from.
        location->setEnabled(!row.title.isEmpty());
        connect(location, &QComboBox::activated, this, [this, r](int i) { chooseLocation(r, i); });
        m_table->setCellWidget(r, LocationColumn, location);

        auto *primary = new QCheckBox;
        primary->setFocusPolicy(Qt::NoFocus);
        primary->setChecked(row.primary);
        connect(primary, &QCheckBox::clicked, this, [this, r] { togglePrimary(r); });
        m_table->setCellWidget(r, PrimaryColumn, primary);
    }
    m_filling = false;
    if (selectRow >= 0 && selectRow < rows.size())
        m_table->selectRow(selectRow);
    else
        m_table->clearSelection();
    // Rows removed under a selection may leave no selection without telling.
    m_remove->setEnabled(m_table->selectionModel()->hasSelection());
}

void WABKContactChat::addAccount()
{
    const int row = m_rows.add(selectedRow());
    reload(row);
    markEdited();
    if (QTableWidgetItem *item = m_table ? m_table->item(row, AccountColumn) : nullptr) {
        m_table->scrollToItem(item);
        m_table->editItem(item);
    }
    // Nothing to remove while the new account is being named.
    m_remove->setEnabled(false);
}

void WABKContactChat::deleteSelected()
{
    const int row = m_table ? m_table->currentRow() : -1;
    const bool selected = m_table && m_table->selectionModel()->hasSelection();
    if (!selected || row < 0 || row >= m_rows.rows().size() || m_rows.rows().at(row).title.isEmpty()) {
        QApplication::beep();
        return;
    }
    removeSelected();
}

void WABKContactChat::removeSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    m_rows.remove(rows);
    reload();
    markEdited();
}

void WABKContactChat::commitAccount(int row, const QString &text)
{
    markEdited();
    const int at = m_rows.setAccount(row, text);
    // Deferred: the item being committed must outlive this call.
    QMetaObject::invokeMethod(this, [this, at] { reload(at); }, Qt::QueuedConnection);
}

void WABKContactChat::chooseLocation(int row, int index)
{
    markEdited();
    if (index >= m_rows.titles().size()) {
        reload(row);
        Q_EMIT customLabelSheetRequested(row);
        QPointer<WABKContactChat> self = this;
        WABKCustomLabelController::shared()->showPanelModalForWindow(m_table, [self, row](const QString &label, bool save) {
            if (self)
                self->validateCustomTitle(row, label, save);
        });
        return;
    }
    reload(m_rows.setTitle(row, m_rows.titles().at(index)));
}

void WABKContactChat::validateCustomTitle(int row, const QString &title, bool record)
{
    if (title.isEmpty())
        return;
    if (record && m_labelSource)
        m_labelSource->addLabel(title, kChatLabels);
    markEdited();
    reload(m_rows.setTitle(row, title));
}

void WABKContactChat::chooseService(int row, int serviceIndex)
{
    const QStringList services = WABKChatRows::services();
    if (serviceIndex < 0 || serviceIndex >= services.size())
        return;
    markEdited();
    reload(m_rows.setService(row, services.at(serviceIndex)));
}

void WABKContactChat::togglePrimary(int row)
{
    if (row < 0 || row >= m_rows.rows().size())
        return;
    markEdited();
    reload(m_rows.setPrimary(row, !m_rows.rows().at(row).primary));
}
