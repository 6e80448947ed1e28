// Display names and orderings of the phone persons.

#include "WCKiPhonePerson.h"

#include "WCKGlobals.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

namespace {

QString noName()
{
    return WCKLocalizedString(QStringLiteral("No Name"));
}

QString noOrganizationName()
{
    return WCKLocalizedString(QStringLiteral("No Organization Name"));
}

QString part(const WCKiPhonePerson *person, const QString &property)
{
    return person->valueForProperty(property).toString();
}

QString joined(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(QLatin1Char(' '));
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Two texts joined by " - ", each left out when it is its placeholder.
QString joinedWithDash(const QString &first, const QString &firstPlaceholder, const QString &second,
                       const QString &secondPlaceholder, const QString &placeholderOfBoth)
{
    QStringList parts;
    if (first != firstPlaceholder)
        parts.append(first);
    if (second != secondPlaceholder)
        parts.append(second);
    return parts.isEmpty() ? placeholderOfBoth : parts.join(QStringLiteral(" - "));
}

} // namespace

QString WCKiPhonePerson::displayName() const
{
    const qint64 flags = valueForProperty(kWCKPersonFlags).toLongLong();
    return (flags & 7) == 1 ? displayOrganizationName() : displayFullName();
}

QString WCKiPhonePerson::displayFullName() const
{
    return isFirstAndLast() ? displayFullNameStartingWithFirstName() : displayFullNameStartingWithName();
}

QString WCKiPhonePerson::displayFullNameStartingWithFirstName() const
{
    const QString name = joined({part(this, kWCKFirstNameProperty), part(this, kWCKMiddleNameProperty),
                                 part(this, kWCKLastNameProperty)});
    return name.isEmpty() ? noName() : name;
}

QString WCKiPhonePerson::displayFullNameStartingWithName() const
{
    const QString first = part(this, kWCKFirstNameProperty);
    const QString middle = part(this, kWCKMiddleNameProperty);
    const QString last = part(this, kWCKLastNameProperty);
    // Without a last name the order stays first, middle.
    const QString name = last.isEmpty() ? joined({first, middle}) : joined({last, first, middle});
    return name.isEmpty() ? noName() : name;
}

QString WCKiPhonePerson::displayOrganizationName() const
{
    const QString organization = part(this, kWCKOrganizationProperty);
    return organization.isEmpty() ? noOrganizationName() : organization;
}

QString WCKiPhonePerson::displayOrganizationAndUnitName() const
{
    return displayOrganizationName();
}

QString WCKiPhonePerson::displayFullNameWithOrgName() const
{
    return joinedWithDash(displayFullName(), noName(), displayOrganizationName(), noOrganizationName(), noName());
}

QString WCKiPhonePerson::displayOrgNameWithFullName() const
{
    return joinedWithDash(displayOrganizationName(), noOrganizationName(), displayFullName(), noName(),
                          noOrganizationName());
}

int WCKiPhonePerson::compare(const WCKiPhonePerson *other) const
{
    if (!other)
        return 1;
    return sign(QString::compare(uniqueId(), other->uniqueId()));
}

int WCKiPhonePersonCompareDisplayName(const WCKiPhonePerson *person1, const WCKiPhonePerson *person2)
{
    if (!person1 || !person2)
        return person1 ? 1 : (person2 ? -1 : 0);
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int order = sign(collator.compare(person1->displayName(), person2->displayName()));
    return order != 0 ? order : person1->compare(person2);
}
