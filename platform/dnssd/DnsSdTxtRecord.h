#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// TXT records of DNS-SD services (RFC 6763, section 6): a list of
// "key=value" strings of at most 255 bytes each.
namespace platform::dnssd {

using TxtRecord = QMap<QString, QByteArray>;

// The strings of a record, keys in order. Answers nothing (and *error says
// why) for an empty key, a key with "=" or outside printable ASCII, or an
// entry longer than 255 bytes.
std::optional<QList<QByteArray>> encodeTxtRecord(const TxtRecord &record, QString *error = nullptr);
// The record of received strings, which are untrusted: entries without a
// valid key are skipped, a repeated key keeps its first value, a key without
// "=" has an empty value.
TxtRecord decodeTxtRecord(const QList<QByteArray> &strings);

} // namespace platform::dnssd
