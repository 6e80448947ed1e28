#pragma once

// Contact export as delimited text (the columns of this library's
// "csvtsvTemplate": merge keys between "<separator/>" markers) and as an HTML
// table in a UTF-8 document. Files are written atomically; delimited fields
// are quoted after RFC 4180 with formula cells guarded, so every value reads
// back as it was; every HTML value is escaped.

#include "WCKPerson.h"

#include <QStringList>

class QObject;

namespace WCKPersonExportExtensions {

// The merge keys of the template resource, in column order; empty when it
// cannot be read.
QStringList csvTemplateKeys();
// "${contact.phone.work}" -> "phone.work".
QString columnName(const QString &key);

// The delimited text of the contacts for the given keys: a header of column
// names, then one CR LF ended line per contact.
QString csvString(const QList<WCKPersonPtr> &contacts, const QStringList &keys, const QString &separator,
                  QObject *categoryController = nullptr);

// The template's columns written to path. False (nothing written) when the
// template cannot be read or the file cannot be written.
bool csvExportContacts(const QList<WCKPersonPtr> &contacts, const QString &separator, QObject *categoryController,
                       const QString &path);
inline bool csvExportContacts(const QList<WCKPersonPtr> &contacts, const QString &separator, const QString &path)
{
    return csvExportContacts(contacts, separator, nullptr, path);
}

// One row per contact, one cell per address-book property, in a document.
QString htmlString(const QList<WCKPersonPtr> &contacts, const QStringList &properties);
bool htmlExportContacts(const QList<WCKPersonPtr> &contacts, const QStringList &properties, const QString &path);

} // namespace WCKPersonExportExtensions
