#include "WABKLabelledListEditor.h"

#include "WABKCustomLabelController.h"
#include "WABKLabelDataSource.h"
#include "WABKStrings.h"
#include "WCKRecord.h"
#include "WTKTRNavigationBar.h"
#include "WTKTableView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PasteboardTypes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr int kRowPulseMs = 1000;
constexpr int kBarPulseMs = 2000;
constexpr qsizetype kPasteboardLimit = 256 * 1024;

enum Column { LabelColumn = 0, ValueColumn = 1, PrimaryColumn = 2 };

QFont rowFont(bool primary)
{
    QFont font = QApplication::font();
    font.setPointSize(11);
    font.setBold(primary);
    return font;
}

} // namespace

// The table's rows: the shown values of the editor. Edits are handed to the
// editor after the view has closed its cell editor, since they reload the
// table; a save that comes first applies them at once.
class WABKLabelledListEditor::Model : public QAbstractTableModel
{
public:
    explicit Model(WABKLabelledListEditor *editor) : QAbstractTableModel(editor), m_editor(editor) {}

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_editor->rowCount(); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::UserRole)
            return {};
        static const char *suffixes[] = {"_LABEL", "_DESC", "_PRIM"};
        return m_editor->family().columnPrefix + QLatin1String(suffixes[section]);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        const bool primary = row == m_editor->primaryFilteredIndex();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (index.column() == LabelColumn)
                return wabkTitleForLabel(m_editor->labelAtRow(row));
            if (index.column() == ValueColumn)
                return m_editor->textAtRow(row);
            return {};
        case Qt::CheckStateRole:
            if (index.column() == PrimaryColumn)
                return primary ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::FontRole:
            return rowFont(primary);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == PrimaryColumn)
            f |= Qt::ItemIsUserCheckable;
        else if (index.column() == LabelColumn || m_editor->family().valuesAreTyped)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        const int row = index.row();
        WABKLabelledListEditor *editor = m_editor;
        if (index.column() == PrimaryColumn && role == Qt::CheckStateRole) {
            editor->deferEdit([editor, row] { editor->togglePrimary(row); });
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        if (index.column() == ValueColumn) {
            const QString text = value.toString();
            editor->deferEdit([editor, row, text] { editor->commitText(row, text); });
            return true;
        }
        if (index.column() == LabelColumn) {
            const int item = value.toInt();
            editor->deferEdit([editor, row, item] { editor->chooseLabelItem(row, item); });
            return true;
        }
        return false;
    }

private:
    WABKLabelledListEditor *m_editor;
};

// The pop-up of the label column and the refusal of a text the editor does
// not accept (the cell then stays in editing).
class WABKLabelledListEditor::LabelDelegate : public QStyledItemDelegate
{
public:
    explicit LabelDelegate(WABKLabelledListEditor *editor) : QStyledItemDelegate(editor), m_editor(editor) {}

