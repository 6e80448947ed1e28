#pragma once

// Printing one contact as an HTML card and exporting contacts as delimited
// text or as an HTML table. Every value placed into HTML is escaped; the
// delimited text follows RFC 4180 (quoted fields, CR LF lines) and guards
// cells that a spreadsheet would read as a formula.

#include "WCKRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class WCKPerson;
namespace platform {
class ABPerson;
}

namespace WCKPersonExport {

// The scratch folder of printed cards: <private temporary folder>/ABPerson.
QString cacheFolder();
bool createCache();
void cleanCache();
void setHtmlMode(bool on);
bool htmlMode();

// The card page of a person; written by createHtmlPrint.
QString htmlPrintString(const WCKPerson &person, const QStringList &properties, int indexFont, bool withPhoto,
                        const QString &picturePath = {});
// Writes the card (and its picture) into the scratch folder; the page's
// path, or an empty string when it could not be written.
QString createHtmlPrint(const WCKPerson &person, const QStringList &properties, int indexFont, bool withPhoto);

// The exports take contact records and raw address-book persons alike:
// each reads its contacts' values by property name only.

// One field of delimited text: quoted when it holds the separator, a quote,
// a line break or leading/trailing space; a leading = + - @ (or tab, CR) is
// prefixed with an apostrophe so spreadsheets show it as text.
QString csvField(const QString &value, const QString &separator);
QString csvString(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &separator);
QString csvString(const QList<std::shared_ptr<platform::ABPerson>> &contacts, const QStringList &templ,
                  const QString &separator);
bool csvExportContacts(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &separator,
                       const QString &path, QString *error = nullptr);
bool csvExportContacts(const QList<std::shared_ptr<platform::ABPerson>> &contacts, const QStringList &templ,
                       const QString &separator, const QString &path, QString *error = nullptr);

QString htmlTableString(const QList<WCKRecordPtr> &contacts, const QStringList &templ);
QString htmlTableString(const QList<std::shared_ptr<platform::ABPerson>> &contacts, const QStringList &templ);
bool htmlExportContacts(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &path,
                        QString *error = nullptr);
bool htmlExportContacts(const QList<std::shared_ptr<platform::ABPerson>> &contacts, const QStringList &templ,
                        const QString &path, QString *error = nullptr);

} // namespace WCKPersonExport
