#pragma once

// Postal addresses laid out by their country's format, and phone numbers
// through the main program's phone-format model when it is present.

#include <QString>
#include <QVariantMap>

namespace WCKAddressPrinting {

// The table of address formats keyed by lower-case country code, with the
// "uk", "cs" and "ja" entries made sure of.
QVariantMap addressFormats();
// Each "FORMAT" text -> the country codes using it.
QVariantMap formatToCountryCodes();

// The address laid out by its country's template (fallback as given when
// neither the country nor "us" has one).
QString formattedAddress(const QVariantMap &address, const QString &fallbackTemplate);
// One line (line breaks become spaces) / HTML lines joined by "<br>".
QString oneLine(const QString &formatted);
QString htmlLines(const QString &formatted);

// The number formatted by "WABPhoneFormatModel" when registered, else unchanged.
QString prettyPrintPhoneNumber(const QString &number);

} // namespace WCKAddressPrinting
