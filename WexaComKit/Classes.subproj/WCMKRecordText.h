#pragma once

#include <QString>

// Pieces of the summaries that both generations of communication records show.
namespace WCMKRecordText {

// "HH:MM" or "HH:MM:SS" of whole seconds (hours are not capped at 24).
QString duration(double seconds, bool withSeconds);
// The text of the key in the library's strings table (looked up once per key).
QString localized(const char *key);
// The value, or the localized placeholder when the value is empty.
QString orPlaceholder(const QString &value, const char *placeholder);
// The number as the application's phone format model writes it; as stored
// when the model is absent or gives nothing.
QString phoneNumber(const QString &number);

} // namespace WCMKRecordText
