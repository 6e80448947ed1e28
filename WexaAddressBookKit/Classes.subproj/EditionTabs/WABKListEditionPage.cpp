#include "WABKListEditionPage.h"

#include "WABKEditionTabArtwork.h"
#include "WABKEditionTabLogic.h"
#include "WABKLabelledListEditor.h"

#include "WCKPerson.h"
#include "WTKTableView.h"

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

void WABKListEditionPage::saveToContact(WCKPerson &contact)
{
    // The editor itself commits a cell still being typed in, and an edit
    // handed over but not yet applied, before it writes.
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