    // Commits the text of a cell being typed in and closes its editor (a
    // label pop-up left open is closed without a choice).
    void endEditing()
    {
        QWidget *open = m_open;
        if (!open)
            return;
        m_open = nullptr;
        if (!qobject_cast<QComboBox *>(open))
            Q_EMIT commitData(open);
        Q_EMIT closeEditor(open, QAbstractItemDelegate::NoHint);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *created = createCellEditor(parent, option, index);
        const_cast<LabelDelegate *>(this)->m_open = created;
        return created;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_open == editor)
            const_cast<LabelDelegate *>(this)->m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget *createCellEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        if (index.column() != LabelColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->setFont(rowFont(false));
        const QStringList items = m_editor->popupItems();
        for (const QString &item : items) {
            if (item.isEmpty())
                combo->insertSeparator(combo->count());
            else
                combo->addItem(item);
        }
        auto *self = const_cast<LabelDelegate *>(this);
        QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
            Q_EMIT self->commitData(combo);
            Q_EMIT self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentIndex(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (auto *line = qobject_cast<QLineEdit *>(object)) {
            const bool ends = (event->type() == QEvent::KeyPress
                               && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                                   || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter))
                || event->type() == QEvent::FocusOut;
            if (ends && !line->text().isEmpty() && !m_editor->valueForText(line->text()))
                return true; // refused: keep the cell in editing
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    WABKLabelledListEditor *m_editor;
    QPointer<QWidget> m_open;
};

WABKLabelledListEditor::WABKLabelledListEditor(WABKListEditorFamily family, QObject *parent)
    : QObject(parent)
    , m_family(std::move(family))
    , m_values(std::make_shared<ABMutableMultiValue>())
    , m_filterLabel(kABWorkLabel)
{
    if (!m_family.pasteboardType.isEmpty())
        registerPasteboardType({m_family.pasteboardType, m_family.pasteboardMime, kPasteboardLimit});
    rebuildLabelTitles();
    buildView();
    if (!m_family.notificationName.isEmpty())
        NotificationCenter::defaultCenter().addObserver(
            this, m_family.notificationName, nullptr,
            [this](const Notification &n) { receiveChange(n.object, n.userInfo, n.sender); });
    setFilterLabel(m_filterLabel);
}

WABKLabelledListEditor::~WABKLabelledListEditor()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    delete m_view.data();
}

QWidget *WABKLabelledListEditor::view() const
{
    return m_view;
}

void WABKLabelledListEditor::buildView()
{
    m_view = new QWidget;
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_filterText = new QLabel(m_view);
    m_filterText->setFont(rowFont(false));
    layout->addWidget(m_filterText);

    m_table = new WTKTableView(m_view);
    m_model = new Model(this);
    m_table->setModel(m_model);
    m_delegate = new LabelDelegate(this);
    m_table->setItemDelegate(m_delegate);
    m_table->setDataSource(this);
    m_table->setVerticalSeparatorEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(LabelColumn, 110);
    m_table->setColumnWidth(PrimaryColumn, 24);
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QObject::destroyed, this, [this] { m_table = nullptr; });
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { doubleClick(index.row(), index.column()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateRemoveButton(); });
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("+"), m_view);
    m_remove = new QPushButton(QStringLiteral("-"), m_view);
    for (QPushButton *b : {m_add, m_remove}) {
        b->setFixedSize(24, 20);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    m_add->setToolTip(m_family.addToolTip);
    m_remove->setToolTip(m_family.removeToolTip);
    m_remove->setEnabled(false);
}

