// The contact card's category and projects rows, and where its print window finds
// the print templates.

#include "WABContactLocalKeyNoteController.h"

#include "WABContactCategoryRow.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WFKStepDescription.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

void WABContactLocalKeyNoteController::setDisplayedContact(const WCKPersonPtr &contact)
{
    WABKContactKeyNoteController::setDisplayedContact(contact);
    showCategoryRow(contact);
    if (!contact)
        return;
    if (auto *projects = qobject_cast<QLineEdit *>(contactDetailsView()->view(QStringLiteral("Projects"))))
        projects->setText(WFKStepDescription(QStringLiteral("Contact"), contact->uniqueId()));
}

void WABContactLocalKeyNoteController::showCategoryRow(const WCKPersonPtr &contact)
{
    WABKDetailsView *details = contactDetailsView();
    auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWCKLabelProperty));
    WABKContactDocumentProtocol *delegate = documentDelegate();
    auto *categories =
        delegate ? qobject_cast<WABCategoryController *>(delegate->categoryControllerForDocument(this)) : nullptr;
    if (!row)
        return;
    WTKDetailsPopUpButton *popUp = fillContactCategoryRow(details, categories, contact);
    if (!popUp)
        return;
    if (!m_categoryRowWired) {
        m_categoryRowWired = true;
        connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, [this, popUp](int index) {
            const QList<QAction *> items = popUp->menu()->actions();
            if (index >= 0 && index < items.size())
                markContactWithLabelActivated(QVariantMap{{QStringLiteral("uniqueId"), items.at(index)->data()}});
        });
    }
    // A read-only card shows the category but never changes it.
    const bool allowed = delegate->shouldAllowCategories();
    const bool editable = allowed && !isReadOnly();
    row->setMustBeHidden(!allowed);
    row->setAlwaysEdited(editable);
    popUp->setReallyEnabled(editable);
    popUp->sizeToFit();
    details->contactDetailsView()->adjustSubviews();
}

QObject *WABContactLocalKeyNoteController::printTemplateSource() const
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactPrintModel"));
}
