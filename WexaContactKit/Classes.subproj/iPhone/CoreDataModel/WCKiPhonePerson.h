#pragma once

// A person of the phone contact store, read and written by address book
// property name like the address book's own persons: single values are
// attributes, multi-valued properties are property rows seen through phone
// multi-values, related names are role rows, categories are category
// objects and the picture is an image object. Every change made through the
// property operations stamps the modification date.

#include "WCKiPhoneMultiValue.h"
#include "WCKiPhoneRecord.h"

#include <QHash>

class WCKiPhoneGroup;
class WCKiPhoneProperty;

class WCKiPhonePerson : public WCKiPhoneRecord
{
    Q_OBJECT
public:
    using WCKiPhoneRecord::WCKiPhoneRecord;

    // A new person inserted into the store's context (nullptr without a store).
    static WCKiPhonePerson *create(WCKiPhoneAddressBook *addressBook);

    // The 35 property names of the dictionary forms.
    static QStringList properties();
    QStringList propertiesOfClass() const override { return properties(); }
    // Names the person does not handle raise "Unknown Property!".
    QVariant valueForProperty(const QString &property) const override;
    void setValueForProperty(const QVariant &value, const QString &property) override;
    void removeValueForProperty(const QString &property) override;

    // The six multi-valued properties kept as rows. Getters answer the
    // cached view (built from the rows on first read; nothing without rows).
    // Setters take a phone multi-value (kept as the view itself), an address
    // book multi-value (converted) or nothing (all rows go); any other value
    // raises "Unknown MultiValue class!".
    WCKiPhoneMultiValuePtr emailAddressesProperty() const;
    WCKiPhoneMultiValuePtr phoneNumbersProperty() const;
    WCKiPhoneMultiValuePtr otherDatesProperty() const;
    WCKiPhoneMultiValuePtr urlsProperty() const;
    WCKiPhoneMultiValuePtr postalAddressesProperty() const;
    WCKiPhoneMultiValuePtr customFieldsProperty() const;
    void setEmailAddressesProperty(const QVariant &multiValue);
    void setPhoneNumbersProperty(const QVariant &multiValue);
    void setOtherDatesProperty(const QVariant &multiValue);
    void setUrlsProperty(const QVariant &multiValue);
    void setPostalAddressesProperty(const QVariant &multiValue);
    void setCustomFieldsProperty(const QVariant &multiValue);

    // Writing a multi-value under one of the six keys: the key's rows are
    // replaced by new ones (answered in entry order).
    QList<WCKiPhoneProperty *> _setMultiValue(const QVariant &multiValue, const QString &transientKey);
    QList<WCKiPhoneProperty *> _makeMultiValue(const WCKiPhoneMultiValuePtr &multiValue, const QString &transientKey);
    QList<WCKiPhoneProperty *> _insertPersistentObjectsForEntityName(const QString &entityName,
                                                                    const WCKiPhoneMultiValue &multiValue);
    // The rows of one of the row relationships ("emailAddresses", ...).
    QList<WCKiPhoneProperty *> propertyRowsForKey(const QString &relationship) const;

    // The picture; more than 102400 bytes are shrunk to fit 320 by 320 and
    // kept as JPEG.
    QByteArray imageData() const;
    void setImageData(const QByteArray &data);

    QList<WCKiPhoneGroup *> parentGroups() const;

    // Display names, with "No Name" / "No Organization Name" for missing parts.
    static bool isFirstAndLast() { return true; }
    QString displayName() const;
    QString displayFullName() const;
    QString displayFullNameStartingWithFirstName() const;
    QString displayFullNameStartingWithName() const;
    QString displayOrganizationName() const;
    QString displayOrganizationAndUnitName() const;
    QString displayFullNameWithOrgName() const;
    QString displayOrgNameWithFullName() const;
    // The phone store writes no vCards: both answer the empty text.
    QString vCardRepresentationAsString() const { return QString(); }
    QString vCardRepresentationAsStringWithNote() const { return QString(); }
    // By unique id: -1, 0 or 1.
    int compare(const WCKiPhonePerson *other) const;

    // The six multi-value keys read and write through their getters and setters.
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    // A refresh drops the rows read; the multi-values built from them go too.
    void didTurnIntoFault() override;

private:
    WCKiPhoneMultiValuePtr multiValueForTransientKey(const QString &transientKey) const;
    void setMultiValueForTransientKey(const QVariant &multiValue, const QString &transientKey);
    void deleteRows(const QList<WCKiPhoneProperty *> &rows);
    QList<WCKiPhoneProperty *> instantMessageRows(const QString &serviceName) const;
    QVariant relatedNamesMultiValue() const;
    void setHomePage(const QVariant &value);

    // The multi-value views by transient key; transient, so not in the rows.
    mutable QHash<QString, WCKiPhoneMultiValuePtr> m_multiValues;
};

// The localized, case-insensitive order of the display names, then the
// unique ids: -1, 0 or 1.
int WCKiPhonePersonCompareDisplayName(const WCKiPhonePerson *person1, const WCKiPhonePerson *person2);
