#include "WABProjectCustomValueSetRowView.h"

#include "WABPluginStrings.h"
#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectCustomFieldRowView.h"
#include "WABProjectCustomFieldRules.h"
#include "WABProjectDetailsView.h"
#include "WTKARTextFieldVariants.h"
#include "WTKDetailsView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSectionEnhancedRowView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMetaObject>

WABProjectCustomValueSetRowView::WABProjectCustomValueSetRowView(const QRect &frame, QWidget *parent)
    : WTKSetRowView(frame, parent)
{
    setCurrentTitle(WABProjectString("Custom Fields"));
}

WABProjectCustomValueSetRowView::~WABProjectCustomValueSetRowView()
{
    disconnect(m_observation);
}

WABProject *WABProjectCustomValueSetRowView::project() const
{
    return m_project;
}

WTKSectionEnhancedRowView *WABProjectCustomValueSetRowView::sectionRow() const
{
    return m_section;
}

void WABProjectCustomValueSetRowView::bindCustomFields(WABProject *project)
{
    unbindCustomFields();
    m_project = project;
    if (project) {
        m_observation = connect(project, &platform::ManagedObject::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String("customFields"))
                refreshView();
        });
    }
    refreshView();
}

void WABProjectCustomValueSetRowView::unbindCustomFields()
{
    disconnect(m_observation);
    m_project.clear();
    m_fields.clear();
    m_rows.clear();
    removeGeneratedRows();
}

void WABProjectCustomValueSetRowView::setSectionRow(WTKSectionEnhancedRowView *section)
{
    m_section = section;
    setTitleView(section);
    if (section)
        section->setDelegate(this);
}

QString WABProjectCustomValueSetRowView::sectionTitle() const
{
    return m_section ? m_section->titleButton()->title() : QString();
}

bool WABProjectCustomValueSetRowView::canBeHidden() const
{
    return m_rows.isEmpty();
}

void WABProjectCustomValueSetRowView::refreshView()
{
    buildRollOverRows();
}

void WABProjectCustomValueSetRowView::buildRollOverRows()
{
    m_labels.clear();
    m_rows.clear();
    removeGeneratedRows();
    m_fields = m_project ? WABProjectCustomFieldRules::sortedFields(m_project->customFields())
                         : QList<WABProjectCustomField *>();
    m_labels = WABProjectCustomFieldRules::distinctLabels(m_fields);
    const int top = std::max(0, y());
    for (int i = 0; i < m_fields.size(); ++i) {
        auto *row = new WABProjectRolloverLabelEditableRowView(QRect(0, top + 20 * i, width(), 20), this, i,
                                                               parentWidget() ? parentWidget() : this);
        // A field row's buttons add and remove custom values, not the
        // generic elements of the row they are made from.
        row->addButton()->setToolTip(WABProjectString("Add Custom Value"));
        row->removeButton()->setToolTip(WABProjectString("Remove Custom Value"));
        m_rows.append(row);
        insertGeneratedRow(row);
        row->show();
    }
    const QStringList menu = WABProjectCustomFieldRules::updatedLabelMenu({}, m_labels);
    for (int i = 0; i < m_rows.size(); ++i) {
        WABProjectRolloverLabelEditableRowView *row = m_rows.at(i);
        WABProjectCustomField *field = m_fields.at(i);
        const QString label = field->valueForKey(QStringLiteral("label")).isNull()
            ? WABProjectString("no label")
            : field->label();
        row->setLabelText(label);
        row->setLabelMenu(menu);
        // "no value" is shown as the field's placeholder, so that it can
        // never be written back as a value.
        row->valueField()->setPlaceholderText(WABProjectString("no value"));
        row->setValueText(field->value());
        row->setEdited(m_mustBeEdited);
        row->valueField()->setTag(i);
        row->valueField()->setTarget(this);
        row->valueField()->setClickAction("launchActionActivated:");
        row->valueField()->setRightAction("buildMenuActivated:");
    }
    updateSection();
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
    Q_EMIT rowsRebuilt();
}

void WABProjectCustomValueSetRowView::updateSection()
{
    if (!m_section)
        return;
    if (m_rows.isEmpty()) {
        m_section->setExpanded(false);
        m_section->showAddButton();
    } else {
        m_section->setExpanded(true);
        m_section->hideAddButton();
    }
    if (m_mustBeEdited) {
        m_section->titleButton()->setTitle(currentTitle());
        m_section->setMustBeHidden(false);
    } else {
        m_section->setMustBeHidden(m_rows.isEmpty());
        m_section->titleButton()->setTitle(
            WABProjectCustomFieldRules::sectionTitle(currentTitle(), int(m_rows.size()), m_collapsed));
    }
}

void WABProjectCustomValueSetRowView::setEdited(bool flag)
{
    m_mustBeEdited = flag;
    updateSection();
}

void WABProjectCustomValueSetRowView::setReadOnly(bool readOnly)
{
    for (WABProjectRolloverLabelEditableRowView *row : std::as_const(m_rows)) {
        row->labelButton()->setEnabled(!readOnly);
        row->valueField()->setEnabled(!readOnly);
    }
}

