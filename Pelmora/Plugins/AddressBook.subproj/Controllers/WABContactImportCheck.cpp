#include "WABContactImportCheck.h"

#include "platform/addressbook/ABGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace {

QString text(const WCKPerson &person, const QString &property)
{
    return person.valueForProperty(property).toString();
}

bool isCompany(const WCKPerson &person)
{
    return (person.valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
}

// Last name, then first name: compared as a pair, no joined text to build
// for each contact of the book.
using NameKey = std::pair<QString, QString>;

// The first card of a key answers for it; a later card with the same key
// takes the first one's list at the end.
template<typename Key>
void index(QHash<Key, qsizetype> &cardsByKey, const Key &key, qsizetype card, QList<qsizetype> &sameAs)
{
    const auto it = cardsByKey.constFind(key);
    if (it == cardsByKey.cend())
        cardsByKey.insert(key, card);
    else
        sameAs[card] = *it;
}

} // namespace

QList<QList<WCKPersonPtr>> WABContactImportCheck::candidates(const QList<WCKPersonPtr> &existing,
                                                             const QList<WCKPersonPtr> &cards)
{
    QList<QList<WCKPersonPtr>> found(cards.size());
    // An empty book has no candidate: the cards are not read.
    if (existing.isEmpty())
        return found;
    QList<qsizetype> sameAs(cards.size(), -1);
    QHash<QString, qsizetype> byOrganization;
    QHash<NameKey, qsizetype> byName;
    // The cards' last names: a contact whose last name no card has is passed
    // over without its first name read (most of the book).
    QSet<QString> lastNames;
    // Most cards are people with a name of their own: sized once for them
    // rather than grown and rehashed as they come.
    byName.reserve(cards.size());
    lastNames.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (!cards[i])
            continue;
        const WCKPerson &card = *cards[i];
        const QString organization = text(card, platform::kABOrganizationProperty);
        if (isCompany(card) && !organization.isEmpty()) {
            index(byOrganization, organization, i, sameAs);
            continue;
        }
        NameKey name{text(card, platform::kABLastNameProperty), text(card, platform::kABFirstNameProperty)};
        if (!name.first.isEmpty() || !name.second.isEmpty()) {
            lastNames.insert(name.first);
            index(byName, name, i, sameAs);
        }
    }
    if (byOrganization.isEmpty() && byName.isEmpty())
        return found;
    for (const WCKPersonPtr &person : existing) {
        if (!person)
            continue;
        if (!byOrganization.isEmpty()) {
            const QString organization = text(*person, platform::kABOrganizationProperty);
            const auto it = organization.isEmpty() ? byOrganization.cend() : byOrganization.constFind(organization);
            if (it != byOrganization.cend())
                found[*it] << person;
        }
        if (!byName.isEmpty()) {
            QString last = text(*person, platform::kABLastNameProperty);
            if (!lastNames.contains(last))
                continue;
            const auto it = byName.constFind(NameKey{std::move(last), text(*person, platform::kABFirstNameProperty)});
            if (it != byName.cend())
                found[*it] << person;
        }
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (sameAs[i] >= 0)
            found[i] = found[sameAs[i]];
    return found;
}

WABContactImportCheck::Sheet WABContactImportCheck::sheet(int cards, int duplicates)
{
    Sheet sheet;
    if (duplicates == 0) {
        sheet.title = cards < 2 ? abString("Adding 1 contact") : abString("Adding %d contacts").replace(QLatin1String("%d"), QString::number(cards));
        sheet.buttons = {abString("OK"), abString("Cancel")};
        return sheet;
    }
    sheet.title = cards > 1 ? abString("Importation of %d contacts").replace(QLatin1String("%d"), QString::number(cards))
                            : abString("Importation of 1 contact");
    sheet.message = duplicates < 2 ? abString("1 card is a duplicate and will be added")
                                   : abString("%d cards are duplicates and will be added")
                                         .replace(QLatin1String("%d"), QString::number(duplicates));
    sheet.buttons = {abString("Add"), abString("Review Importing..."), abString("Cancel")};
    sheet.offersReview = true;
    return sheet;
}
