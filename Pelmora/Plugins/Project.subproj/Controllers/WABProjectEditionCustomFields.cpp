// The project editor's "Custom Fields" tab: label and value rows kept in the
// editor's values, labels chosen from every label the store knows or defined
// on the spot (optionally for every project).

#include "WABProjectEditionController.h"
#include "WABProjectEditionController_p.h"

#include "WABProjectCustomFieldRows.h"
#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectLabels.h"
#include "WFKStringAdditions.h"
#include "WABProjectStrings.h"

#include "platform/ui/FocusChain.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QDropEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kLabel = QStringLiteral("label");
const QString kValue = QStringLiteral("value");
const QString kUniqueId = QStringLiteral("uniqueId");

// Value cells: Return ends the edit where it is; Tab and Backtab edit the
// same column of the next or previous row, wrapping at the ends. What is
// typed reaches the row at each keystroke, so the window shows itself edited
// while the user types.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using Typed = std::function<void(int row, const QString &text)>;
    ValueDelegate(Typed typed, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_typed(std::move(typed))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            const int row = index.row();
            connect(line, &QLineEdit::textEdited, this, [this, row](const QString &text) {
                if (m_typed)
                    m_typed(row, text);
            });
        }
        m_open = editor;
        return editor;
    }

    // Ends the edit under way, keeping what was typed.
    void endEditing()
    {
        if (QWidget *editor = m_open.data()) {
            m_open = nullptr;
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, NoHint);
        }
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Shift+Tab may come as Back-Tab or as Tab with Shift held.
            if (const std::optional<bool> forward = platform::tabDirection(*static_cast<QKeyEvent *>(event))) {
                auto *table = qobject_cast<QTableWidget *>(parent());
                const int row = table ? table->currentRow() : -1;
                const int column = table ? table->currentColumn() : -1;
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                if (!table)
                    return true;
                const int next = WABProjectCustomFieldRows::nextEditRow(row, table->rowCount(), !*forward);
                if (next >= 0) {
                    // The row alone is selected (Shift, held for Backtab,
                    // must not extend the selection) and the edited column
                    // stays current, so that the next Tab moves on from it.
                    const QModelIndex target = table->model()->index(next, column);
                    table->selectionModel()->setCurrentIndex(
                        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    table->editItem(table->item(next, column));
                }
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                if (auto *table = qobject_cast<QTableWidget *>(parent()))
                    table->setFocus();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    Typed m_typed;
    mutable QPointer<QWidget> m_open;
};

// The label cell: its menu is made again each time it opens, so that a
// label another editor has just kept for every project is offered too.
class LabelPopUp : public QComboBox
{
public:
    explicit LabelPopUp(std::function<void(LabelPopUp &)> refill)
        : m_refill(std::move(refill))
    {
    }

    void showPopup() override
    {
        if (m_refill)
            m_refill(*this);
        QComboBox::showPopup();
    }

private:
    std::function<void(LabelPopUp &)> m_refill;
};

// The label menu: one item per label, a separator, "Custom..."; the row's
// label chosen (none when it has none).
void fillLabelMenu(QComboBox &popUp, const QStringList &labels, const QString &current)
{
    const QSignalBlocker quiet(popUp);
    popUp.clear();
    popUp.addItems(labels);
    popUp.insertSeparator(popUp.count());
    popUp.addItem(projectString("Custom..."));
    popUp.setCurrentIndex(current.isEmpty() ? -1 : int(labels.indexOf(current)));
}

} // namespace

void WABProjectEditionController::sortCustomFields()
{
    m_values.customFields = WABProjectCustomFieldRows::sorted(m_values.customFields);
}

int WABProjectEditionController::addCustomField()
{
    const QString uniqueId = WFKStringAdditions::uniqueString();
    m_values.customFields.append(
        QVariantMap{{kValue, projectString("A New Value")}, {kLabel, QString()}, {kUniqueId, uniqueId}});
    sortCustomFields();
    refreshCustomFields();
    changed();
    for (int row = 0; row < m_values.customFields.size(); ++row)
        if (m_values.customFields.at(row).toMap().value(kUniqueId).toString() == uniqueId)
            return row;
    return -1;
}

