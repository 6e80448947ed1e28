#pragma once

// Country names in the user's languages and their country codes
// (the resource "WMapLocalizedCountryNamesToCodes").

#include <QString>
#include <QVariantMap>

namespace MapCountryTable {

// Name -> lower-case country code.
QVariantMap table();

// The code of the country a text names: a table name equal to the text
// (ignoring case) first, else the longest table name the text contains
// ("Nigeria" is never taken for "Niger"); empty when none.
QString codeForCountry(const QString &country);

} // namespace MapCountryTable