bool WABKLabelledListEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on empty space below the rows adds one. Subclasses also
    // watch their own fields, which may outlive the table while the view is
    // torn down: test the event first, and the table only while it exists.
    // A cell's text editor appears in the viewport when typing begins (it
    // is polished once it is built, when it is shown).
    if (event->type() == QEvent::ChildPolished && m_family.marksEditedWhenEditingBegins && m_table
        && watched == m_table->viewport()
        && qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child()))
        markEdited();
    if (event->type() == QEvent::ChildPolished && m_family.removeWaitsForTheEdit && m_table
        && watched == m_table->viewport()) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child))
            m_remove->setEnabled(false);
    }
    if (event->type() == QEvent::MouseButtonDblClick && m_table && watched == m_table->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_table->indexAt(mouse->position().toPoint()).isValid()) {
            doubleClick(-1, -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WABKLabelledListEditor::setFilterLabel(const QString &label)
{
    m_filterLabel = label;
    m_filterText->setText(label.isEmpty() ? QString()
                                          : WABKLocalized(QStringLiteral("Filtered by %@"))
                                                .replace(QStringLiteral("%@"), wabkTitleForLabel(label)));
    refilter();
    reload();
}

void WABKLabelledListEditor::filterLabelTextFieldIsHidden(bool hidden)
{
    m_filterText->setHidden(hidden);
}

void WABKLabelledListEditor::setPulseTableView(bool pulse)
{
    m_pulse = pulse;
}

void WABKLabelledListEditor::setHasCustomMenuItem(bool on)
{
    m_hasCustomItem = on;
    if (!m_family.customItemSwitchChangesTitles)
        return;
    if (!on) {
        rebuildLabelTitles();
        return;
    }
    // With the custom item the titles offered are one group's five (the
    // work group for a work filter, else the home group), without the other
    // label: any other label is typed in the custom label sheet.
    m_offeredLabels = m_filterLabel == kABWorkLabel ? m_family.workLabels : m_family.homeLabels;
    m_titles = wabkTitlesForLabels(m_offeredLabels);
    m_builtInTitles = int(m_titles.size());
}

void WABKLabelledListEditor::rebuildLabelTitles()
{
    m_offeredLabels = m_family.popupLabels;
    m_titles = wabkTitlesForLabels(m_offeredLabels);
    m_builtInTitles = int(m_titles.size());
}

void WABKLabelledListEditor::appendTitles(const QStringList &labels)
{
    for (const QString &label : labels) {
        const QString title = wabkTitleForLabel(label);
        if (!title.isEmpty() && !isOffered(label, title)) {
            m_titles << title;
            m_offeredLabels << label;
        }
    }
}

bool WABKLabelledListEditor::isOffered(const QString &label, const QString &title) const
{
    return m_family.choiceStoresOfferedLabel ? m_offeredLabels.contains(label) : m_titles.contains(title);
}

QString WABKLabelledListEditor::labelOfOfferedTitle(const QString &title) const
{
    const qsizetype index = m_titles.indexOf(title);
    if (index < 0)
        return wabkLabelForTitle(m_family, title);
    // A title met on load, or a family that keeps its offered labels as
    // found, writes the label behind it; a built-in title otherwise goes
    // back to its label through the family's order.
    if (index >= m_builtInTitles || m_family.choiceStoresOfferedLabel)
        return m_offeredLabels.at(index);
    return wabkLabelForTitle(m_family, title);
}

QStringList WABKLabelledListEditor::popupItems() const
{
    QStringList items = m_titles;
    if (m_hasCustomItem)
        items << QString() << WABKLocalized(QStringLiteral("Custom..."));
    else if (m_family.customItemSwitchChangesTitles)
        items << WABKLocalized(QStringLiteral("Tool-Free"));
    return items;
}

int WABKLabelledListEditor::valueIndexOfRow(int row) const
{
    return row >= 0 && row < m_rows.indexes.size() ? m_rows.indexes.at(row) : -1;
}

QString WABKLabelledListEditor::textAtRow(int row) const
{
    return textOfValue(m_values->valueAtIndex(valueIndexOfRow(row)));
}

QString WABKLabelledListEditor::labelAtRow(int row) const
{
    return m_values->labelAtIndex(valueIndexOfRow(row));
}

QString WABKLabelledListEditor::textOfValue(const QVariant &value) const
{
    return value.toString();
}

std::optional<QVariant> WABKLabelledListEditor::valueForText(const QString &text) const
{
    return QVariant(text);
}

QVariant WABKLabelledListEditor::pasteboardItem(const QVariant &value) const
{
    return textOfValue(value);
}

std::optional<QVariant> WABKLabelledListEditor::valueForPasteboardItem(const QVariant &item) const
{
    if (item.typeId() != QMetaType::QString || item.toString().isEmpty())
        return std::nullopt;
    return valueForText(item.toString());
}

QString WABKLabelledListEditor::copiedTextOfValue(const QVariant &value) const
{
    return textOfValue(value);
}

QStringList WABKLabelledListEditor::loadedLabelsInOfferOrder() const
{
    return m_values->labels();
}

void WABKLabelledListEditor::markEdited()
{
    m_edited = true;
    Q_EMIT edited();
}

QString WABKLabelledListEditor::newRowLabel() const
{
    return kABWorkLabel;
}

void WABKLabelledListEditor::editValueAtRow(int row)
{
    m_table->edit(m_model->index(row, ValueColumn));
}

void WABKLabelledListEditor::loadFromContact(const WCKRecord &contact)
{
    const auto stored = ABMultiValue::fromVariant(contact.valueForProperty(m_family.property));
    m_values = std::make_shared<ABMutableMultiValue>(stored ? stored->mutableCopy() : ABMutableMultiValue());
    m_refUID = contact.uniqueId();
    appendTitles(loadedLabelsInOfferOrder());
    if (m_labelSource)
        appendTitles(m_labelSource->labelsForProperty(m_family.property));
    refilter();
    reload();
    m_remove->setEnabled(false);
}

void WABKLabelledListEditor::clearValues()
{
    m_values = std::make_shared<ABMutableMultiValue>();
    refilter();
    reload();
    m_remove->setEnabled(false);
}

void WABKLabelledListEditor::deferEdit(std::function<void()> edit)
{
    m_pendingEdits << std::move(edit);
    QPointer<WABKLabelledListEditor> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->applyPendingEdits();
    });
}

