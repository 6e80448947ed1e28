#include "WABContactImportCheck.h"

#include "platform/addressbook/ABGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

namespace {

QString text(const WCKPerson &person, const QString &property)
{
    return person.valueForProperty(property).toString();
}

} // namespace

bool WABContactImportCheck::isCompany(const WCKPerson &person)
{
    return (person.valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
}

QString WABContactImportCheck::nameKey(const QString &last, const QString &first)
{
    // A separator no name holds keeps "Ann Lee" apart from "Annl Ee".
    return last + QChar(0x1F) + first;
}

WABContactImportCheck::WABContactImportCheck(const QList<WCKPersonPtr> &existing)
{
    m_byOrganization.reserve(existing.size());
    m_byName.reserve(existing.size());
    for (const WCKPersonPtr &person : existing) {
        if (!person)
            continue;
        const QString organization = text(*person, platform::kABOrganizationProperty);
        if (!organization.isEmpty())
            m_byOrganization[organization] << person;
        m_byName[nameKey(text(*person, platform::kABLastNameProperty), text(*person, platform::kABFirstNameProperty))]
            << person;
    }
}

QList<WCKPersonPtr> WABContactImportCheck::candidates(const WCKPerson &card) const
{
    // An empty book has no candidate: the card is not read.
    if (m_byOrganization.isEmpty() && m_byName.isEmpty())
        return {};
    const QString organization = text(card, platform::kABOrganizationProperty);
    if (isCompany(card) && !organization.isEmpty())
        return m_byOrganization.value(organization);
    const QString last = text(card, platform::kABLastNameProperty);
    const QString first = text(card, platform::kABFirstNameProperty);
    if (last.isEmpty() && first.isEmpty())
        return {};
    return m_byName.value(nameKey(last, first));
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
