#pragma once

#include "WABAddressBookMultipleEdition.h"

#include "WCKPerson.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class WABCustomLabelSheet;

// The sheet that sets, adds, replaces or removes the same values in many
// contacts at once. The fields offer the values the contacts already
// hold; typing in a field ticks its box while the field holds text. OK
// writes into the contacts selected in the list at that moment and saves
// the book; nothing is written before.
class WABAddressBookMultipleEditionController : public QObject
{
    Q_OBJECT

public:
    enum Row { LastName, FirstName, JobTitle, Organization, Street, City, Zip, State, Country };
    enum Multi { Phone, Email, Url, Custom };

    explicit WABAddressBookMultipleEditionController(QObject *parent = nullptr);
    ~WABAddressBookMultipleEditionController() override;

    // Fills the completions from the contacts and shows the sheet on parent.
    void showMultipleEditionPanelWithContacts(const QList<WCKPersonPtr> &contacts, QWidget *parent = nullptr);
    QDialog *panel() const { return m_panel; }

    QCheckBox *checkBox(Row row) const;
    QComboBox *field(Row row) const;
    QComboBox *actionPopUp(Multi multi) const;
    QComboBox *labelPopUp(Multi multi) const;
    QComboBox *valueField(Multi multi) const;
    QComboBox *addressActionPopUp() const { return m_addressAction; }
    QComboBox *addressLabelPopUp() const { return m_addressLabel; }
    QComboBox *countryCodePopUp() const { return m_countryCode; }
    QCheckBox *categoryCheckBox() const { return m_categoryBox; }
    QComboBox *categoryPopUp() const { return m_category; }
    bool addressEditingEnabled() const { return m_addressEditing; }

    // What the sheet's controls say.
    WABAddressBookMultipleEdition::Edition edition() const;
    // Writes the edition and the ticked category into the contacts.
    void applyEditionToContacts(const QList<WCKPersonPtr> &contacts);

    // OK: the contacts the selection source gives now (the list's
    // selection unless set), then the book is saved; Cancel writes nothing.
    void setSelectionSource(std::function<QList<WCKPersonPtr>()> source) { m_selection = std::move(source); }
    void okActivated();
    void cancelActivated();

    // The custom field's label pop-up: the custom-field labels of the
    // custom-label store, a separator and "Add Custom Label...", which asks
    // for a new label on a sheet; the label confirmed is kept (once) and
    // selected, a cancelled sheet selects the first label.
    void updateCustomLabelPopUp();
    void addCustomLabelActivated();
    WABCustomLabelSheet *customLabelSheet() const { return m_customLabelSheet; }
    // Whether the pop-up holds labels besides "Add Custom Label...".
    bool customLabelPopUpHasLabels() const;

Q_SIGNALS:
    void didEndEditing(WABAddressBookMultipleEditionController *controller);

private:
    void build();
    void selectAction(QComboBox *popUp, int tag);

    QPointer<QDialog> m_panel;
    QCheckBox *m_boxes[9] = {};
    QComboBox *m_fields[9] = {};
    QComboBox *m_actions[4] = {};
    QComboBox *m_labels[4] = {};
    QComboBox *m_values[4] = {};
    QComboBox *m_addressAction = nullptr;
    QComboBox *m_addressLabel = nullptr;
    QCheckBox *m_countryCodeBox = nullptr;
    QComboBox *m_countryCode = nullptr;
    QCheckBox *m_categoryBox = nullptr;
    QComboBox *m_category = nullptr;
    bool m_addressEditing = false;
    WABCustomLabelSheet *m_customLabelSheet = nullptr;
    std::function<QList<WCKPersonPtr>()> m_selection;
};