void WABProjectEditionController::setCustomFieldLabel(int row, const QString &label)
{
    if (row < 0 || row >= m_values.customFields.size())
        return;
    QVariantMap map = m_values.customFields.at(row).toMap();
    if (map.value(kLabel).toString() == label && map.contains(kLabel))
        return;
    map.insert(kLabel, label);
    m_values.customFields[row] = map;
    sortCustomFields();
    refreshCustomFields();
    changed();
}

void WABProjectEditionController::setCustomFieldValue(int row, const QString &value)
{
    if (row < 0 || row >= m_values.customFields.size())
        return;
    QVariantMap map = m_values.customFields.at(row).toMap();
    if (map.value(kValue).toString() == value && map.contains(kValue))
        return;
    map.insert(kValue, value);
    m_values.customFields[row] = map;
    sortCustomFields();
    refreshCustomFields();
    changed();
}

void WABProjectEditionController::removeCustomFields(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool removed = false;
    for (int row : std::as_const(rows))
        if (row >= 0 && row < m_values.customFields.size()) {
            m_values.customFields.removeAt(row);
            removed = true;
        }
    if (!removed)
        return;
    refreshCustomFields();
    changed();
}

QStringList WABProjectEditionController::customFieldMenuLabels() const
{
    QStringList projectLabels;
    if (m_project)
        for (WABProjectCustomField *field : m_project->customFields())
            projectLabels.append(field->label());
    return WABProjectCustomFieldRows::menuLabels({WABProjectLocalModel::labelsOfStore(m_projectStore),
                                                  WABProjectCustomFieldRows::labelsOf(m_temporaryLabels),
                                                  projectLabels,
                                                  WABProjectCustomFieldRows::labelsOf(m_values.customFields)});
}

void WABProjectEditionController::defineCustomLabel(const QString &label, bool allProjects, int row)
{
    if (label.isEmpty())
        return;
    const QString uniqueId = WFKStringAdditions::uniqueString();
    m_temporaryLabels.append(QVariantMap{{kLabel, label}, {QStringLiteral("isAllProjects"), allProjects},
                                         {kUniqueId, uniqueId}});
    if (row >= 0 && row < m_values.customFields.size()) {
        QVariantMap map = m_values.customFields.at(row).toMap();
        map.insert(kLabel, label);
        map.insert(kUniqueId, uniqueId);
        m_values.customFields[row] = map;
        sortCustomFields();
    }
    refreshCustomFields();
    changed();
}

