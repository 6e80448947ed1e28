#pragma once

// Texts of the phone contact store: its localized labels (strings table
// "WCKTouchStrings"), ratings and postal addresses laid out for display.

#include <QString>
#include <QVariantMap>

// The localized text of a property name or label; the key itself when the
// table lacks it.
QString WCKiPhoneLocalizedPropertyOrLabel(const QString &key);
// The text of "RATING_<n>", the rating clamped to 0..5.
QString WCKiPhonePrettyPrintRating(qint64 rating);
// The address layouts by lower-case country code (entry "FORMAT" each),
// loaded once.
QVariantMap WCKiPhoneAddressRepresentationDictionary();
// The address dictionary ("Street", "City", "State", "ZIP", "Country",
// "CountryCode") laid out by its country's format ("us" when the code is
// missing or unknown).
QString WCKiPhonePrettyPrintAddress(const QVariantMap &address);
