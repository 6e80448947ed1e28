#include "WCMKPersonDirectory.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKContactSource.h"

#include "platform/addressbook/ABGlobals.h"

namespace {

class ContactStoreDirectory : public WCMKPersonDirectory
{
public:
    static WCKPersonPtr personOf(const QVariant &person) { return person.value<WCKPersonPtr>(); }

    QList<WCMKPersonCompletion::Candidate> search(const QString &typed, bool *byAddress) const override
    {
        *byAddress = false;
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        if (!book || typed.isEmpty())
            return {};
        const QString nameProperty = WCKPerson::isFirstAndLast() ? platform::kABFirstNameProperty
                                                                 : platform::kABLastNameProperty;
        QList<WCKRecordPtr> found = book->recordsMatchingSearchElement(
            WCKPerson::searchElementForProperty(nameProperty, {}, {}, typed, platform::kABPrefixMatch));
        QString property = nameProperty;
        if (found.isEmpty()) {
            found = book->recordsMatchingSearchElement(
                WCKPerson::searchElementForProperty(platform::kABEmailProperty, {}, {}, typed, platform::kABPrefixMatch));
            property = platform::kABEmailProperty;
            *byAddress = true;
        }
        QList<WCMKPersonCompletion::Candidate> out;
        for (const WCKRecordPtr &record : found) {
            const auto person = std::dynamic_pointer_cast<WCKPerson>(record);
            if (!person)
                continue;
            out.append({QVariant::fromValue(person), person->displayFullName(),
                        *byAddress ? QString() : person->valueForProperty(property).toString(),
                        wcmkMultiValueTexts(person->valueForProperty(platform::kABEmailProperty))});
        }
        return out;
    }
    QString displayName(const QVariant &person) const override
    {
        const WCKPersonPtr p = personOf(person);
        return p ? p->displayName() : QString();
    }
    QString displayFullName(const QVariant &person) const override
    {
        const WCKPersonPtr p = personOf(person);
        return p ? p->displayFullName() : QString();
    }
    QStringList emails(const QVariant &person) const override
    {
        const WCKPersonPtr p = personOf(person);
        return p ? wcmkMultiValueTexts(p->valueForProperty(platform::kABEmailProperty)) : QStringList();
    }
    bool isCompany(const QVariant &person) const override
    {
        const WCKPersonPtr p = personOf(person);
        return p && p->isCompany();
    }
};

} // namespace

std::shared_ptr<WCMKPersonDirectory> WCMKPersonDirectory::contactStore()
{
    return std::make_shared<ContactStoreDirectory>();
}
