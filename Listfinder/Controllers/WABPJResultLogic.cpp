#include "WABPJResultLogic.h"

#include "WCKPersonExportExtensions.h"

#include "WABPJStrings.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPersonCompare.h"
#include "WCKPersonExport.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace WABPJResultLogic {

namespace {

QVariant primaryOf(const WCKPerson &person, const QString &property)
{
    const auto list = WCKMultiValue::fromVariant(person.valueForProperty(property));
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

QString oneLineAddress(const WCKPerson &person)
{
    const QVariant address = primaryOf(person, kWCKAddressProperty);
    if (!address.isValid())
        return QString();
    return WCKPerson::prettyPrintAddress(address.toMap()).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

bool hasAddress(const WCKPerson &person)
{
    const auto list = WCKMultiValue::fromVariant(person.valueForProperty(kWCKAddressProperty));
    return list && list->count() > 0;
}

} // namespace

QStringList columnIdentifiers()
{
    return {kWCKPersonFlags,          kWCKFirstNameProperty, kWCKLastNameProperty, kWCKOrganizationProperty,
            kWCKAddressProperty, kWCKEmailProperty,     kWCKPhoneProperty};
}

QString columnTitle(const QString &identifier)
{
    if (identifier == kWCKPersonFlags)
        return yp("Type");
    if (identifier == kWCKFirstNameProperty)
        return yp("First Name");
    if (identifier == kWCKLastNameProperty)
        return yp("Last Name");
    if (identifier == kWCKOrganizationProperty)
        return yp("Organization");
    if (identifier == kWCKAddressProperty)
        return yp("Main Address");
    if (identifier == kWCKEmailProperty)
        return yp("Main Email");
    if (identifier == kWCKPhoneProperty)
        return yp("Main Phone");
    return identifier;
}

bool columnCanHide(const QString &identifier)
{
    return identifier != kWCKPersonFlags && identifier != kWCKFirstNameProperty && identifier != kWCKLastNameProperty;
}

QString cellText(const WCKPerson &person, const QString &identifier)
{
    if (identifier == kWCKPhoneProperty || identifier == kWCKEmailProperty)
        return primaryOf(person, identifier).toString();
    if (identifier == kWCKAddressProperty)
        return oneLineAddress(person);
    const QVariant value = person.valueForProperty(identifier);
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

int WABPJPersonCompareABAddressProperty(const WCKPerson &a, const WCKPerson &b, const QString &property)
{
    if (property != kWCKAddressProperty)
        return 0;
    const bool hasA = hasAddress(a), hasB = hasAddress(b);
    if (hasA && hasB) {
        QCollator collator = platform::makeCollator();
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const int order = collator.compare(oneLineAddress(a), oneLineAddress(b));
        if (order != 0)
            return order < 0 ? -1 : 1;
    } else if (hasA != hasB) {
        return hasA ? -1 : 1;
    }
    return a.uniqueId().compare(b.uniqueId()) < 0 ? -1 : (a.uniqueId() == b.uniqueId() ? 0 : 1);
}

void sortContacts(QList<WCKPersonPtr> &contacts, const QString &identifier, bool descending)
{
    std::stable_sort(contacts.begin(), contacts.end(), [&](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        if (identifier == kWCKAddressProperty)
            return WABPJPersonCompareABAddressProperty(*a, *b, identifier) < 0;
        return WCKPersonCompareABProperty(*a, *b, &identifier) < 0;
    });
    if (descending)
        std::reverse(contacts.begin(), contacts.end());
}

bool descendingFromStoredOrder(const QString &stored) { return stored.contains("Descending"_L1); }

QString storedOrderName(bool descending)
{
    return descending ? u"NSDescendingSortIndicator"_s : u"NSAscendingSortIndicator"_s;
}

NarrowResult narrow(const NarrowInput &in)
{
    QString text = in.text.trimmed();
    static const QRegularExpression spaces(u"\\s+"_s);
    text.replace(spaces, u" "_s);
    if (text.isEmpty())
        return {in.all, QString()};
    const bool continues = !in.previousSearch.isEmpty() && text.startsWith(in.previousSearch, Qt::CaseInsensitive);
    // The earlier text is taken off the front as typed; differing in case
    // only, it is not there as such, which says the two went apart, and the
    // whole text is what was added.
    const bool removed = continues && text.startsWith(in.previousSearch, Qt::CaseSensitive);
    const QString remainder = removed ? text.mid(in.previousSearch.size()) : text;
    if (continues && !removed)
        platform::log(u"WABPJController,searchActivated: there must be a problem with searching because we replaced "
                      "occurences of string not 1 time but 0 times!"_s);
    const bool fromDisplayed = continues && (in.allWords || !remainder.contains(QLatin1Char(' ')));
    const QList<WCKPersonPtr> &candidates = fromDisplayed ? in.displayed : in.all;

    QStringList terms;
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        terms = {QString(text).remove(QLatin1Char('"'))};
        text = terms.first();
    } else {
        if (text.startsWith(QLatin1Char('"')))
            text.remove(QLatin1Char('"'));
        terms = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    terms.removeAll(QString());
    const auto fold = [&](const QString &s) {
        if (in.caseSensitive)
            return s;
        // Case and diacritics are ignored: letters are compared by their base.
        QString out;
        for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
            if (c.category() != QChar::Mark_NonSpacing)
                out.append(c.toCaseFolded());
        }
        return out;
    };
    QStringList folded;
    for (const QString &term : terms)
        folded.append(fold(term));
    NarrowResult result;
    for (const WCKPersonPtr &person : candidates) {
        const QString flat = fold(person->flatStringRepresentation());
        const auto matches = [&](const QString &term) { return flat.contains(term); };
        const bool keep = in.allWords ? std::all_of(folded.cbegin(), folded.cend(), matches)
                                      : std::any_of(folded.cbegin(), folded.cend(), matches);
        if (keep && !folded.isEmpty())
            result.displayed.append(person);
    }
    if (folded.isEmpty())
        result.displayed = in.all;
    result.storedSearch = text;
    return result;
}

QString vCardText(const QList<WCKPersonPtr> &contacts, bool withNotes)
{
    QString text;
    for (const WCKPersonPtr &person : contacts)
        text += withNotes ? person->vCardRepresentationAsStringWithNote() : person->vCardRepresentationAsString();
    return text;
}

QString delimitedText(const QList<WCKPersonPtr> &contacts, const QString &separator)
{
    // The address book's own delimited export: the columns of its template.
    return WCKPersonExportExtensions::csvString(contacts, WCKPersonExportExtensions::csvTemplateKeys(), separator);
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList dragFileNames(const QList<WCKPersonPtr> &contacts)
{
    QStringList names;
    QSet<QString> used;
    for (const WCKPersonPtr &person : contacts) {
        QString name = person->isCompany() ? person->displayOrganizationName() : person->displayFullName();
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        name = name.toLower();
        name.replace(QLatin1Char('&'), QLatin1Char(' '));
        // A name from outside becomes one plain file name component.
        name = platform::paths::encodedFileName(name);
        QString candidate = name;
        for (int n = 1; used.contains(candidate); ++n)
            candidate = u"%1_%2"_s.arg(name).arg(n);
        used.insert(candidate);
        names.append(candidate);
    }
    return names;
}

} // namespace WABPJResultLogic