void WABKLabelledListEditor::applyPendingEdits()
{
    while (!m_pendingEdits.isEmpty())
        m_pendingEdits.takeFirst()();
}

void WABKLabelledListEditor::saveToContact(WCKRecord &contact)
{
    if (m_refUID.isEmpty())
        return; // never loaded: nothing to write
    // A cell being typed in ends its editing: the text typed is saved, as
    // is an edit the table has handed over and the editor not yet applied.
    m_delegate->endEditing();
    applyPendingEdits();
    if (m_family.clearsSelectionOnSave)
        m_table->clearSelection();
    if (m_values->count() > 0)
        contact.setValueForProperty(m_values->toVariant(), m_family.property);
    else
        contact.removeValueForProperty(m_family.property);
}

void WABKLabelledListEditor::refilter()
{
    m_rows = wabkFilterRows(m_family, *m_values, m_filterLabel);
    m_primaryFilteredIndex = m_rows.primaryRow;
}

void WABKLabelledListEditor::reload()
{
    // A reload keeps the selected row numbers that still exist, as a
    // table's reload does: the selected row stays selected through a new
    // label, text or primary mark (and the dates' calendar keeps its row).
    const QList<int> selected = m_table ? selectedRows() : QList<int>();
    m_model->reset();
    if (!m_table || selected.isEmpty())
        return;
    QItemSelection kept;
    for (int row : selected)
        if (row < rowCount())
            kept.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount({}) - 1));
    if (!kept.isEmpty())
        m_table->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool WABKLabelledListEditor::answersCommand(const QByteArray &selector) const
{
    // A list without a pasteboard type of its own (the dates) takes none of
    // the Edit menu's commands: its table leaves them disabled.
    if (selector == "delete:")
        return m_family.editMenuDeletesSelection && m_table && !selectedRows().isEmpty();
    static const QList<QByteArray> pasteboardCommands{"copy:", "cut:", "paste:"};
    return !m_family.pasteboardType.isEmpty() || !pasteboardCommands.contains(selector);
}

void WABKLabelledListEditor::postChange()
{
    if (m_family.notificationName.isEmpty()) {
        Q_EMIT valuesChanged();
        return;
    }
    NotificationCenter::defaultCenter().postNotification(
        m_family.notificationName, this, QVariant(),
        QVariantMap{{QStringLiteral("Value"), QVariant::fromValue(m_values)},
                    {QStringLiteral("refUID"), m_refUID}});
    Q_EMIT valuesChanged();
}

void WABKLabelledListEditor::receiveChange(const QVariant &, const QVariantMap &userInfo, const void *sender)
{
    if (sender == this || userInfo.value(QStringLiteral("refUID")).toString() != m_refUID)
        return;
    const auto shared = userInfo.value(QStringLiteral("Value")).value<WABKSharedMultiValue>();
    if (!shared)
        return;
    m_values = shared;
    appendTitles(m_values->labels());
    if (m_labelSource)
        appendTitles(m_labelSource->labelsForProperty(m_family.property));
    refilter();
    reload();
}

QList<int> WABKLabelledListEditor::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void WABKLabelledListEditor::updateRemoveButton()
{
    m_remove->setEnabled(!m_table->selectionModel()->selectedRows().isEmpty());
}

void WABKLabelledListEditor::replaceValueAtRow(int row, const QVariant &value)
{
    m_values->replaceValueAtIndex(valueIndexOfRow(row), value);
}

void WABKLabelledListEditor::selectAndEditRow(int row)
{
    m_table->selectRow(row);
    m_table->scrollTo(m_model->index(row, ValueColumn));
    editValueAtRow(row);
}

void WABKLabelledListEditor::appendValue(const QVariant &value, const QString &label)
{
    const bool hadPrimary = !m_values->primaryIdentifier().isEmpty();
    m_values->addValue(value, label);
    if (!hadPrimary && !addedRowBecomesPrimary())
        clearStoredPrimary();
}

