#include "WABContactKeynote.h"

#include "WABKContactKeyNoteController.h"
#include "WABKDetailsView.h"
#include "WTKIconWindow.h"
#include "platform/ui/WindowEdited.h"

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

WABContactKeynote::WABContactKeynote(std::unique_ptr<WABKContactKeyNoteController> card, QObject *parent)
    : QObject(parent)
    , m_readOnly(card->isReadOnly())
    , m_card(std::move(card))
{
    // The card asks about unsaved changes itself; its accepted close is ours.
    connect(m_card.get(), &WABKContactKeyNoteController::windowWillClose, this, &WABContactKeynote::windowWillClose);
    connect(m_card.get(), &WABKContactKeyNoteController::windowCloseCancelled, this,
            &WABContactKeynote::windowCloseCancelled);
}

WABContactKeynote::~WABContactKeynote() = default;

QWidget *WABContactKeynote::window() const
{
    if (m_card)
        return m_card->contactWindow();
    return m_window.get();
}

WABKDetailsView *WABContactKeynote::detailsView() const
{
    return m_card ? m_card->contactDetailsView() : m_detailsView;
}

void WABContactKeynote::trackDetailsView()
{
    if (!m_card)
        return;
    WABKDetailsView *details = m_card->contactDetailsView();
    if (WTKIconWindow *window = m_card->contactWindow(); window && details)
        window->setTrackingDetailsView(details->contactDetailsView());
}

void WABContactKeynote::setDocumentDelegate(WABKContactDocumentProtocol *delegate)
{
    m_documentDelegate = delegate;
    if (m_card)
        m_card->setDocumentDelegate(delegate);
}

void WABContactKeynote::setDisplayedContact(const WCKPersonPtr &contact)
{
    if (m_card) {
        if (contact)
            m_contact = contact;
        m_card->setDisplayedContact(contact);
        return;
    }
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
    return m_card ? m_card->isEdited() : m_detailsView->isEdited();
}

void WABContactKeynote::editContact()
{
    if (m_readOnly)
        return;
    if (m_card) {
        if (!m_card->isEdited())
            m_card->editContact();
        return;
    }
    // Asked to edit, a card already being edited stays so: the edit is not
    // ended behind the user's back.
    if (!m_detailsView->isEdited())
        m_detailsView->quickEdit();
    platform::setWindowEdited(m_window.get(), isEditing());
}

void WABContactKeynote::setTemplateAttributes(const std::optional<QStringList> &attributes)
{
    WABKDetailsView *view = detailsView();
    view->setTemplateAttributes(attributes);
    view->displayRowViewsUsingTemplate();
}

void WABContactKeynote::setOriginString(const QString &text)
{
    m_originString = text;
    if (m_card) {
        m_card->setOriginString(text, m_originImage);
        return;
    }
    m_originLabel->setText(text);
    m_originLabel->setVisible(!text.isEmpty());
}

void WABContactKeynote::setOriginImage(const QImage &image)
{
    m_originImage = image;
    if (m_card && !image.isNull())
        m_card->setOriginString(m_originString, image);
}

void WABContactKeynote::reloadSpotLightView()
{
    if (m_card)
        m_card->reloadSpotLightView();
}

void WABContactKeynote::showActivities()
{
    if (m_card)
        m_card->showActivities();
}

void WABContactKeynote::showMapAddress(const QVariantMap &address)
{
    if (m_card)
        m_card->displayMapAddress(address);
}

void WABContactKeynote::closeWithoutAsking()
{
    if (m_card) {
        m_card->closeWithoutAsking();
        return;
    }
    m_forceClose = true;
    platform::setWindowEdited(m_window.get(), false);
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
