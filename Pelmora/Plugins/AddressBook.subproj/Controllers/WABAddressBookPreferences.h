#pragma once

#include "WPKPreferenceClient.h"

#include <QMap>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class WABAddressBookController;

// The Contacts pane of the preferences window: the order of names, the
// default country of postal addresses, how dragged contacts become vCard
// files, notes in vCards and the completion of addresses. A change of the
// name order re-sorts the contact lists at once, keeping their selection.
//
// Registered by the class name "WABAddressBookPreferences"; the contact
// list it re-sorts is the shared WABAddressBookController unless set.
class WABAddressBookPreferences : public WPKPreferenceClient, public WPKPreferenceClientHelp
{
    Q_OBJECT

public:
    explicit WABAddressBookPreferences(QObject *parent = nullptr);
    ~WABAddressBookPreferences() override;
    static WABAddressBookPreferences *sharedInstance();

    // Builds the icon item and the pane; on a first start ("FullNameOrder"
    // unset) stores the defaults, else shows the stored values.
    Q_INVOKABLE void setupPreferences();

    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    // First name first and the address book's default country ("us" when
    // it has none); nothing is stored until saved.
    void defaultsActivated(QObject *sender) override;
    // Stores the five values and applies the name order.
    void savePreferences() override;
    void loadPreferences();
    // WPKPreferenceClientHelp
    QUrl helpURL() override;

    // Country code -> country name, as the address editors offer them.
    static const QMap<QString, QString> &countryCodeDictionary();

    // The controls. Name order: 0 first name first, 1 last name first;
    // files: 0 one vCard file for all dragged contacts, 1 one per contact.
    QButtonGroup *nameOrderGroup();
    QComboBox *countryPopUp();
    QButtonGroup *filesGroup();
    QCheckBox *exportNotesButton();
    QCheckBox *autoFillButton();

    // Single values stored as their control changes.
    void prefFullNameOrderActivated();
    void filesMatrixActivated();
    void autofillButtonActivated();

    // The list re-sorted when the order of names changes (tests).
    void setContactList(WABAddressBookController *list) { m_list = list; }

private:
    void buildPane();
    WABAddressBookController *contactList() const;

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
    QButtonGroup *m_nameOrder = nullptr;
    QComboBox *m_country = nullptr;
    QButtonGroup *m_files = nullptr;
    QCheckBox *m_exportNotes = nullptr;
    QCheckBox *m_autoFill = nullptr;
    QPointer<WABAddressBookController> m_list;
};