void WABKLabelledListEditor::add()
{
    appendValue(newValue(), m_filterLabel.isEmpty() ? newRowLabel() : m_filterLabel);
    refilter();
    reload();
    if (rowCount() > 0)
        selectAndEditRow(rowCount() - 1);
    m_remove->setEnabled(false);
    markEdited();
}

void WABKLabelledListEditor::remove()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    QList<int> indexes;
    for (int row : rows)
        indexes << valueIndexOfRow(row);
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    const QString primary = m_values->primaryIdentifier();
    bool primaryRemoved = false;
    for (int index : indexes) {
        primaryRemoved = primaryRemoved || (!primary.isEmpty() && m_values->identifierAtIndex(index) == primary);
        m_values->removeValueAndLabelAtIndex(index);
    }
    // The multi-value makes its first value primary when the primary goes;
    // a list whose unticked primary leaves none is left without one too.
    if (primaryRemoved && m_family.untickClearsStoredPrimary)
        clearStoredPrimary();
    refilter();
    reload();
    postChange();
    if (rowCount() > 0)
        m_table->selectRow(rowCount() - 1);
    else
        m_remove->setEnabled(false);
    markEdited();
}

void WABKLabelledListEditor::deleteSelection()
{
    remove();
}

bool WABKLabelledListEditor::deleteItemsForTableView(WTKTableView *)
{
    remove();
    return true;
}

void WABKLabelledListEditor::doubleClick(int row, int column)
{
    if (row < 0 && column < 0) {
        add();
        return;
    }
    if (column == ValueColumn)
        editValueAtRow(row);
    else if (column == LabelColumn)
        m_table->edit(m_model->index(row, column));
}

bool WABKLabelledListEditor::commitText(int row, const QString &text)
{
    markEdited();
    if (valueIndexOfRow(row) < 0)
        return false;
    m_remove->setEnabled(true);
    if (!text.isEmpty()) {
        const auto value = valueForText(text);
        if (!value)
            return false;
        replaceValueAtRow(row, *value);
    }
    refilter();
    postChange();
    reload();
    return true;
}

void WABKLabelledListEditor::togglePrimary(int row)
{
    markEdited();
    if (valueIndexOfRow(row) < 0)
        return;
    if (m_primaryFilteredIndex == row) {
        if (m_family.untickClearsStoredPrimary) {
            clearStoredPrimary();
            refilter();
        } else {
            // The mark goes from the table only: the values keep their
            // primary, which the next refilter shows again.
            m_primaryFilteredIndex = -1;
        }
    } else {
        m_values->setPrimaryIdentifier(m_values->identifierAtIndex(valueIndexOfRow(row)));
        refilter();
    }
    reload();
    postChange();
}

void WABKLabelledListEditor::clearStoredPrimary()
{
    m_values->clearPrimaryIdentifier();
}

void WABKLabelledListEditor::chooseLabelItem(int row, int index)
{
    // Every choice is a change, "Custom..." too (also when its sheet is
    // cancelled). The pop-up lists the titles, then a separator and
    // "Custom...", which asks for a label of the user's own.
    markEdited();
    if (m_family.removeWaitsForTheEdit && valueIndexOfRow(row) >= 0)
        m_remove->setEnabled(true);
    if (m_hasCustomItem && index == m_titles.size() + 1) {
        openCustomLabelSheet(row);
        return;
    }
    if (index < 0 || index >= m_titles.size() || valueIndexOfRow(row) < 0)
        return;
    const QString title = m_titles.at(index);
    applyTitle(row, title, m_family.choiceStoresOfferedLabel ? m_offeredLabels.at(index) : labelOfOfferedTitle(title),
               false);
}

void WABKLabelledListEditor::applyTitle(int row, const QString &title, const QString &label, bool fromCustomSheet)
{
    m_values->replaceLabelAtIndex(valueIndexOfRow(row), label);
    const WABKLabelChange change = wabkLabelChange(m_family, m_filterLabel, title);
    switch (change.kind) {
    case WABKLabelChange::Stays:
        refilter();
        postChange();
        reload();
        return;
    case WABKLabelChange::MovesOut:
        moveOut(row, change.target);
        return;
    case WABKLabelChange::Unfiltered:
    case WABKLabelChange::Ignored:
        if (fromCustomSheet) {
            moveOut(row, QString());
        } else if (change.kind == WABKLabelChange::Unfiltered) {
            refilter();
            reload();
        }
        return;
    }
}

