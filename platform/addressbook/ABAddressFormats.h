#pragma once

// Postal address layouts per country: our own table in the shape the
// contact library expects ("FORMAT", "EDIT_FORMAT", "URL_FORMAT", "COUNTRY",
// "PHONETIC_COUNTRY" and the field titles "Street", "City", "State", "ZIP",
// "Country"), keyed by lower-case country code.

#include <QVariantMap>

namespace platform::ABAddressFormats {

QVariantMap table();

// The address laid out by its country's "FORMAT" (its "CountryCode", else
// defaultCountryCode, else "us"); empty fields and the lines left empty by
// them are dropped; lines are separated by "\n".
QString formattedAddress(const QVariantMap &address, const QString &defaultCountryCode);

} // namespace platform::ABAddressFormats
