#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

constexpr qsizetype KiB = 1024;
constexpr qsizetype MiB = 1024 * KiB;

struct Table
{
    QMutex mutex;
    QList<PasteboardType> types{
        {QString::fromLatin1(PasteboardTypeName::String), QStringLiteral("text/plain"), 4 * MiB},
        {QString::fromLatin1(PasteboardTypeName::Filenames), QStringLiteral("text/uri-list"), 1 * MiB},
        {QString::fromLatin1(PasteboardTypeName::URL), QStringLiteral("text/uri-list"), 1 * MiB},
        {QString::fromLatin1(PasteboardTypeName::TIFF), QStringLiteral("image/tiff"), 64 * MiB},
        {QString::fromLatin1(PasteboardTypeName::PNG), QStringLiteral("image/png"), 64 * MiB},
        {QString::fromLatin1(PasteboardTypeName::PDF), QStringLiteral("application/pdf"), 64 * MiB},
        {QString::fromLatin1(PasteboardTypeName::RTF), QStringLiteral("text/rtf"), 8 * MiB},
        {QString::fromLatin1(PasteboardTypeName::HTML), QStringLiteral("text/html"), 8 * MiB},
    };
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

QList<PasteboardType> pasteboardTypes()
{
    QMutexLocker lock(&table().mutex);
    return table().types;
}

void registerPasteboardType(const PasteboardType &type)
{
    if (type.name.isEmpty() || type.mimeType.isEmpty() || type.maxBytes < 0)
        return;
    QMutexLocker lock(&table().mutex);
    for (PasteboardType &known : table().types) {
        if (known.name == type.name) {
            known = type;
            return;
        }
    }
    table().types.append(type);
}

std::optional<PasteboardType> pasteboardType(const QString &name)
{
    QMutexLocker lock(&table().mutex);
    for (const PasteboardType &known : std::as_const(table().types)) {
        if (known.name == name)
            return known;
    }
    return std::nullopt;
}

QString mimeTypeForPasteboardType(const QString &name)
{
    const auto type = pasteboardType(name);
    return type ? type->mimeType : QString();
}

QString pasteboardTypeForMimeType(const QString &mimeType)
{
    QMutexLocker lock(&table().mutex);
    for (const PasteboardType &known : std::as_const(table().types)) {
        if (known.mimeType.compare(mimeType, Qt::CaseInsensitive) == 0)
            return known.name;
    }
    return {};
}

bool offersPasteboardType(const QMimeData *data, const QString &name)
{
    if (!data || name.isEmpty())
        return false;
    const QString registered = mimeTypeForPasteboardType(name);
    return (!registered.isEmpty() && data->hasFormat(registered))
        || data->hasFormat(QStringLiteral("application/x-") + name) || data->hasFormat(name);
}

std::optional<QByteArray> decodePasteboardData(const QMimeData *data, const QString &typeName)
{
    const auto type = pasteboardType(typeName);
    if (!data || !type || !data->hasFormat(type->mimeType))
        return std::nullopt;
    QByteArray bytes = data->data(type->mimeType);
    if (bytes.size() > type->maxBytes)
        return std::nullopt;
    return bytes;
}

std::optional<QString> decodePasteboardString(const QMimeData *data)
{
    const auto bytes = decodePasteboardData(data, QString::fromLatin1(PasteboardTypeName::String));
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    text.remove(QChar(0));
    return text;
}

QList<QUrl> decodePasteboardURLs(const QMimeData *data, const QStringList &allowedSchemes, qsizetype maxCount)
{
    QList<QUrl> urls;
    const auto bytes = decodePasteboardData(data, QString::fromLatin1(PasteboardTypeName::URL));
    if (!bytes)
        return urls;
    // text/uri-list: one URL a line, lines starting with '#' are comments.
    for (const QByteArray &rawLine : bytes->split('\n')) {
        if (urls.size() >= maxCount)
            break;
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        if (!allowedSchemes.contains(url.scheme().toLower()))
            continue;
        urls.append(url);
    }
    return urls;
}

QStringList decodePasteboardFilenames(const QMimeData *data, qsizetype maxCount)
{
    QStringList paths;
    const QList<QUrl> urls = decodePasteboardURLs(data, {QStringLiteral("file")}, maxCount);
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !path.contains(QChar(0)))
            paths.append(path);
    }
    return paths;
}

} // namespace platform