void WABKLabelledListEditor::moveOut(int row, const QString &target)
{
    QPointer<WABKLabelledListEditor> self = this;
    if (!m_pulse) {
        QTimer::singleShot(0, this, [self, target] { self->updateValuesWithLabel(target); });
        return;
    }
    m_table->clearSelection();
    m_table->startPulseAtRow(row);
    Q_EMIT rowPulseStarted(row);
    QTimer::singleShot(kRowPulseMs, Qt::PreciseTimer, this, [self, target] {
        self->m_table->stopPulses();
        Q_EMIT self->rowPulseStopped();
        self->updateValuesWithLabel(target);
    });
}

void WABKLabelledListEditor::updateValuesWithLabel(const QString &target)
{
    refilter();
    postChange();
    reload();
    if (!m_pulse)
        return;
    const int button = wabkNavigationButtonForTarget(target);
    if (m_navigationBar)
        m_navigationBar->startPulsingButtonAtIndex(button);
    Q_EMIT navigationPulseStarted(button);
    QPointer<WABKLabelledListEditor> self = this;
    QTimer::singleShot(kBarPulseMs, Qt::PreciseTimer, this, [self] {
        if (self->m_navigationBar)
            self->m_navigationBar->stopPulsingAllButtons();
        Q_EMIT self->navigationPulseStopped();
    });
}

void WABKLabelledListEditor::openCustomLabelSheet(int row)
{
    QPointer<WABKLabelledListEditor> self = this;
    WABKCustomLabelController::shared()->showPanelModalForWindow(
        m_add, [self, row](const QString &label, bool save) {
            if (self && !label.isEmpty())
                self->validateCustomLabel(row, label, save);
        });
}

void WABKLabelledListEditor::validateCustomLabel(int row, const QString &title, bool record)
{
    if (title.isEmpty() || valueIndexOfRow(row) < 0)
        return;
    markEdited();
    const QString label = m_family.typedTitlesNameBuiltInLabels ? wabkLabelForTitle(m_family, title) : title;
    if (!isOffered(title, title)) {
        m_titles << title;
        m_offeredLabels << title;
    }
    if (record && m_labelSource)
        m_labelSource->addLabel(title, m_family.property);
    applyTitle(row, title, label, true);
}

void WABKLabelledListEditor::copy(QObject *)
{
    if (m_family.pasteboardType.isEmpty())
        return;
    QStringList texts;
    QVariantList items;
    for (int row : selectedRows()) {
        const QVariant value = m_values->valueAtIndex(valueIndexOfRow(row));
        texts << copiedTextOfValue(value);
        items << pasteboardItem(value);
    }
    if (items.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setText(wabkPlainTextOfList(texts));
    mime->setData(m_family.pasteboardMime, wabkEncodeItemsPayload(items));
    QApplication::clipboard()->setMimeData(mime);
}

void WABKLabelledListEditor::delete_(QObject *)
{
    if (m_family.editMenuDeletesSelection)
        remove();
}

void WABKLabelledListEditor::cut(QObject *)
{
    if (m_family.pasteboardType.isEmpty())
        return;
    copy();
    remove();
}

void WABKLabelledListEditor::paste(QObject *)
{
    // Only our own type is read: plain text is never pasted as values.
    if (m_family.pasteboardType.isEmpty())
        return;
    const auto data = decodePasteboardData(QApplication::clipboard()->mimeData(), m_family.pasteboardType);
    if (!data)
        return;
    const auto items = wabkDecodeItemsPayload(*data);
    if (!items)
        return;
    const QString label = m_filterLabel.isEmpty() ? kABWorkLabel : m_filterLabel;
    for (const QVariant &item : *items) {
        if (const auto value = valueForPasteboardItem(item))
            m_values->addValue(*value, label);
    }
    refilter();
    reload();
    postChange();
    markEdited();
}
