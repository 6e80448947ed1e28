#include "WABContactSharingKeyNoteController.h"

#include "WABCardMetalButtons.h"
#include "WABRDVStrings.h"

#include "WABContactSharingCategoryValueTransformer.h"
#include "WABRDVLabelRow.h"
#include "WABRDVController.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WCKRemotePerson.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>

namespace {

WCKRemotePersonPtr remote(const WCKPersonPtr &person)
{
    return std::dynamic_pointer_cast<WCKRemotePerson>(person);
}

// The plug-in's own menus name an item's action in "action"; the menu bar's
// items carry their selector through the responder chain.
bool isLabelAction(const QAction &item)
{
    QString action = item.property("action").toString();
    if (action.isEmpty())
        action = QString::fromLatin1(platform::ResponderChain::selectorOfAction(&item));
    return action == QLatin1String("markCardWithLabelActivated:") || action == QLatin1String("markCardWithLabelMenuItemActivated:")
        || action == QLatin1String("markContactWithLabelActivated:");
}

// A label item holds its category's id, or (in the menu bar) the category.
QString categoryIdOf(const QVariant &data)
{
    if (data.typeId() == QMetaType::QString)
        return data.toString();
    return platform::valueForKey(data, QStringLiteral("uniqueId")).toString();
}

} // namespace

WABContactSharingKeyNoteController::WABContactSharingKeyNoteController(WABRDVController *controller,
    const QString &bundlePath, bool readOnly, QObject *parent)
    : WABKContactKeyNoteController(bundlePath, readOnly, parent)
    , m_controller(controller)
{
    // The labels a peer's contact offers are the peer's, not our own.
    setLabelDataSource(nullptr);
    WABCardMetalButtons::useOnContactCard(*this, rdvString("Edit Contact"));
    if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(contactDetailsView()->view(kWCKLabelProperty)))
        connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, &WABContactSharingKeyNoteController::labelChosen);
}

WABContactSharingKeyNoteController::~WABContactSharingKeyNoteController() = default;

void WABContactSharingKeyNoteController::setDisplayedContact(const WCKPersonPtr &contact)
{
    WABKContactKeyNoteController::setDisplayedContact(contact);
    refreshLabelRow();
}

void WABContactSharingKeyNoteController::refreshLabelRow()
{
    const auto categories = m_controller->categoryControllerForContact(remote(displayedContact()).get());
    WABKContactDocumentProtocol *delegate = documentDelegate();
    const WCKPersonPtr contact = currentContact();
    const bool editable = delegate && !isReadOnly() && delegate->shouldEditDocument(this);
    m_transformer = WABRDVLabelRow::apply(contactDetailsView(), categories, delegate && delegate->shouldAllowCategories(),
        contact ? contact->primaryCategoryId() : QString(), editable);
}

void WABContactSharingKeyNoteController::labelChosen(int row)
{
    const bool changed = WABRDVLabelRow::choose(m_controller, m_transformer.get(), row,
        isEdited() ? editedContact() : nullptr, remote(displayedContact()));
    // Shows what the contact holds now: the new label, or the old one back.
    if (!isEdited() || !changed)
        refreshLabelRow();
}

WABRDVMenuRules::ItemState WABContactSharingKeyNoteController::categoryItemState(const QString &categoryId) const
{
    const WCKPersonPtr contact = currentContact();
    const auto categories = m_controller->categoryControllerForContact(remote(displayedContact()).get());
    if (!categories || !contact)
        return WABRDVMenuRules::cardCategoryItem(false, false, false, false);
    bool ticked = false;
    for (const WABCategorySharedPtr &category : categories->categoriesForUniqueIds(contact->categoryIds().values()))
        ticked = ticked || category->uniqueId() == categoryId;
    const bool listed = !categoryId.isEmpty() && categories->representedDictionary().contains(categoryId);
    WABKContactDocumentProtocol *delegate = documentDelegate();
    const bool editable = delegate && delegate->shouldEditDocument(const_cast<WABContactSharingKeyNoteController *>(this));
    return WABRDVMenuRules::cardCategoryItem(true, listed, ticked, editable);
}

bool WABContactSharingKeyNoteController::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    // Saving, editing, dialling and mailing follow the card as for a local contact.
    if (!isLabelAction(*item))
        return WABKContactKeyNoteController::validateMenuItem(item);
    const WABRDVMenuRules::ItemState state = categoryItemState(categoryIdOf(item->data()));
    item->setEnabled(state.enabled);
    item->setCheckable(true);
    item->setChecked(state.checked);
    return state.enabled;
}
