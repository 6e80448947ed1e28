#pragma once

#include "WABRDVMenuRules.h"

#include "WABKContactKeyNoteController.h"

#include <memory>

class QAction;
class WABContactSharingCategoryValueTransformer;
class WABRDVController;

// The card of a peer's shared contact: the address-book kit's card whose
// label row lists the peer's categories (not the program's own). Choosing
// a label outside edit mode sends it to the owner at once (put back when it
// cannot go); in edit mode it waits for the save of the edit. The row shows
// only while the contact's peer has a category list, editable only when the
// peer lets its book be edited.
class WABContactSharingKeyNoteController : public WABKContactKeyNoteController
{
    Q_OBJECT
public:
    WABContactSharingKeyNoteController(WABRDVController *controller, const QString &bundlePath, bool readOnly,
        QObject *parent = nullptr);
    ~WABContactSharingKeyNoteController() override;

    void setDisplayedContact(const WCKPersonPtr &contact) override;

    // The transformer of the label row; null while the peer has no list.
    const WABContactSharingCategoryValueTransformer *categoryTransformer() const { return m_transformer.get(); }
    // A label item of the menus (its data: the category id).
    WABRDVMenuRules::ItemState categoryItemState(const QString &categoryId) const;
    // Label items by their category, the card's own commands as the kit's
    // card answers them.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const override;
    // The label row's choice: the category of that row.
    void labelChosen(int row);

private:
    void refreshLabelRow();

    WABRDVController *m_controller;
    std::unique_ptr<WABContactSharingCategoryValueTransformer> m_transformer;
};
