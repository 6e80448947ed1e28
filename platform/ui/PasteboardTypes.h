#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMimeData;

namespace platform {

// The pasteboard types the system exchanges, as MIME formats of QMimeData.
//
// Data that comes from a drag or the clipboard may come from any program, so
// it is read only through the decoders below: a format is read only when it
// is in the table, and only up to the table's size limit for it.
struct PasteboardType
{
    QString name;      // the type's name, e.g. "NSStringPboardType"
    QString mimeType;  // its MIME format, e.g. "text/plain"
    qsizetype maxBytes; // the most bytes read from a drag or the clipboard
};

namespace PasteboardTypeName {
inline constexpr char String[] = "NSStringPboardType";
inline constexpr char Filenames[] = "NSFilenamesPboardType";
inline constexpr char URL[] = "NSURLPboardType";
inline constexpr char TIFF[] = "NSTIFFPboardType";
inline constexpr char PNG[] = "NSPNGPboardType";
inline constexpr char PDF[] = "NSPDFPboardType";
inline constexpr char RTF[] = "NSRTFPboardType";
inline constexpr char HTML[] = "NSHTMLPboardType";
} // namespace PasteboardTypeName

// Every known type, the built-in ones first.
QList<PasteboardType> pasteboardTypes();
// Adds a private type of a library (a later registration of the same name
// replaces the earlier one). The MIME format should be "application/x-…".
void registerPasteboardType(const PasteboardType &type);
// Empty when the name or format is not in the table.
QString mimeTypeForPasteboardType(const QString &name);
QString pasteboardTypeForMimeType(const QString &mimeType);
std::optional<PasteboardType> pasteboardType(const QString &name);

// Whether data offers the type at all: under its registered MIME format,
// under "application/x-<name>" (the form the lists' own marks take), or under
// the name itself when that is a MIME format. Reads nothing.
bool offersPasteboardType(const QMimeData *data, const QString &name);

// The raw bytes of a known type; nothing when the type is unknown, absent or
// larger than its limit.
std::optional<QByteArray> decodePasteboardData(const QMimeData *data, const QString &typeName);
// Plain text (UTF-8, NUL characters removed); nothing when absent or too large.
std::optional<QString> decodePasteboardString(const QMimeData *data);
// The URLs of a URL list whose scheme is in the allowed list (lower case),
// at most maxCount of them; malformed entries are skipped.
QList<QUrl> decodePasteboardURLs(const QMimeData *data, const QStringList &allowedSchemes,
                                 qsizetype maxCount = 10000);
// Local file paths of a URL list (file: URLs only).
QStringList decodePasteboardFilenames(const QMimeData *data, qsizetype maxCount = 10000);

} // namespace platform
