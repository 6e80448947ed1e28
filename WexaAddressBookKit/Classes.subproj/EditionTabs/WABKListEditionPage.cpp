#include "WABKListEditionPage.h"

#include "WABKEditionTabArtwork.h"
#include "WABKEditionTabLogic.h"
#include "WABKLabelledListEditor.h"

#include "WCKPerson.h"
#include "WTKTableView.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

WABKListEditionPage::WABKListEditionPage(std::unique_ptr<WABKLabelledListEditor> editor, QString titleFormat,
                                         QString iconName, QObject *parent)
    : WABKEditionPage(parent)
    , m_editor(std::move(editor))
    , m_titleFormat(std::move(titleFormat))
    , m_iconName(std::move(iconName))
{
    connect(m_editor.get(), &WABKLabelledListEditor::edited, this, &WABKEditionPage::markEdited);
}

WABKListEditionPage::~WABKListEditionPage() = default;

QWidget *WABKListEditionPage::contactItemView()
{
    return m_editor->view();
}

QIcon WABKListEditionPage::contactItemImage() const
{
    return wabkEditionTabIcon(m_iconName);
}

void WABKListEditionPage::loadFromContact(const WCKPerson &contact)
{
    if (!m_titleFormat.isEmpty())
        m_title = wabkEditionTabTitle(contact, m_titleFormat);
    m_editor->loadFromContact(contact);
}

namespace {

// Ends a cell edit still open in the table, committing its text.
void commitOpenCell(WTKTableView *table)
{
    for (QLineEdit *field : table->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        if (!field->isVisible())
            continue; // a closed editor waiting to be deleted
        QAbstractItemDelegate *delegate = table->itemDelegateForIndex(table->currentIndex());
        Q_EMIT delegate->commitData(field);
        Q_EMIT delegate->closeEditor(field, QAbstractItemDelegate::NoHint);
    }
}

} // namespace

void WABKListEditionPage::saveToContact(WCKPerson &contact)
{
    // The text of a cell still being edited, or whose edit ended just now
    // (the host took the focus away), is part of what is saved. The editor
    // applies a committed cell on its next turn: that turn is taken now.
    if (WTKTableView *table = m_editor->tableView())
        commitOpenCell(table);
    QCoreApplication::sendPostedEvents(m_editor.get(), QEvent::MetaCall);
    m_editor->saveToContact(contact);
}

void WABKListEditionPage::activateFirstResponder()
{
    m_editor->tableView()->setFocus();
}

void WABKListEditionPage::setLabelDataSource(WABKLabelDataSource *source)
{
    m_editor->setLabelDataSource(source);
}

void WABKListEditionPage::cleanInterface()
{
    m_editor->clearValues();
}

void WABKListEditionPage::setEnabled(bool enabled)
{
    m_editor->tableView()->setEnabled(enabled);
    m_editor->addButton()->setEnabled(enabled);
    m_editor->removeButton()->setEnabled(enabled && m_editor->rowCount() > 0);
}
