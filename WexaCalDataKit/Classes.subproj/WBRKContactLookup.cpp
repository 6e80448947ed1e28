#include "WBRKContactLookup.h"

#if __has_include(<WCKAddressBook.h>)
#include <WCKAddressBook.h>
#include <WCKMultiValue.h>
#include <WCKPerson.h>

#include "platform/addressbook/ABGlobals.h"
#define WBRK_HAVE_CONTACT_STORE 1
#endif

#include <QMutex>

namespace {

std::optional<WBRKContactCard> fromSharedAddressBook(const QString &uniqueId)
{
#ifdef WBRK_HAVE_CONTACT_STORE
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    if (!person)
        return std::nullopt;
    WBRKContactCard card{person->displayName(), {}};
    if (const auto emails = WCKMultiValue::fromVariant(person->valueForProperty(platform::kABEmailProperty)))
        card.primaryEmail = WCKMultiValue::primaryValue(*emails).toString();
    return card;
#else
    // Built without the contact library: no contact ever resolves, so the
    // records keep the names and addresses they store.
    Q_UNUSED(uniqueId);
    return std::nullopt;
#endif
}

WBRKContactLookup::WBRKEmailMatches matchesInSharedAddressBook(const QString &email)
{
    WBRKContactLookup::WBRKEmailMatches matches;
#ifdef WBRK_HAVE_CONTACT_STORE
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return matches;
    const platform::ABSearchElement element = platform::ABSearchElement::searchElementForProperty(
        platform::kABPersonRecordType, platform::kABEmailProperty, {}, {}, email, platform::kABEqualCaseInsensitive);
    for (const auto &record : book->recordsMatchingSearchElement(element)) {
        if (record)
            matches.uniqueIds.append(record->uniqueId());
    }
    if (const auto me = book->me())
        matches.meUniqueId = me->uniqueId();
#else
    Q_UNUSED(email);
#endif
    return matches;
}

WBRKContactLookup::EmailResolver &currentEmailResolver()
{
    static WBRKContactLookup::EmailResolver resolver;
    return resolver;
}

QMutex &resolverLock()
{
    static QMutex lock;
    return lock;
}

WBRKContactLookup::Resolver &currentResolver()
{
    static WBRKContactLookup::Resolver resolver;
    return resolver;
}

} // namespace

namespace WBRKContactLookup {

std::optional<WBRKContactCard> contactForUniqueId(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return std::nullopt;
    Resolver resolver;
    {
        QMutexLocker locker(&resolverLock());
        resolver = currentResolver();
    }
    return resolver ? resolver(uniqueId) : fromSharedAddressBook(uniqueId);
}

void setResolver(Resolver resolver)
{
    QMutexLocker locker(&resolverLock());
    currentResolver() = std::move(resolver);
}

WBRKEmailMatches matchesForEmail(const QString &email)
{
    if (email.isEmpty())
        return {};
    EmailResolver resolver;
    {
        QMutexLocker locker(&resolverLock());
        resolver = currentEmailResolver();
    }
    return resolver ? resolver(email) : matchesInSharedAddressBook(email);
}

QString ownerOf(const WBRKEmailMatches &matches, EmailOwner owner)
{
    if (matches.uniqueIds.isEmpty())
        return {};
    if (owner == EmailOwner::MeCardFirst && !matches.meUniqueId.isEmpty()
        && matches.uniqueIds.contains(matches.meUniqueId))
        return matches.meUniqueId;
    return matches.uniqueIds.last();
}

QString uniqueIdForEmail(const QString &email, EmailOwner owner)
{
    return ownerOf(matchesForEmail(email), owner);
}

void setEmailResolver(EmailResolver resolver)
{
    QMutexLocker locker(&resolverLock());
    currentEmailResolver() = std::move(resolver);
}

} // namespace WBRKContactLookup