namespace {

struct LabelSheetAnswer
{
    QString label;
    bool allProjects = false;
};

// "Custom...": a label typed in a small sheet; OK only with a label.
std::optional<LabelSheetAnswer> runLabelSheet(QWidget *parent)
{
    QDialog sheet(parent);
    sheet.setWindowTitle(projectString("Custom Label"));
    auto *layout = new QVBoxLayout(&sheet);
    layout->addWidget(new QLabel(projectString("Label:")));
    auto *field = new QLineEdit();
    layout->addWidget(field);
    auto *allProjects = new QCheckBox(projectString("Apply to all projects"));
    layout->addWidget(allProjects);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    QObject::connect(field, &QLineEdit::textChanged, ok, [ok](const QString &text) { ok->setEnabled(!text.isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    field->setFocus();
    if (sheet.exec() != QDialog::Accepted || field->text().isEmpty())
        return std::nullopt;
    return LabelSheetAnswer{field->text(), allProjects->isChecked()};
}

} // namespace

QWidget *WABProjectEditionController::buildCustomFieldsTab()
{
    Fields &f = *m_fields;
    auto *tab = new QWidget();
    auto *layout = new QVBoxLayout(tab);
    f.customFields = new QTableWidget(0, 2);
    f.customFields->setObjectName(QStringLiteral("customFieldsTableView"));
    f.customFields->setHorizontalHeaderLabels({projectString("Label"), projectString("Value")});
    f.customFields->horizontalHeader()->setStretchLastSection(true);
    f.customFields->horizontalHeader()->resizeSection(0, 160);
    f.customFields->verticalHeader()->hide();
    f.customFields->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.customFields->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto *values = new ValueDelegate(
        [this](int row, const QString &text) {
            if (m_refreshing || row < 0 || row >= m_values.customFields.size())
                return;
            QVariantMap map = m_values.customFields.at(row).toMap();
            map.insert(kValue, text);
            m_values.customFields[row] = map;
            changed();
        },
        f.customFields);
    f.customFields->setItemDelegateForColumn(1, values);
    // The delete key of the table removes the selected rows.
    auto *deleteRows = new QAction(f.customFields);
    deleteRows->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
    deleteRows->setShortcutContext(Qt::WidgetShortcut);
    f.customFields->addAction(deleteRows);
    layout->addWidget(f.customFields, 1);

    auto *buttons = new QHBoxLayout();
    auto *add = new QToolButton();
    add->setObjectName(QStringLiteral("customFieldsAddButton"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(projectString("Add a custom field"));
    auto *remove = new QToolButton();
    remove->setText(QStringLiteral("\u2212"));
    remove->setToolTip(projectString("Remove the selected custom fields"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(add, &QToolButton::clicked, this, &WABProjectEditionController::addCustomFieldAndEdit);
    const auto removeSelected = [this] {
        QList<int> rows;
        for (const QModelIndex &index : m_fields->customFields->selectionModel()->selectedRows())
            rows.append(index.row());
        removeCustomFields(rows);
    };
    connect(remove, &QToolButton::clicked, this, removeSelected);
    connect(deleteRows, &QAction::triggered, this, removeSelected);
    // A double click below the rows adds a field.
    f.customFields->viewport()->installEventFilter(this);
    // A typed value stays in its row while the table is shown; the rows are
    // sorted again when they are next loaded or saved.
    connect(f.customFields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        const int row = item ? item->row() : -1;
        if (m_refreshing || !item || item->column() != 1 || row < 0 || row >= m_values.customFields.size())
            return;
        QVariantMap map = m_values.customFields.at(row).toMap();
        map.insert(kValue, item->text());
        m_values.customFields[row] = map;
        changed();
    });
    return tab;
}

void WABProjectEditionController::addCustomFieldAndEdit()
{
    QTableWidget *table = m_fields ? m_fields->customFields : nullptr;
    if (!table)
        return;
    // A value being typed is kept before the rows change.
    if (auto *values = dynamic_cast<ValueDelegate *>(table->itemDelegateForColumn(1)))
        values->endEditing();
    const int row = addCustomField();
    if (row < 0)
        return;
    table->selectRow(row);
    table->editItem(table->item(row, 1));
}

bool WABProjectEditionController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_fields && m_fields->customFields
        && watched == m_fields->customFields->viewport()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!m_fields->customFields->indexAt(at).isValid()) {
            addCustomFieldAndEdit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WABProjectEditionController::refreshCustomFields()
{
    if (!m_fields || !m_fields->customFields)
        return;
    QTableWidget *table = m_fields->customFields;
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    const QVariantList rows = m_values.customFields;
    const QStringList labels = customFieldMenuLabels();
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QVariantMap map = rows.at(row).toMap();
        auto *label = new LabelPopUp([this, row](LabelPopUp &popUp) {
            fillLabelMenu(popUp, customFieldMenuLabels(),
                          m_values.customFields.value(row).toMap().value(kLabel).toString());
        });
        label->setObjectName(QStringLiteral("customFieldLabelPopUp"));
        const QString current = map.value(kLabel).toString();
        fillLabelMenu(*label, labels, current);
        connect(label, &QComboBox::activated, this, [this, label, row](int index) {
            if (index == label->count() - 1) {
                const QString before = m_values.customFields.value(row).toMap().value(kLabel).toString();
                if (const auto answer = runLabelSheet(m_view ? m_view->window() : nullptr))
                    defineCustomLabel(answer->label, answer->allProjects, row);
                else
                    label->setCurrentIndex(before.isEmpty() ? -1 : label->findText(before));
                return;
            }
            setCustomFieldLabel(row, label->itemText(index));
        });
        table->setCellWidget(row, 0, label);
        auto *value = new QTableWidgetItem(map.value(kValue).toString());
        table->setItem(row, 1, value);
        auto *labelItem = new QTableWidgetItem(current);
        labelItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, 0, labelItem);
    }
    m_refreshing = wasRefreshing;
}
