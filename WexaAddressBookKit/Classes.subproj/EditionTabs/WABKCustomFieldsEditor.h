#pragma once

#include "WABKEditionTabLogic.h"
#include "WABKLabelledListEditor.h"

// The custom fields of a contact: pairs of a name (the label, a text of the
// user's) and a text. The primary field shows first, the others by name.
// In a cell edit Tab and Shift-Tab walk down and up the column (wrapping),
// Return commits and leaves the table focused.
class WABKCustomFieldsEditor : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKCustomFieldsEditor(QObject *parent = nullptr);

    static WABKListEditorFamily family();

    void loadFromContact(const WCKRecord &contact) override;
    // What a key ending the edit of row's text does (the editor's keys call it).
    void endTextEditing(int row, WABKTextMovement movement);

protected:
    QVariant newValue() const override;
    QString newRowLabel() const override;
    // The names met on load in the order the rows show them, so that a new
    // field takes the first row's name.
    QStringList loadedLabelsInOfferOrder() const override;
};