void WABProjectCustomValueSetRowView::expandRowView()
{
    m_collapsed = false;
    for (WABProjectRolloverLabelEditableRowView *row : std::as_const(m_rows))
        row->setExpanded(true);
    if (m_section)
        m_section->titleButton()->setTitle(currentTitle());
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WABProjectCustomValueSetRowView::collapseRowView()
{
    m_collapsed = true;
    for (WABProjectRolloverLabelEditableRowView *row : std::as_const(m_rows))
        row->setExpanded(false);
    if (m_section)
        m_section->titleButton()->setTitle(
            WABProjectCustomFieldRules::sectionTitle(currentTitle(), int(m_rows.size()), true));
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WABProjectCustomValueSetRowView::createRowViewFromRowView(QObject *)
{
    if (!m_project || !m_project->managedObjectContext())
        return;
    auto *field = m_project->managedObjectContext()->insertNewObject<WABProjectCustomField>(
        QStringLiteral("CustomField"));
    if (!field)
        return;
    // An empty label, not a missing one: the row shows it empty.
    field->setValueForKey(QString(QLatin1String("")), QStringLiteral("label"));
    m_project->addCustomField(field);
    refreshView();
    if (auto *owner = qobject_cast<WABProjectDetailsView *>(detailsView()))
        owner->resetKeyViews();
}

void WABProjectCustomValueSetRowView::createRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow)
{
    createRowViewFromRowView(static_cast<QObject *>(sectionRow));
}

void WABProjectCustomValueSetRowView::deleteRowViewFromRowView(WABProjectRolloverLabelEditableRowView *row)
{
    const qsizetype index = m_rows.indexOf(row);
    if (index < 0 || !m_project || !m_project->managedObjectContext())
        return;
    platform::ManagedObjectContext *context = m_project->managedObjectContext();
    context->deleteObject(m_fields.at(index));
    context->processPendingChanges();
    refreshView();
    if (auto *owner = qobject_cast<WABProjectDetailsView *>(detailsView()))
        owner->resetKeyViews();
}

bool WABProjectCustomValueSetRowView::shouldUpdateValue(const QString &text, QWidget *row)
{
    if (!text.isEmpty())
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = WABProjectString("Custom field is empty.");
    request.informativeText = WABProjectString("Please, enter a valid custom value.");
    request.buttons = {WABProjectString("OK")};
    platform::Alert::run(request, row);
    return false;
}

void WABProjectCustomValueSetRowView::updateValue(const QString &text, int index)
{
    if (index >= 0 && index < m_fields.size())
        m_fields.at(index)->setValue(text);
}

void WABProjectCustomValueSetRowView::updateLabel(const QString &label, int index, bool save)
{
    if (index >= 0 && index < m_fields.size())
        m_fields.at(index)->setLabel(label);
    if (save && m_labelDataSource)
        m_labelDataSource->addLabel(label);
}

void WABProjectCustomValueSetRowView::updateMenusWithLabel(const QString &label)
{
    if (label.isEmpty() || m_labels.contains(label))
        return;
    m_labels.append(label);
    for (WABProjectRolloverLabelEditableRowView *row : std::as_const(m_rows))
        row->setLabelMenu(WABProjectCustomFieldRules::updatedLabelMenu(row->labelMenu(), m_labels));
}

void WABProjectCustomValueSetRowView::launchActionForIndex(int index)
{
    const int action = int(platform::UserDefaults::standardUserDefaults().integerForKey(
        QStringLiteral("CustomFieldActionIndex")));
    switch (WABProjectCustomFieldRules::valueAction(action)) {
    case WABProjectCustomFieldRules::ValueAction::LargeType:
        largeTypeValueAtIndex(index);
        break;
    case WABProjectCustomFieldRules::ValueAction::Copy:
        copyValueAtIndex(index);
        break;
    case WABProjectCustomFieldRules::ValueAction::Nothing:
        break;
    }
}

namespace {

// The row a value control or label stands for.
int rowIndexOf(QObject *sender)
{
    if (auto *field = qobject_cast<WTKARActionTextField *>(sender))
        return int(field->tag());
    return sender ? sender->property("tag").toInt() : -1;
}

} // namespace

void WABProjectCustomValueSetRowView::launchActionActivated(QObject *sender)
{
    m_clickedIndex = rowIndexOf(sender);
    launchActionForIndex(m_clickedIndex);
}

QMenu *WABProjectCustomValueSetRowView::valueMenu()
{
    if (!m_cvMenu) {
        m_cvMenu = std::make_unique<QMenu>();
        QFont small = m_cvMenu->font();
        small.setPointSizeF(11);
        m_cvMenu->setFont(small);
        connect(m_cvMenu->addAction(WABProjectString("Large Type")), &QAction::triggered, this,
                [this] { largeTypeValueAtIndex(m_clickedIndex); });
        connect(m_cvMenu->addAction(WABProjectString("Copy Value into Clipboard")), &QAction::triggered, this,
                [this] { copyValueAtIndex(m_clickedIndex); });
    }
    return m_cvMenu.get();
}

void WABProjectCustomValueSetRowView::buildMenuActivated(QObject *sender)
{
    m_clickedIndex = rowIndexOf(sender);
    valueMenu()->popup(QCursor::pos());
}

void WABProjectCustomValueSetRowView::copyValueAtIndex(int index)
{
    if (index < 0 || index >= m_fields.size())
        return;
    const QString value = m_fields.at(index)->value();
    if (!value.isEmpty())
        QApplication::clipboard()->setText(value);
}

void WABProjectCustomValueSetRowView::largeTypeValueAtIndex(int index)
{
    if (index < 0 || index >= m_fields.size())
        return;
    QObject *contacts = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactController"));
    if (contacts && contacts->metaObject()->indexOfMethod("displayText(QString)") >= 0)
        QMetaObject::invokeMethod(contacts, "displayText", Qt::DirectConnection,
                                  Q_ARG(QString, m_fields.at(index)->value()));
}
