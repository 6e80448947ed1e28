#pragma once

// The countries the address pop-ups offer: the library's resource
// "WABKCountryCodes", from country code (a key of the address formats) to
// the country's title, read once and never written.

#include <QStringList>
#include <QVariantMap>

namespace WABKCountryCodes {

// Code -> title.
const QMap<QString, QString> &dictionary();
// Every title, in ascending order by plain string comparison.
QStringList orderedTitles();
// A plain lookup; empty when the code is not listed.
QString titleForCode(const QString &code);
// The last code (in key order) whose title is the given one; empty for none.
QString codeForTitle(const QString &title);
// The address format entry of a code; empty when there is none.
QVariantMap representationForCode(const QString &code);
// Its "FORMAT" text.
QString formatForCode(const QString &code);
// A field-label key or country name of an address format, as the
// address-labels table words it (the key itself when the table lacks it).
QString localizedAddressLabel(const QString &key);

} // namespace WABKCountryCodes
