#pragma once

// The contact card over the seeded book, with a document delegate of the
// test's own that logs every call in order and makes the editable copy the
// way the contacts module does. Its Maps pane looks for map plug-ins in an
// empty folder: the build's engines, when built, would search the network.

#include "ContactDetailsFixture.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKContactEditionController.h"
#include "WABKContactKeyNoteController.h"
#include "WCKEditableCopyPerson.h"
#include "WTKIconWindow.h"

#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

namespace cardtest {

class CardDelegate : public WABKContactDocumentProtocol
{
public:
    bool shouldEditDocument(QObject *document) override
    {
        log << QStringLiteral("should");
        lastDocument = document;
        return allowEdit;
    }
    void willEditDocument(QObject *document) override
    {
        log << QStringLiteral("will");
        const auto shown = document->property("displayedContact").value<WCKPersonPtr>();
        if (shown && makeCopy) {
            WCKPersonPtr copy = WCKEditableCopyPerson::copyOfPerson(*shown);
            document->setProperty("editedContact", QVariant::fromValue(copy));
        }
    }
    void saveDocument(QObject *document) override
    {
        log << QStringLiteral("save");
        saved << document->property("editedContact").value<WCKPersonPtr>();
    }
    void unsaveDocument(QObject *) override { log << QStringLiteral("unsave"); }
    bool shouldAllowRolesInEnterpriseGroups() override
    {
        log << QStringLiteral("roles");
        return true;
    }
    bool shouldAllowRating() override { return allowRating; }
    QObject *categoryController() override { return categories; }

    bool allowEdit = true;
    bool makeCopy = true;
    bool allowRating = false;
    QObject *categories = nullptr;
    QObject *lastDocument = nullptr;
    QStringList log;
    QList<WCKPersonPtr> saved;
};

class ContactCard : public abdtest::ContactDetails
{
protected:
    void SetUp() override
    {
        abdtest::ContactDetails::SetUp();
        if (HasFatalFailure())
            return;
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            WABKContactKeyNoteController::kDontWarnAgainKey);
        // The close prompt answers what the test chose.
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            prompts << request;
            return answer;
        });
        makeCard();
    }

    // A new card showing the contact, closes counted from 0.
    void makeCard()
    {
        card = std::make_unique<WABKContactKeyNoteController>(noMapEngines.path());
        card->setDocumentDelegate(&delegate);
        card->setDisplayedContact(contact);
        closes = 0;
        QObject::connect(card.get(), &WABKContactKeyNoteController::windowWillClose, card.get(),
                         [this] { ++closes; });
    }

    void TearDown() override
    {
        card.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            WABKContactKeyNoteController::kDontWarnAgainKey);
        abdtest::ContactDetails::TearDown();
    }

    // Enters edit mode and, when asked, makes a change the panel reports.
    void edit(bool change)
    {
        card->editionButtonActivated();
        ASSERT_TRUE(card->isEdited());
        if (change)
            Q_EMIT card->contactEdition()->documentEdited();
    }

    // Asks the window to close, as its close box does (the prompt's answer
    // arrives later); whether it closed.
    bool requestClose()
    {
        const int before = closes;
        if (QWidget *window = card->contactWindow())
            window->close();
        QCoreApplication::processEvents();
        return closes > before;
    }

    QTemporaryDir noMapEngines;
    CardDelegate delegate;
    std::unique_ptr<WABKContactKeyNoteController> card;
    platform::AlertAnswer answer;
    QList<platform::AlertRequest> prompts;
    int closes = 0;
};

} // namespace cardtest
