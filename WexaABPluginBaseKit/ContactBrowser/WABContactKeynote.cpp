#include "WABContactKeynote.h"

#include "WABKDetailsView.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// The card window: its close goes through the keynote, which may refuse it.
class WABContactCardWindow : public QWidget
{
public:
    explicit WABContactCardWindow(WABContactKeynote *keynote)
        : m_keynote(keynote)
    {
        setWindowFlag(Qt::Window);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_keynote->handleClose())
            event->accept();
        else
            event->ignore();
    }

private:
    WABContactKeynote *m_keynote;
};

WABContactKeynote::WABContactKeynote(bool readOnly, QObject *parent)
    : QObject(parent)
    , m_readOnly(readOnly)
    , m_window(std::make_unique<WABContactCardWindow>(this))
{
    m_window->resize(420, 560);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_originLabel = new QLabel(m_window.get());
    m_originLabel->setContentsMargins(8, 4, 8, 4);
    m_originLabel->hide();
    layout->addWidget(m_originLabel);
    m_detailsView = new WABKDetailsView(QSize(420, 540), m_window.get());
    m_detailsView->loadDetailsView();
    m_detailsView->setReadOnly(readOnly);
    layout->addWidget(m_detailsView, 1);
}

WABContactKeynote::~WABContactKeynote() = default;

QWidget *WABContactKeynote::window() const
{
    return m_window.get();
}

void WABContactKeynote::setDisplayedContact(const WCKPersonPtr &contact)
{
    m_detailsView->unbindAllWidgets();
    if (!contact)
        return;
    m_contact = contact;
    m_detailsView->bindContact(contact);
    m_detailsView->displayRowViewsUsingTemplate();
    m_window->setWindowTitle(contact->displayName());
}

bool WABContactKeynote::isEditing() const
{
    return m_detailsView->isEdited();
}

void WABContactKeynote::editContact()
{
    if (m_readOnly)
        return;
    m_detailsView->quickEdit();
    m_window->setWindowModified(isEditing());
}

void WABContactKeynote::setTemplateAttributes(const std::optional<QStringList> &attributes)
{
    m_detailsView->setTemplateAttributes(attributes);
    m_detailsView->displayRowViewsUsingTemplate();
}

void WABContactKeynote::setOriginString(const QString &text)
{
    m_originString = text;
    m_originLabel->setText(text);
    m_originLabel->setVisible(!text.isEmpty());
}

void WABContactKeynote::closeWithoutAsking()
{
    m_forceClose = true;
    m_window->setWindowModified(false);
    m_window->close();
    m_forceClose = false;
}

bool WABContactKeynote::handleClose()
{
    if (!m_forceClose && !windowShouldClose()) {
        Q_EMIT windowCloseCancelled();
        return false;
    }
    Q_EMIT windowWillClose();
    return true;
}
