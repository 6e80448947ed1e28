#include "WCKPersonExportExtensions.h"

#include "WABKMergeResources.h"
#include "WCKPersonExport.h"
#include "WCKPersonMergeKeys.h"

#include <QFile>
#include <QSaveFile>

namespace WCKPersonExportExtensions {

namespace {

const QString kSeparatorMarker = QStringLiteral("<separator/>");
const QString kPrefix = QStringLiteral("contact");

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

QStringList csvTemplateKeys()
{
    QFile file(WABKMergeResources::path(QStringLiteral("csvtsvTemplate"), QStringLiteral("txt")));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromUtf8(file.readAll()).trimmed();
    QStringList keys;
    for (const QString &key : line.split(kSeparatorMarker, Qt::SkipEmptyParts))
        keys << key.trimmed();
    return keys;
}

QString columnName(const QString &key)
{
    const QString head = QStringLiteral("${") + kPrefix + QLatin1Char('.');
    if (key.startsWith(head) && key.endsWith(QLatin1Char('}')))
        return key.mid(head.size(), key.size() - head.size() - 1);
    return key;
}

QString csvString(const QList<WCKPersonPtr> &contacts, const QStringList &keys, const QString &separator,
                  QObject *categoryController)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QStringList fields;
    fields.reserve(keys.size());
    for (const QString &key : keys)
        fields << WCKPersonExport::csvField(columnName(key), separator);
    QString out = fields.join(separator) + lineEnd;
    const WCKPersonMerge::MergeOptions options{.categoryController = categoryController};
    QList<WCKPersonMerge::KeyValue> values;
    for (const QString &key : keys)
        values << WCKPersonMerge::keyValueFunction(key, kPrefix, options);
    for (const WCKPersonPtr &contact : contacts) {
        if (!contact)
            continue;
        fields.clear();
        for (const WCKPersonMerge::KeyValue &value : std::as_const(values))
            fields << WCKPersonExport::csvField(value(contact.get()), separator);
        out += fields.join(separator) + lineEnd;
    }
    return out;
}

bool csvExportContacts(const QList<WCKPersonPtr> &contacts, const QString &separator, QObject *categoryController,
                       const QString &path)
{
    const QStringList keys = csvTemplateKeys();
    if (keys.isEmpty() || separator.isEmpty())
        return false;
    return writeAtomically(path, csvString(contacts, keys, separator, categoryController).toUtf8());
}

QString htmlString(const QList<WCKPersonPtr> &contacts, const QStringList &properties)
{
    QList<WCKRecordPtr> records;
    records.reserve(contacts.size());
    for (const WCKPersonPtr &contact : contacts)
        records << contact;
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Contacts</title>\n"
                          "</head>\n<body>\n")
           + WCKPersonExport::htmlTableString(records, properties) + QStringLiteral("</body>\n</html>\n");
}

bool htmlExportContacts(const QList<WCKPersonPtr> &contacts, const QStringList &properties, const QString &path)
{
    return writeAtomically(path, htmlString(contacts, properties).toUtf8());
}

} // namespace WCKPersonExportExtensions
