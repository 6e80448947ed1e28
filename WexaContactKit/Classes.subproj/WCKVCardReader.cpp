#include "WCKVCardReader.h"

#include "WABDelimitedTextReader.h"
#include "WABLineDecoding.h"
#include "WCKGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>

#include <algorithm>

namespace WCKVCardReader {

QByteArray vCardDataInEncoding(const QByteArray &bytes, std::optional<int> encodingNumber)
{
    if (encodingNumber && *encodingNumber != 0)
        return WABDelimitedTextReader::decode(bytes, encodingNumber).toUtf8();
    // Line by line when it is not UTF-8: a stray byte in one line leaves the
    // others as they are. A line that names its character set is decoded by
    // the parser.
    return WABLineDecoding::utf8Text(bytes, [](QByteArrayView line) {
               const qsizetype colon = line.indexOf(':');
               return colon > 0 && QLatin1StringView(line.first(colon)).contains(QLatin1String("CHARSET="), Qt::CaseInsensitive);
           })
        .utf8;
}

namespace {

// The types of vCard text, preferred first.
QStringList vCardTypes()
{
    return {QStringLiteral("text/vcard"), QStringLiteral("application/x-Apple VCard pasteboard type")};
}

} // namespace

bool holdsVCardText(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList types = vCardTypes();
    return std::any_of(types.begin(), types.end(), [data](const QString &type) { return data->hasFormat(type); });
}

QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QString &type : vCardTypes()) {
        if (!data->hasFormat(type))
            continue;
        const QByteArray bytes = data->data(type);
        if (bytes.size() > maxVCardBytes)
            return {};
        return WCKPerson::peopleFromVCardData(vCardDataInEncoding(bytes));
    }
    return {};
}

FileCards readVCardFile(const QString &path, std::optional<int> encodingNumber)
{
    FileCards result;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        result.error = FileError::Link;
        return result;
    }
    if (!info.isFile()) {
        result.error = FileError::NotAFile;
        return result;
    }
    if (info.size() > maxVCardBytes) {
        result.error = FileError::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = FileError::Unreadable;
        result.errorString = file.errorString();
        return result;
    }
    const QByteArray bytes = file.read(maxVCardBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = FileError::Unreadable;
        result.errorString = file.errorString();
        return result;
    }
    // The file may have grown since it was looked at.
    if (bytes.size() > maxVCardBytes) {
        result.error = FileError::TooLarge;
        return result;
    }
    QList<std::pair<qsizetype, int>> cut;
    result.people = WCKPerson::peopleFromVCardData(vCardDataInEncoding(bytes, encodingNumber), &cut);
    for (const auto &[at, lines] : std::as_const(cut))
        result.cutShort.append({ result.people.at(at), lines });
    return result;
}

QStringList describeCutShort(const FileCards &result)
{
    QStringList said;
    for (const auto &[person, lines] : result.cutShort) {
        const QString name = person->displayName().isEmpty() ? WCKLocalizedString(QStringLiteral("A card"))
                                                              : QStringLiteral("\u201c%1\u201d").arg(person->displayName());
        said << WCKLocalizedString(QStringLiteral("%1 has more values than a contact keeps: its last %2 were not imported."))
                    .arg(name, QLocale().toString(lines));
    }
    return said;
}

QString describe(const FileCards &result)
{
    switch (result.error) {
    case FileError::None:
        return {};
    case FileError::NotAFile:
        return WCKLocalizedString(QStringLiteral("It is not a file."));
    case FileError::Link:
        return WCKLocalizedString(QStringLiteral("It is a link; open the file it points to."));
    case FileError::TooLarge:
        return WCKLocalizedString(QStringLiteral("It is larger than %1 MB.")).arg(maxVCardBytes / (1024 * 1024));
    case FileError::Unreadable:
        return WCKLocalizedString(QStringLiteral("It cannot be read: %1.")).arg(result.errorString);
    }
    return {};
}

QList<WCKPersonPtr> peopleFromVCardFile(const QString &path, std::optional<int> encodingNumber)
{
    return readVCardFile(path, encodingNumber).people;
}

} // namespace WCKVCardReader
