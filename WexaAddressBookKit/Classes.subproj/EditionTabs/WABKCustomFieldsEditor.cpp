#include "WABKCustomFieldsEditor.h"

#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKRecord.h"
#include "WTKTableView.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace platform;

namespace {

constexpr int kTextColumn = 1;

// The text column's editor: Tab, Shift-Tab and Return end the edit and let
// the list editor decide where editing goes on.
class NavigationDelegate : public QStyledItemDelegate
{
public:
    NavigationDelegate(WABKCustomFieldsEditor *owner, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_owner(owner)
    {
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            WABKTextMovement movement = WABKTextMovement::Other;
            // Shift-Tab comes as Backtab, or as Tab with Shift held, as Qt's
            // own focus chain takes it.
            if (key->key() == Qt::Key_Backtab
                || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier)))
                movement = WABKTextMovement::Backtab;
            else if (key->key() == Qt::Key_Tab)
                movement = WABKTextMovement::Tab;
            else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                movement = WABKTextMovement::Return;
            if (movement != WABKTextMovement::Other) {
                const int row = editor->property("wabkRow").toInt();
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                WABKCustomFieldsEditor *owner = m_owner;
                // After the commit, which the model applies on the next turn.
                QTimer::singleShot(0, owner, [owner, row, movement] { owner->endTextEditing(row, movement); });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->setProperty("wabkRow", index.row());
        return editor;
    }

private:
    WABKCustomFieldsEditor *m_owner;
};

} // namespace

WABKListEditorFamily WABKCustomFieldsEditor::family()
{
    WABKListEditorFamily f;
    f.property = kWCKCustomFieldProperty;
    // The tab's own list: no change notification, no pasteboard.
    f.columnPrefix = QStringLiteral("CUSTOM");
    f.typedTitlesNameBuiltInLabels = false;
    f.untickClearsStoredPrimary = true;
    f.marksEditedWhenEditingBegins = true;
    f.removeWaitsForTheEdit = true;
    f.editMenuDeletesSelection = true;
    f.addToolTip = WABKLocalized(QStringLiteral("Add a Custom Value"));
    f.removeToolTip = WABKLocalized(QStringLiteral("Remove a Custom Value"));
    return f;
}

WABKCustomFieldsEditor::WABKCustomFieldsEditor(QObject *parent)
    : WABKLabelledListEditor(family(), parent)
{
    setFilterLabel(QString());
    filterLabelTextFieldIsHidden(true);
    setPulseTableView(false);
    tableView()->setItemDelegateForColumn(kTextColumn, new NavigationDelegate(this, tableView()));
}

void WABKCustomFieldsEditor::loadFromContact(const WCKRecord &contact)
{
    WABKLabelledListEditor::loadFromContact(contact);
    // A copy in display order; the contact's value stays as it is.
    WABKSharedMultiValue values = workingValues();
    *values = wabkArrangedCustomFields(*values);
    refilter();
    reload();
}

void WABKCustomFieldsEditor::endTextEditing(int row, WABKTextMovement movement)
{
    WTKTableView *table = tableView();
    const int next = wabkCustomFieldNextRow(row, rowCount(), movement);
    if (next < 0) {
        table->setFocus();
        return;
    }
    table->selectRow(next);
    table->edit(table->model()->index(next, kTextColumn));
}

QVariant WABKCustomFieldsEditor::newValue() const
{
    return WABKLocalized(QStringLiteral("custom value"));
}

QString WABKCustomFieldsEditor::newRowLabel() const
{
    const QStringList offered = labelTitles();
    return offered.isEmpty() ? WABKLocalized(QStringLiteral("no label")) : labelOfOfferedTitle(offered.first());
}

QStringList WABKCustomFieldsEditor::loadedLabelsInOfferOrder() const
{
    return wabkArrangedCustomFields(*workingValues()).labels();
}
