// Merging two versions of a contact, and storing one version into a record.

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WCKPersonMerge.h"

#include "platform/foundation/Log.h"

using namespace platform;

WCKPersonPtr WCKPerson::mergeWithPerson(const WCKPerson &other, QVariantMap *flags) const
{
    auto result = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, uniqueId()}});
    const auto put = [&](const QString &property, const QVariant &value) {
        if (value.isValid())
            result->setValueForProperty(value, property);
    };
    const auto flag = [&](const QString &property, const QVariant &value) {
        if (flags)
            flags->insert(property, value);
    };

    QByteArray image = other.carriedImageData();
    if (image.isEmpty())
        image = carriedImageData();
    if (!image.isEmpty())
        result->setImageData(image);

    put(kABPersonFlags, valueForProperty(kABPersonFlags));
    // The merge is stored into this record, which takes every property of
    // it: this record's dates go with it, or storing would erase the date
    // the contact was created.
    put(kABCreationDateProperty, valueForProperty(kABCreationDateProperty));
    put(kABModificationDateProperty, valueForProperty(kABModificationDateProperty));
    const QVariant rating = other.valueForProperty(kWCKRatingProperty);
    put(kWCKRatingProperty, rating.isValid() ? rating : valueForProperty(kWCKRatingProperty));

    for (const QString &property :
         {kABLastNameProperty, kABFirstNameProperty, kABMiddleNameProperty, kABNicknameProperty, kABMaidenNameProperty,
          kABSuffixProperty, kABTitleProperty, kABOrganizationProperty, kABJobTitleProperty, kABDepartmentProperty,
          kWCKUnitTwoProperty, kWCKUnitThreeProperty, kWCKIdceeProperty, kABFirstNamePhoneticProperty,
          kABLastNamePhoneticProperty, kABMiddleNamePhoneticProperty, kABHomePageProperty, kWCKCategoryProperty,
          kWCKStockProperty, kWCKDivisionProperty, kWCKIndustryProperty, kWCKEmployeesProperty, kWCKRegionProperty,
          kWCKTerritoryProperty, kWCKSicProperty, kWCKAPEProperty, kWCKBankNumberProperty, kWCKCustomerNumberProperty,
          kWCKVATNumberProperty}) {
        const QVariant mine = valueForProperty(property), theirs = other.valueForProperty(property);
        if (theirs.isValid()) {
            put(property, theirs);
            flag(property, mine.isValid() ? 2 : 1);
        } else {
            put(property, mine);
            flag(property, 0);
        }
    }

    const auto [birthday, birthdayFlag] =
        WCKPersonMerge::mergeBirthdays(valueForProperty(kABBirthdayProperty), other.valueForProperty(kABBirthdayProperty));
    put(kABBirthdayProperty, birthday);
    flag(kABBirthdayProperty, birthdayFlag);

    const auto putList = [&](const QString &property, const ABMultiValue &list) {
        if (!list.isEmpty())
            result->setValueForProperty(list.toVariant(), property);
    };
    const auto mergeList = [&](const QString &property, bool withFlags) {
        QVariantMap entryFlags;
        putList(property, WCKPersonMerge::mergeMultiValues(valueForProperty(property), other.valueForProperty(property),
                                                           withFlags ? &entryFlags : nullptr));
        if (withFlags)
            flag(property, entryFlags);
    };
    mergeList(kABEmailProperty, true);
    putList(kABOtherDatesProperty, WCKPersonMerge::mergeDateMultiValues(valueForProperty(kABOtherDatesProperty),
                                                                        other.valueForProperty(kABOtherDatesProperty)));
    mergeList(kABPhoneProperty, true);
    {
        QVariantMap entryFlags;
        putList(kABAddressProperty, WCKPersonMerge::mergeAddresses(valueForProperty(kABAddressProperty),
                                                                   other.valueForProperty(kABAddressProperty),
                                                                   &entryFlags));
        flag(kABAddressProperty, entryFlags);
    }
    for (const QString &property : {kABAIMInstantProperty, kABICQInstantProperty, kABMSNInstantProperty,
                                    kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty,
                                    kABURLsProperty, kABRelatedNamesProperty})
        mergeList(property, true);
    mergeList(kWCKLabelProperty, false);
    mergeList(kWCKCustomFieldProperty, true);

    const auto [note, noteFlag] = WCKPersonMerge::mergeNotes(valueForProperty(kABNoteProperty).toString(),
                                                             other.valueForProperty(kABNoteProperty).toString());
    if (!note.isEmpty())
        put(kABNoteProperty, note);
    flag(kABNoteProperty, noteFlag);
    return result;
}

QByteArray WCKPerson::carriedImageData() const
{
    const QByteArray stored = imageData();
    if (!stored.isEmpty() || isRecorded() || keepsWritesInCache())
        return stored;
    // A card read from a file holds its picture in its own person, which no
    // book holds yet: an imported card brings it to the merge as well.
    const ABPersonPtr person = abPerson();
    return person && !person->addressBook() ? person->imageData() : stored;
}

void WCKPerson::replaceWithWCKPerson(const WCKPerson &other)
{
    if (&other == this)
        return;
    log(QStringLiteral("replaceWithWCKPerson %1 into %2").arg(other.uniqueId(), uniqueId()));
    const QVariantMap theirs = other.dictionaryRepresentation();
    const QVariantMap mine = dictionaryRepresentation();
    const bool direct = !isRecorded() && !keepsWritesInCache();
    // New values first; only then what the other record lacks goes, so a
    // value the book refuses never costs the old one.
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
        if (it.key() == kABUIDProperty)
            continue;
        if (direct) {
            std::lock_guard guard(m_lock);
            cache().insert(it.key(), it.value());
            m_personHoldsCache = false;
        } else if (it.value() != mine.value(it.key()) || !mine.contains(it.key())) {
            setValueForProperty(it.value(), it.key());
        }
    }
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
        if (it.key() == kABUIDProperty || theirs.contains(it.key()))
            continue;
        if (direct) {
            std::lock_guard guard(m_lock);
            cache().remove(it.key());
            m_personHoldsCache = false;
        } else {
            removeValueForProperty(it.key());
        }
    }
    // An empty, non-null picture stands for one that was not sent: keep ours.
    const QByteArray image = other.imageData();
    if (image.isNull() || !image.isEmpty())
        setImageData(image);
    const QString primary = other.primaryCategoryId();
    if (!primary.isEmpty() && primary != primaryCategoryId())
        setPrimaryCategoryId(primary);
}
