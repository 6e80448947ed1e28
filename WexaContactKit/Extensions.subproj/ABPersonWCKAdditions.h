#pragma once

// The contact record's services for raw address-book persons and groups
// (parsed vCards, directory look-ups, records from peers): property lists,
// display names, addresses, merge and replacement, categories, sorting and
// the sequential archives. The person functions keep their own name-order
// and HTML-mode flags, apart from the contact record's.

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Coding.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace platform {
class KeyedUnarchiver;
}
class WCKPerson;

namespace ABPersonWCKAdditions {

QStringList defaultABPersonProperties();
QStringList defaultABPersonPropertiesAndOnlyProperties();
QStringList defaultWCKPersonProperties();
QStringList defaultWCKPersonPropertiesAndOnlyProperties();
QStringList defaultPersonProperties();
QStringList defaultPersonPropertiesAndOnlyProperties();
void loadDefaultProperties();

// The scratch folder of printed cards, shared with the contact record's
// (its HTML forms are the same folder).
bool createCache();
void cleanCache();
bool createHtmlCache();
void cleanHtmlCache();
// The vCards of a text, one per BEGIN:VCARD ... END:VCARD block.
QList<QByteArray> arrayOfVCardData(const QString &text);

// A new free person with other's values of the default list and its picture.
platform::ABPersonPtr personWithPerson(const platform::ABPerson &other);
platform::ABPersonPtr personWithPerson(const WCKPerson &other);
// The person's values with multi-values as they are, without "ABPropertyTypes".
QVariantMap wckDictionaryRepresentation(const platform::ABPerson &person);
// Takes every value of other: new values written first, then what other lacks removed.
void replaceWithPerson(platform::ABPerson &person, const platform::ABPerson &other);
// A new free person merging person (existing) with other (incoming), every property kept.
platform::ABPersonPtr mergeWithPerson(const platform::ABPerson &person, const platform::ABPerson &other);

QStringList parentGroupUids(const platform::ABPerson &person);
bool hasNote(const platform::ABPerson &person);
QString vcardStringRepresentation(const platform::ABPerson &person);
QString vCardRepresentationAsString(const platform::ABPerson &person);
QString vCardRepresentationAsStringWithNote(const platform::ABPerson &person);

void fullNameWithFirstAndLast(bool firstAndLast);
bool isFirstAndLast();
void setHtmlMode(bool on);
bool htmlMode();
QString displayName(const platform::ABPerson &person);
QString displayFullName(const platform::ABPerson &person);
QString displayPhoneticFullName(const platform::ABPerson &person);
QString displayFullNameStartingWithFirstName(const platform::ABPerson &person);
QString displayFullNameStartingWithName(const platform::ABPerson &person);
QString displayOrganizationName(const platform::ABPerson &person);
QString displayFullNameWithOrgName(const platform::ABPerson &person);
QString displayOrgNameWithFullName(const platform::ABPerson &person);

QString prettyPrintPhoneNumber(const QString &number);
QString prettyPrintFormattedAddress(const QVariantMap &address);
QString prettyPrintAddress(const QVariantMap &address);
QString prettyPrintHtmlAddress(const QVariantMap &address);
QVariantMap addressRepresentationDictionary();

// Categories of a person or group (kWCKLabelProperty).
QSet<QString> categoryIds(const platform::ABRecord &record);
QString primaryCategoryId(const platform::ABRecord &record);
void addCategoriesIds(platform::ABRecord &record, const QSet<QString> &ids);
void removeCategoriesIds(platform::ABRecord &record, const QSet<QString> &ids);
void setPrimaryCategoryId(platform::ABRecord &record, const QString &id);

} // namespace ABPersonWCKAdditions

// Sort functions of raw persons (-1, 0, 1; ties by unique id). Values
// present sort before missing ones.
int WCKABPersonCompareABProperty(const platform::ABPerson &a, const platform::ABPerson &b, const QString &property);
int WCKABPersonCompareABMultiValueProperty(const platform::ABPerson &a, const platform::ABPerson &b,
                                           const QString &property);
int WCKABPersonCompareABMonoProperty(const platform::ABPerson &a, const platform::ABPerson &b,
                                     const QString &property);
int WCKABPersonCompareFullName(const platform::ABPerson &a, const platform::ABPerson &b);
int WCKABPersonCompareDisplayName(const platform::ABPerson &a, const platform::ABPerson &b);
int WCKABPersonCompareCustomFieldWithLabel(const platform::ABPerson &a, const platform::ABPerson &b,
                                           const QString &label);

namespace ABGroupWCKAdditions {
QStringList defaultGroupProperties();
void loadDefaultProperties();
}

// Sequential archives of raw records for peers. A person is its values of
// the default list; a group its four properties, member and subgroup counts,
// the members, the subgroups and its last parent. Decoding checks kinds and
// bounds the counts.
class ABPersonCoding : public platform::Coding
{
public:
    static constexpr int kMaxProperties = 1000;
    explicit ABPersonCoding(platform::ABPersonPtr person) : m_person(std::move(person)) {}
    platform::ABPersonPtr person() const { return m_person; }
    QString archiveClassName() const override { return QStringLiteral("ABPerson"); }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);

private:
    platform::ABPersonPtr m_person;
    mutable QVariantMap m_archivedForm; // archivers know objects by address: keep them alive
};

class ABGroupCoding : public platform::Coding
{
public:
    static constexpr quint64 kMaxMembers = 200000;
    static constexpr quint64 kMaxSubgroups = 10000;
    explicit ABGroupCoding(platform::ABGroupPtr group) : m_group(std::move(group)) {}
    platform::ABGroupPtr group() const { return m_group; }
    QString archiveClassName() const override { return QStringLiteral("ABGroup"); }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);
    static QStringList allowedArchiveClasses();

    // A decoded group is free: an address book keeps its memberships, so the
    // decoded members, subgroups and parent wait here until the group is
    // added to a book.
    const QList<platform::ABPersonPtr> &decodedMembers() const { return m_members; }
    const QList<std::shared_ptr<ABGroupCoding>> &decodedSubgroups() const { return m_subgroups; }
    QString decodedParentUniqueId() const { return m_parentId; }
    // Adds the decoded group to book with its members and subgroups (a record
    // the book already holds under the same unique id stands in for the
    // decoded one), under its parent when the book holds that; false when
    // the book refused a record.
    bool addToAddressBook(platform::ABAddressBook &book) const;

private:
    platform::ABGroupPtr m_group;
    QList<platform::ABPersonPtr> m_members;
    QList<std::shared_ptr<ABGroupCoding>> m_subgroups;
    QString m_parentId;
    mutable QList<platform::CodingPtr> m_parts; // archivers know objects by address: keep them alive
};
