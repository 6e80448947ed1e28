#include "WBRKICSImporter.h"

#include "WABLineDecoding.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporterDelegate.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKIcalReadSession.h"
#include "WBRKIcsParameters.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteRecordReader.h"
#include "WBRKVcsConversion.h"

#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>

#include <vector>

using platform::log;

namespace {

WBRKICSImportError importError(const QString &description)
{
    WBRKICSImportError error;
    error.localizedDescription = description;
    return error;
}

// Says how many lines of a file were read as Mac OS Roman, when any were.
void logLegacyLines(int lines, const QString &path)
{
    if (lines > 0)
        log(QStringLiteral("WBRKICSImporter: %1 line(s) of %2 are not UTF-8 and were read as Mac OS Roman")
                .arg(lines)
                .arg(path));
}

// The text of a file: UTF-8 (or the encoding its byte-order mark names).
// A UTF-8 file with a few bytes that are not UTF-8 is read line by line:
// lines of valid UTF-8 as they are, each other line as Mac OS Roman, which
// decodes any bytes and is what older Mac programs wrote; one stray byte no
// longer turns every accented letter of the file into two.
std::optional<QString> readText(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const WABLineDecoding::Result decoded = WABLineDecoding::utf8Text(file.readAll());
    logLegacyLines(decoded.legacyLines, path);
    return QString::fromUtf8(decoded.utf8);
}

// The calendar text of a file as the import reads it: a vCalendar file
// converted in memory (nothing is written beside the user's file), any other
// file decoded by readText.
std::optional<QString> readCalendarText(const QString &path, QString *error)
{
    if (!WBRKVcsConversion::isVcsFileName(path))
        return readText(path, error);
    const std::optional<QString> converted = WBRKVcsConversion::convertVcsFileToString(path);
    if (!converted)
        *error = QStringLiteral("can't read vCalendar file at path:%1").arg(path);
    return converted;
}

// The text as the parser is given it: vCalendar character sets become a
// parameter the parser accepts, and the scheduling status, which it does not
// know, an extension parameter; only parameter names, never values.
QString preparedIcsText(const QString &text)
{
    return WBRKRenamedParameters(text, {{QLatin1StringView("CHARSET="), QLatin1StringView("ENCODING="), Qt::CaseInsensitive},
                                        {QLatin1StringView("SCHEDULE-STATUS="), QLatin1StringView("X-SCHEDULE-STATUS=")}});
}

// Whether the text the parser is given differs from the file's: see
// preparedIcsText.
bool needsPreparing(QLatin1StringView text)
{
    return text.contains(QLatin1String("CHARSET="), Qt::CaseInsensitive)
        || text.contains(QLatin1String("SCHEDULE-STATUS="));
}

// The UTF-8 bytes the parser is given. A file in UTF-8 already (the usual
// case) that needs no preparing is taken as it is, without decoding its
// whole text into UTF-16 and encoding it back; any other goes through
// readCalendarText and preparedIcsText. *fileOffset: where in the file the
// bytes begin when they are the file's own (after a byte-order mark), else -1.
std::optional<QByteArray> readCalendarBytes(const QString &path, QString *error, qint64 *fileOffset)
{
    *fileOffset = -1;
    if (!WBRKVcsConversion::isVcsFileName(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return std::nullopt;
        }
        QByteArray bytes = file.readAll();
        const auto bom = QStringConverter::encodingForData(bytes);
        if ((!bom || *bom == QStringConverter::Utf8) && QUtf8StringView(bytes).isValidUtf8()) {
            if (bom)
                bytes.remove(0, 3);
            // Only ASCII is searched for: reading UTF-8 as Latin-1 finds it.
            if (!needsPreparing(QLatin1StringView(bytes))) {
                *fileOffset = bom ? 3 : 0;
                return bytes;
            }
            return preparedIcsText(QString::fromUtf8(bytes)).toUtf8();
        }
    }
    const std::optional<QString> text = readCalendarText(path, error);
    if (!text)
        return std::nullopt;
    return preparedIcsText(*text).toUtf8();
}

// The first and the last line that are not blank (a byte-order mark
// counts as blank).
QByteArrayView firstLine(QByteArrayView text)
{
    QByteArrayView rest = text.trimmed();
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3).trimmed();
    const qsizetype end = rest.indexOf('\n');
    return (end < 0 ? rest : rest.first(end)).trimmed();
}

QByteArrayView lastLine(QByteArrayView text)
{
    QByteArrayView rest = text.trimmed();
    const qsizetype end = rest.lastIndexOf('\n');
    return (end < 0 ? rest : rest.sliced(end + 1)).trimmed();
}

bool isLine(QByteArrayView line, QLatin1StringView expected)
{
    return QLatin1StringView(line).compare(expected, Qt::CaseInsensitive) == 0;
}

// Whether `a` is a later version of an item than `b`: the higher SEQUENCE,
// then the later LAST-MODIFIED (DTSTAMP without it). Neither is later when
// they are equal.
bool isLaterVersion(const WBRKICSImporter::ReadComponent &a, const WBRKICSImporter::ReadComponent &b)
{
    if (a.sequence != b.sequence)
        return a.sequence > b.sequence;
    if (!a.stamp || !b.stamp)
        return false;
    return *a.stamp > *b.stamp;
}

// What one walk of a component's properties tells: whether it is an
// instance (it has a RECURRENCE-ID), its UID and the id it is read with (its
// X-UID when it has one, else its UID), and which version of its item it is. Each lookup of a property walks the
// whole list, whose nodes lie scattered on the heap: the importer walks it
// once here rather than once per question.
WBRKICSImporter::ReadComponent readImportedComponent(icalcomponent *component)
{
    WBRKICSImporter::ReadComponent read;
    read.component = component;
    const char *uid = nullptr;
    const char *xUid = nullptr;
    icalproperty *recurrenceId = nullptr;
    icalproperty *sequence = nullptr;
    icalproperty *lastModified = nullptr;
    icalproperty *stamp = nullptr;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_RECURRENCEID_PROPERTY:
            read.isInstance = true;
            if (!recurrenceId)
                recurrenceId = p;
            break;
        case ICAL_SEQUENCE_PROPERTY:
            if (!sequence)
                sequence = p;
            break;
        case ICAL_LASTMODIFIED_PROPERTY:
            if (!lastModified)
                lastModified = p;
            break;
        case ICAL_DTSTAMP_PROPERTY:
            if (!stamp)
                stamp = p;
            break;
        case ICAL_DTSTART_PROPERTY:
            read.hasStart = true;
            break;
        case ICAL_UID_PROPERTY:
            if (!uid)
                uid = icalproperty_get_uid(p);
            break;
        case ICAL_X_PROPERTY:
            if (!xUid) {
                const char *name = icalproperty_get_x_name(p);
                const char *value = icalproperty_get_x(p);
                if (name && qstrcmp(name, "X-UID") == 0 && value && *value)
                    xUid = value;
            }
            break;
        default:
            break;
        }
    }
    if (uid && *uid)
        read.uid = QString::fromUtf8(uid);
    read.readId = xUid ? QString::fromUtf8(xUid) : uid ? read.uid : QString();
    read.sequence = sequence ? icalproperty_get_sequence(sequence) : 0;
    if (const icaltimetype time = lastModified ? icalproperty_get_lastmodified(lastModified)
            : stamp                                ? icalproperty_get_dtstamp(stamp)
                                                   : icaltime_null_time();
        !icaltime_is_null_time(time))
        read.stamp = icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
    // The instant an instance moves, which tells it from the others of its
    // series: read while the component is in its calendar, whose zones its
    // RECURRENCE-ID may name.
    if (recurrenceId && !read.uid.isEmpty())
        read.instant = WBRKCalendarElementStore::recurrenceInstant(component).toMSecsSinceEpoch();
    return read;
}

// Where the components read (in the order of the file) stand in `read`, in
// the order they are imported: series and single items first, then the
// instances they move; of several versions of one item (one UID and
// instance) only the latest, at the place of the last. *older counts the
// versions set aside. Places rather than copies: a large file's list of
// what its records are is held once while they are imported.
std::vector<qsizetype> importOrder(const std::vector<WBRKICSImporter::ReadComponent> &read, int *older)
{
    using ReadComponent = WBRKICSImporter::ReadComponent;
    constexpr qsizetype setAside = -1;
    std::vector<qsizetype> series;
    std::vector<qsizetype> instances;
    // Where each item's kept version stands, by UID and instance.
    QHash<QString, size_t> versions;
    versions.reserve(qsizetype(read.size()));
    series.reserve(read.size());
    for (qsizetype at = 0; at < qsizetype(read.size()); ++at) {
        const ReadComponent &c = read[size_t(at)];
        std::vector<qsizetype> &list = c.isInstance ? instances : series;
        if (c.uid.isEmpty()) {
            list.push_back(at);
            continue;
        }
        const QString key = c.uid + QLatin1Char('\n') + (c.isInstance ? QString::number(c.instant) : QString());
        const auto known = versions.constFind(key);
        if (known == versions.cend()) {
            versions.insert(key, list.size());
            list.push_back(at);
            continue;
        }
        qsizetype &kept = list[*known];
        ++*older;
        if (!isLaterVersion(read[size_t(kept)], c)) {
            kept = setAside;
            versions[key] = list.size();
            list.push_back(at);
        }
    }
    std::vector<qsizetype> ordered;
    ordered.reserve(series.size() + instances.size());
    for (const auto *list : {&series, &instances})
        for (const qsizetype at : *list)
            if (at != setAside)
                ordered.push_back(at);
    return ordered;
}

// The components of one kind of a parsed calendar, in the order of the
// calendar (importOrder orders them).
std::vector<WBRKICSImporter::ReadComponent> componentsOfKind(icalcomponent *root, icalcomponent_kind kind)
{
    std::vector<WBRKICSImporter::ReadComponent> read;
    read.reserve(size_t(icalcomponent_count_components(root, kind)));
    for (icalcomponent *c = icalcomponent_get_first_component(root, kind); c;
         c = icalcomponent_get_next_component(root, kind))
        read.push_back(readImportedComponent(c));
    return read;
}

} // namespace

WBRKICSImporter::WBRKICSImporter(QObject *parent)
    : QObject(parent)
{
    // An unrecognised or malformed property does not stop the import.
    icalerror_set_errors_are_fatal(0);
}

WBRKICSImporter::~WBRKICSImporter() = default;

std::unique_ptr<WBRKICSImporter> WBRKICSImporter::newImporter()
{
    return std::make_unique<WBRKICSImporter>();
}

WBRKICSImporter::Contents WBRKICSImporter::contentsOf(icalcomponent *calendar)
{
    Contents contents;
    if (!calendar)
        return contents;
    contents.todos = icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT);
    contents.events = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
    icalproperty *method = icalcomponent_get_first_property(calendar, ICAL_METHOD_PROPERTY);
    contents.published = !method || icalproperty_get_method(method) == ICAL_METHOD_PUBLISH;
    return contents;
}

namespace {

// The text of a record (or of a calendar's head) read from a file as the
// parser is given it, as readCalendarBytes gives the whole file: its lines
// that are not UTF-8 decoded each on its own (see WABLineDecoding), then
// prepared (see preparedIcsText). *legacyLines, when given, counts the
// lines read as Mac OS Roman.
QByteArray decodedRecordText(QByteArrayView raw, int *legacyLines = nullptr)
{
    QByteArray utf8;
    if (QUtf8StringView(raw).isValidUtf8()) {
        utf8 = raw.toByteArray();
    } else {
        WABLineDecoding::Result decoded = WABLineDecoding::utf8ByLine(raw.toByteArray());
        if (legacyLines)
            *legacyLines += decoded.legacyLines;
        utf8 = std::move(decoded.utf8);
    }
    if (needsPreparing(QLatin1StringView(utf8)))
        utf8 = preparedIcsText(QString::fromUtf8(utf8)).toUtf8();
    return utf8;
}

} // namespace

struct WBRKICSImporter::CalendarRecords
{
    icalcomponent_kind kind = ICAL_NO_COMPONENT;
    // Where each record stands (offset, size), each one component of `kind`:
    // in the file, read again one record at a time, when its bytes are the
    // text; else in the text, kept (a text converted or prepared).
    QList<std::pair<qint64, qint64>> spans;
    std::shared_ptr<QFile> file;
    QByteArray text;
    // The file's bytes are not all the text: each record read from it is
    // decoded as the whole file would be (see decodedRecordText).
    bool decodes = false;
    // What each record that parses is, in the order of the file.
    std::vector<ReadComponent> read;
    Contents contents;

    // The bytes of record i, read into `buffer` from the file; nothing when
    // the file no longer holds them.
    QByteArrayView record(int i, QByteArray &buffer) const
    {
        const auto [offset, size] = spans.at(i);
        if (!file)
            return QByteArrayView(text).sliced(offset, size);
        buffer.resize(size);
        if (!file->seek(offset) || file->read(buffer.data(), size) != size)
            return {};
        if (decodes)
            buffer = decodedRecordText(buffer);
        return buffer;
    }
};

namespace {

// Notes what the parsed record i of a calendar is, and gives it back to the
// reader (out of `root` first when it is in it).
void noteRecord(WBRKICSImporter::CalendarRecords &calendar, WBRKRemoteRecordReader &reader, icalcomponent *component,
                qsizetype i, icalcomponent *root)
{
    WBRKICSImporter::ReadComponent read = readImportedComponent(component);
    read.component = nullptr;
    read.record = int(i);
    calendar.read.push_back(std::move(read));
    if (root)
        icalcomponent_remove_component(root, component);
    reader.recycle(component);
}

// The contents of a calendar read by records, whose head is `root`.
void finishRecords(WBRKICSImporter::CalendarRecords &calendar, WBRKIcalComponentPtr root, WBRKIcalComponentPtr *head)
{
    // Held for the whole import: no room left over from its growth.
    calendar.read.shrink_to_fit();
    calendar.spans.squeeze();
    calendar.contents = WBRKICSImporter::contentsOf(root.get());
    (calendar.kind == ICAL_VEVENT_COMPONENT ? calendar.contents.events : calendar.contents.todos)
        += int(calendar.read.size());
    *head = std::move(root);
}

// The calendar of a text cut into its records of `kind` (see
// wbrkSplitRecords): the head parsed, and each record parsed once here, to
// know what it is, and again when imported. Only one record is parsed at a
// time: a large file is never held as libical's tree of it, which weighs
// several times its text, and when the text is the file's own from
// `fileOffset` on, the records are read again from the file at their import
// rather than kept. The records are in the calendar while they are parsed,
// for the zones they name. Nothing when the text does not cut so.
std::shared_ptr<WBRKICSImporter::CalendarRecords> readByRecords(const QByteArray &utf8, icalcomponent_kind kind,
                                                                const QString &path, qint64 fileOffset,
                                                                WBRKIcalComponentPtr *head)
{
    std::optional<WBRKRecordSplit> split = wbrkSplitRecords(utf8, kind);
    if (!split || split->records.isEmpty())
        return nullptr;
    WBRKIcalComponentPtr root(icalparser_parse_string(split->head.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    auto calendar = std::make_shared<WBRKICSImporter::CalendarRecords>();
    calendar->kind = kind;
    if (fileOffset >= 0) {
        calendar->file = std::make_shared<QFile>(path);
        if (!calendar->file->open(QIODevice::ReadOnly))
            return nullptr;
    } else {
        fileOffset = 0;
        calendar->text = utf8; // shared, not copied
    }
    calendar->spans.reserve(split->records.size());
    for (const QByteArrayView record : std::as_const(split->records))
        calendar->spans.append({fileOffset + (record.data() - utf8.constData()), record.size()});
    calendar->read.reserve(size_t(split->records.size()));
    WBRKRemoteRecordReader reader;
    for (qsizetype i = 0; i < split->records.size(); ++i) {
        icalcomponent *component = wbrkParseRecord(reader, split->records.at(i));
        if (!component)
            continue;
        icalcomponent_add_component(root.get(), component);
        if (icalcomponent_isa(component) != kind)
            continue; // kept in the calendar, as a whole parse would
        noteRecord(*calendar, reader, component, i, root.get());
    }
    finishRecords(*calendar, std::move(root), head);
    return calendar;
}

// What a record is, read off its lines without parsing it: its UID (written
// plainly, without parameters, escapes or spaces around it), whether it
// moves an occurrence (a RECURRENCE-ID) and whether it has a start. Nothing
// when a line wants the parser (a UID written otherwise, an X-UID): the
// caller parses the record. Which version of its item it is, and the
// instant an occurrence moves, are left to a parse where they are needed.
std::optional<WBRKICSImporter::ReadComponent> scannedRecord(QByteArrayView record)
{
    const auto is = [](QByteArrayView name, QByteArrayView word) {
        return name.size() == word.size() && qstrnicmp(name.data(), name.size(), word.data(), word.size()) == 0;
    };
    WBRKICSImporter::ReadComponent read;
    int depth = 0;
    bool uidSeen = false;
    for (qsizetype at = 0; at < record.size();) {
        const qsizetype end = record.indexOf('\n', at);
        const qsizetype next = end < 0 ? record.size() : end + 1;
        QByteArrayView line = record.sliced(at, next - at);
        at = next;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;
        const bool continued = at < record.size() && (record.at(at) == ' ' || record.at(at) == '\t');
        qsizetype nameEnd = 0;
        while (nameEnd < line.size() && line.at(nameEnd) != ';' && line.at(nameEnd) != ':')
            ++nameEnd;
        const QByteArrayView name = line.first(nameEnd);
        if (is(name, "BEGIN")) {
            ++depth;
        } else if (is(name, "END")) {
            --depth;
        } else if (depth != 1) {
            continue;
        } else if (is(name, "UID")) {
            if (std::exchange(uidSeen, true))
                continue;
            if (continued || nameEnd >= line.size() || line.at(nameEnd) != ':')
                return std::nullopt;
            const QByteArrayView value = line.sliced(nameEnd + 1);
            if (value.contains('\\') || value.trimmed().size() != value.size())
                return std::nullopt;
            read.uid = QString::fromUtf8(value);
        } else if (is(name, "X-UID")) {
            return std::nullopt;
        } else if (is(name, "RECURRENCE-ID")) {
            read.isInstance = true;
        } else if (is(name, "DTSTART")) {
            read.hasStart = true;
        }
    }
    read.readId = read.uid;
    return read;
}

// The lines of a file read a piece at a time, each with its line end and
// where it starts, and whether the line after it continues it (starts with
// a space or a tab), given to `each` until it answers false; false then, or
// when the file cannot be read.
template<class Each>
bool forEachFileLine(QFile &file, Each each)
{
    constexpr qint64 pieceSize = 1 << 20;
    QByteArray buffer;
    qint64 bufferAt = file.pos();
    qsizetype at = 0;
    bool atEnd = false;
    for (;;) {
        const qsizetype end = buffer.indexOf('\n', at);
        // A line is given once the byte after it is known.
        if (end >= 0 && (end + 1 < buffer.size() || atEnd)) {
            const qsizetype next = end + 1;
            const bool folded = next < buffer.size() && (buffer.at(next) == ' ' || buffer.at(next) == '\t');
            if (!each(QByteArrayView(buffer).sliced(at, next - at), bufferAt + at, folded))
                return false;
            at = next;
            continue;
        }
        if (atEnd)
            return at == buffer.size() || each(QByteArrayView(buffer).sliced(at), bufferAt + at, false);
        buffer.remove(0, at);
        bufferAt += at;
        at = 0;
        const QByteArray piece = file.read(pieceSize);
        if (piece.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return false;
            atEnd = true;
        }
        buffer.append(piece);
    }
}

// The calendar of an iCalendar file in UTF-8 (after a byte-order mark
// perhaps) whose events cut plainly (see wbrkSplitRecords), read a piece at
// a time: the file is never held whole, its events are read again from it
// when imported. Lines that are not UTF-8, and those the parser is given
// otherwise (see preparedIcsText), are decoded with their record, or with
// the calendar's head, as the whole file would be. Nothing for any other
// file (a vCalendar, another encoding's mark), which the caller reads whole.
std::shared_ptr<WBRKICSImporter::CalendarRecords> streamedRecords(const QString &path, WBRKIcalComponentPtr *head)
{
    constexpr icalcomponent_kind kind = ICAL_VEVENT_COMPONENT;
    if (WBRKVcsConversion::isVcsFileName(path))
        return nullptr;
    auto calendar = std::make_shared<WBRKICSImporter::CalendarRecords>();
    calendar->kind = kind;
    calendar->file = std::make_shared<QFile>(path);
    QFile &file = *calendar->file;
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    if (const auto bom = QStringConverter::encodingForData(file.peek(4))) {
        if (*bom != QStringConverter::Utf8 || !file.seek(3))
            return nullptr;
    }
    WBRKRecordSplitter splitter(kind);
    WBRKRemoteRecordReader reader;
    QByteArray record;
    QList<size_t> unparsed; // the records of `read` told by their lines alone
    int legacyLines = 0;
    QByteArray decoded;
    const bool plain = forEachFileLine(file, [&](QByteArrayView line, qint64 at, bool folded) {
        // Only ASCII is searched for: reading UTF-8 as Latin-1 finds it.
        // The lines that cut the file (BEGIN and END, written plainly) are
        // the same decoded or not.
        if (!calendar->decodes && (!QUtf8StringView(line).isValidUtf8() || needsPreparing(QLatin1StringView(line))))
            calendar->decodes = true;
        const WBRKRecordSplitter::Line read = splitter.addLine(line, at, folded);
        if (read == WBRKRecordSplitter::Line::Refused)
            return false;
        if (read == WBRKRecordSplitter::Line::Head)
            return true;
        record.append(line);
        if (read == WBRKRecordSplitter::Line::InRecord)
            return true;
        const qsizetype i = calendar->spans.size();
        calendar->spans.append({splitter.recordStart(), record.size()});
        // Records before the first line to decode need no decoding.
        if (calendar->decodes)
            decoded = decodedRecordText(record, &legacyLines);
        const QByteArrayView text = calendar->decodes ? QByteArrayView(decoded) : QByteArrayView(record);
        // Most records are told apart by their lines alone, the parse
        // waiting for their import.
        if (std::optional<WBRKICSImporter::ReadComponent> scanned = scannedRecord(text)) {
            record.truncate(0);
            scanned->record = int(i);
            calendar->read.push_back(std::move(*scanned));
            unparsed.append(calendar->read.size() - 1);
            return true;
        }
        icalcomponent *component = wbrkParseRecord(reader, text);
        record.truncate(0);
        if (component && icalcomponent_isa(component) != kind) {
            icalcomponent_free(component);
            return false; // a whole parse keeps it in the calendar
        }
        if (component)
            noteRecord(*calendar, reader, component, i, nullptr);
        return true;
    });
    if (!plain || !splitter.finished() || calendar->spans.isEmpty())
        return nullptr;
    const QByteArray headText
        = calendar->decodes ? decodedRecordText(splitter.head(), &legacyLines) : splitter.head();
    logLegacyLines(legacyLines, path);
    WBRKIcalComponentPtr root(icalparser_parse_string(headText.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    // Records told by their lines alone are parsed where the order of the
    // import needs more of them: which version of its item a series whose
    // UID comes again is, and the instant an occurrence moves, which may be
    // in a zone of the calendar's own (read with the calendar known).
    QHash<QString, int> seriesOfUid;
    for (const WBRKICSImporter::ReadComponent &read : calendar->read)
        if (!read.isInstance && !read.uid.isEmpty())
            ++seriesOfUid[read.uid];
    QByteArray bytes;
    for (const size_t r : std::as_const(unparsed)) {
        WBRKICSImporter::ReadComponent &read = calendar->read[r];
        if (read.uid.isEmpty() || (!read.isInstance && seriesOfUid.value(read.uid) < 2))
            continue;
        icalcomponent *component = wbrkParseRecord(reader, calendar->record(read.record, bytes));
        if (!component)
            continue;
        icalcomponent_add_component(root.get(), component);
        const int record = read.record;
        read = readImportedComponent(component);
        read.component = nullptr;
        read.record = record;
        icalcomponent_remove_component(root.get(), component);
        reader.recycle(component);
    }
    finishRecords(*calendar, std::move(root), head);
    return calendar;
}

// The calendar libical's parser makes of a file's text. Its records are
// parsed one at a time when the text cuts plainly, most of them without
// libical's parser, which looks each line's name up by a walk of its whole
// table and reads every date through sscanf: the events, or the tasks of a
// file of tasks. They then follow the calendar's other components, which
// the import does not mind: it takes the tasks first, then the events.
icalcomponent *parseImportedCalendar(const QByteArray &utf8)
{
    if (icalcomponent *root = wbrkParseCalendarByRecords(utf8, ICAL_VEVENT_COMPONENT))
        return root;
    if (utf8.contains("BEGIN:VTODO")) {
        if (icalcomponent *root = wbrkParseCalendarByRecords(utf8, ICAL_VTODO_COMPONENT))
            return root;
    }
    return icalparser_parse_string(utf8.constData());
}

} // namespace

WBRKICSImporter::FileCheck WBRKICSImporter::checkFileAtPath(const QString &path)
{
    icalerror_set_errors_are_fatal(0);
    FileCheck check;
    // Read as the import reads it, so that the import can take it as it is.
    // A plain file of events is read a piece at a time; any other is read
    // whole, then cut into its records where it cuts plainly, else parsed
    // whole.
    WBRKIcalComponentPtr head;
    check.records = streamedRecords(path, &head);
    std::optional<QByteArray> utf8;
    if (!check.records) {
        qint64 fileOffset = -1;
        utf8 = readCalendarBytes(path, &check.reason, &fileOffset);
        if (!utf8)
            return check;
        // A calendar cut short is told by its text: it begins as one and
        // lacks the line that ends it.
        if (isLine(firstLine(*utf8), QLatin1String("BEGIN:VCALENDAR"))
            && !isLine(lastLine(*utf8), QLatin1String("END:VCALENDAR"))) {
            check.verdict = FileCheck::Verdict::Incomplete;
            return check;
        }
        check.records = readByRecords(*utf8, ICAL_VEVENT_COMPONENT, path, fileOffset, &head);
        if (!check.records && utf8->contains("BEGIN:VTODO"))
            check.records = readByRecords(*utf8, ICAL_VTODO_COMPONENT, path, fileOffset, &head);
    }
    icalcomponent *root = check.records ? head.release() : parseImportedCalendar(*utf8);
    auto freeRoot = qScopeGuard([root] {
        if (root)
            icalcomponent_free(root);
    });
    if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        check.verdict = FileCheck::Verdict::NotACalendar;
        return check;
    }
    check.contents = check.records ? check.records->contents : contentsOf(root);
    const bool holdsItems = check.contents.todos + check.contents.events > 0;
    check.verdict = !holdsItems                    ? FileCheck::Verdict::NothingToImport
                    : !check.contents.published ? FileCheck::Verdict::SchedulingMessage
                                                : FileCheck::Verdict::Importable;
    if (check.verdict == FileCheck::Verdict::Importable) {
        freeRoot.dismiss();
        check.calendar = std::shared_ptr<icalcomponent>(root, icalcomponent_free);
    } else {
        check.records.reset();
    }
    return check;
}

WBRKEventManager *WBRKICSImporter::eventManager() const
{
    return qobject_cast<WBRKEventManager *>(m_eventManager.data());
}

void WBRKICSImporter::setEventManager(WBRKEventManager *manager)
{
    m_eventManager = manager;
}

void WBRKICSImporter::setStore(WBRKElementStore *store)
{
    auto *events = qobject_cast<WBRKEventManager *>(store);
    setEventManager(events);
    setTodoManager(events ? nullptr : store);
}

WBRKCalendarElement *WBRKICSImporter::importFileAtPath(const QString &path)
{
    if (m_delegate)
        m_delegate->importerWillImportFileAtPath(this, path);
    QString error;
    const std::optional<QString> text = readCalendarText(path, &error);
    if (!text) {
        if (m_delegate)
            m_delegate->importerDidFailImportingFileAtPath(this, path, importError(error));
        return nullptr;
    }
    WBRKCalendarElement *result = importIcsString(*text);
    if (result && m_delegate)
        m_delegate->importerDidImportFileAtPath(this, path);
    return result;
}

WBRKCalendarElement *WBRKICSImporter::importIcsString(const QString &text)
{
    return _importIcsString(preparedIcsText(text));
}

WBRKCalendarElement *WBRKICSImporter::importCheckedFileAtPath(const QString &path, const FileCheck &check)
{
    if (!check.calendar)
        return importFileAtPath(path);
    if (m_delegate)
        m_delegate->importerWillImportFileAtPath(this, path);
    WBRKCalendarElement *result = importCalendar(check.calendar.get(), check.records.get());
    if (result && m_delegate)
        m_delegate->importerDidImportFileAtPath(this, path);
    return result;
}

WBRKCalendarElement *WBRKICSImporter::_importIcsString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (text.isNull() || utf8.isNull()) {
        if (m_delegate)
            m_delegate->importerDidFailImportingIcsString(
                this, text, importError(QStringLiteral("ics string is not UTF8 compliant!")));
        return nullptr;
    }
    icalcomponent *root = icalparser_parse_string(utf8.constData());
    if (!root) {
        if (m_delegate)
            m_delegate->importerDidFailImportingIcsString(
                this, text, importError(QStringLiteral("ics string is not libical parsable!")));
        return nullptr;
    }
    const auto freeRoot = qScopeGuard([root] { icalcomponent_free(root); });
    return importCalendar(root);
}

// The source elements of a store by unique id, listed once for an import
// and kept up to date with what the import keeps, in place of one store
// query per component. A store that cannot list its sources is asked each
// time; so is it for an element whose id or state changed since it was
// indexed.
class WBRKICSImporter::SourceIndex
{
public:
    // `expected`: how many elements the import may add.
    SourceIndex(WBRKCalendarElementStore &store, qsizetype expected)
        : m_store(store)
        , m_expected(expected)
    { }

    WBRKCalendarElementStore &store() const { return m_store; }

    WBRKCalendarElement *find(const QString &uniqueId)
    {
        if (!m_listed) {
            m_listed = true;
            if (const std::optional<QList<WBRKCalendarElement *>> sources = m_store.allSources()) {
                m_indexed = true;
                m_byUniqueId.reserve(sources->size());
                m_imported.reserve(m_expected);
                for (WBRKCalendarElement *source : *sources)
                    if (source && !source->uniqueId().isEmpty())
                        m_byUniqueId.insert(source->uniqueId(), source);
            }
        }
        if (!m_indexed)
            return m_store.findSourceWithUniqueId(uniqueId);
        const auto found = m_byUniqueId.constFind(uniqueId);
        if (found == m_byUniqueId.cend()) {
            // An id the import gave may be the store's now; one it did not
            // give is not.
            return m_imported.contains(qHash(uniqueId)) ? m_store.findSourceWithUniqueId(uniqueId) : nullptr;
        }
        WBRKCalendarElement *element = found->data();
        if (element && !element->isDeleted() && element->uniqueId() == uniqueId)
            return element;
        return m_store.findSourceWithUniqueId(uniqueId);
    }

    // An element the import kept, under the id it was just given. Only the
    // id's hash is kept (find asks the store for the element): a large
    // file's elements are saved and let go of while it is imported, and
    // the table would otherwise hold one entry and one id for each.
    void add(const QString &uniqueId)
    {
        if (m_indexed && !uniqueId.isEmpty())
            m_imported.insert(qHash(uniqueId));
    }

private:
    WBRKCalendarElementStore &m_store;
    // The store's sources when the import began, by unique id.
    QHash<QString, QPointer<WBRKCalendarElement>> m_byUniqueId;
    QSet<size_t> m_imported;
    qsizetype m_expected = 0;
    bool m_listed = false;
    bool m_indexed = false;
};

WBRKCalendarElement *WBRKICSImporter::importCalendar(icalcomponent *root, const CalendarRecords *records)
{
    // Zones and contacts the records name are looked up once for the file.
    const WBRKIcalReadSession session;
    m_contents = records ? records->contents : contentsOf(root);
    if (m_delegate && !m_delegate->importerShouldImportCalendarElementComponent(this, root))
        return nullptr;
    if (icalproperty *method = icalcomponent_get_first_property(root, ICAL_METHOD_PROPERTY);
        method && icalproperty_get_method(method) != ICAL_METHOD_PUBLISH)
        return nullptr;
    if (wbrkDebugEnabled()) {
        log(QStringLiteral("todos count:%1").arg(m_contents.todos));
        log(QStringLiteral("events count:%1").arg(m_contents.events));
    }

    std::unique_ptr<WBRKCalendarElementStore> stores[]
        = { WBRKCalendarElementStore::forTodoManager(m_todoManager),
              WBRKCalendarElementStore::forEventManager(eventManager()) };
    const icalcomponent_kind kinds[] = { ICAL_VTODO_COMPONENT, ICAL_VEVENT_COMPONENT };
    WBRKCalendarElement *running = nullptr;
    for (int k = 0; k < 2 && !m_shouldCancel; ++k) {
        // A store of the wrong kind (a task side that answers with events) is not used.
        WBRKCalendarElementStore *store
            = stores[k] && stores[k]->componentKind() == kinds[k] ? stores[k].get() : nullptr;
        if (!store)
            continue;
        // Series before the instances they move, wherever the file lists
        // them, so that a moved instance finds its series. A cancel stops
        // the walk after the component it came during, without its report,
        // and one that came during a report before the next component.
        const bool areTasks = kinds[k] == ICAL_VTODO_COMPONENT;
        int *older = areTasks ? &m_tally.olderTasks : &m_tally.olderEvents;
        const bool byRecords = records && records->kind == kinds[k];
        const std::vector<ReadComponent> parsed
            = byRecords ? std::vector<ReadComponent>() : componentsOfKind(root, kinds[k]);
        const std::vector<ReadComponent> &read = byRecords ? records->read : parsed;
        const std::vector<qsizetype> order = importOrder(read, older);
        // The instances come last.
        const bool hasInstances = !order.empty() && read[size_t(order.back())].isInstance;
        m_importsMovedOccurrences = hasInstances;
        const auto count = qsizetype(order.size());
        if (m_delegate)
            m_delegate->importerWillImportComponents(this, areTasks, count);
        // The series by UID serve the instances alone: a file without any
        // does without the table.
        ImportedSeries series;
        if (hasInstances)
            series.reserve(count);
        SourceIndex sources(*store, count);
        WBRKRemoteRecordReader reader;
        QByteArray recordBytes;
        for (const qsizetype at : order) {
            if (m_shouldCancel)
                break;
            // A record is parsed into the calendar for its import alone.
            ReadComponent c = read[size_t(at)];
            if (c.record >= 0) {
                const QByteArrayView record = records->record(c.record, recordBytes);
                c.component = record.isEmpty() ? nullptr : wbrkParseRecord(reader, record);
                if (!c.component || icalcomponent_isa(c.component) != records->kind) {
                    if (c.component)
                        icalcomponent_free(c.component);
                    continue; // the file changed since it was checked
                }
                icalcomponent_add_component(root, c.component);
            }
            const auto parsed = qScopeGuard([&] {
                if (c.record < 0)
                    return;
                icalcomponent_remove_component(root, c.component);
                reader.recycle(c.component);
            });
            const std::optional<WBRKCalendarElement *> element
                = importComponent(sources, c, hasInstances ? &series : nullptr);
            // A component skipped leaves the running result as it was and
            // is not reported: the element before it was reported already.
            if (!element)
                continue;
            running = *element;
            // A cancel that came while the component was read ends the
            // walk before its report.
            if (m_shouldCancel)
                break;
            if (running && m_delegate)
                m_delegate->importerDidImportElement(this, running);
        }
    }
    return running;
}

std::optional<WBRKCalendarElement *> WBRKICSImporter::importComponent(
    SourceIndex &sources, const ReadComponent &read, ImportedSeries *series)
{
    WBRKCalendarElementStore &store = sources.store();
    icalcomponent *component = read.component;
    if (!read.isInstance) {
        if (!read.hasStart && m_refusesEventsWithoutStart && store.componentKind() == ICAL_VEVENT_COMPONENT) {
            ++m_tally.eventsWithoutStart;
            return nullptr;
        }
        WBRKCalendarElement *element = importSeries(sources, component, read.readId);
        if (series && element && !read.uid.isEmpty())
            series->insert(read.uid, element);
        return element;
    }
    Q_ASSERT(series);

    const bool isTask = store.componentKind() == ICAL_VTODO_COMPONENT;
    if (read.uid.isEmpty())
        return std::nullopt;
    const QString &readId = read.uid;
    // The series of the same file, else one an earlier file of the same
    // import gave.
    WBRKCalendarElement *source = series->value(readId);
    if (!source && m_delegate) {
        const QString sourceId = isTask
            ? m_delegate->importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(this, readId)
            : m_delegate->importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(this, readId);
        if (!sourceId.isEmpty())
            source = sources.find(sourceId);
    }
    if (!source || source->isDeleted()) {
        // A moved instance whose series is not at hand stands alone, at the
        // time it was moved to, rather than being lost. It is known by its
        // UID and instance, apart from the series of the same UID.
        const WBRKIcalComponentPtr alone(icalcomponent_new_clone(component));
        icalproperty *recurrenceId = icalcomponent_get_first_property(alone.get(), ICAL_RECURRENCEID_PROPERTY);
        const QString instance = QString::fromUtf8(icalproperty_get_value_as_string(recurrenceId));
        while (recurrenceId) {
            icalcomponent_remove_property(alone.get(), recurrenceId);
            icalproperty_free(recurrenceId);
            recurrenceId = icalcomponent_get_first_property(alone.get(), ICAL_RECURRENCEID_PROPERTY);
        }
        return importSeries(sources, alone.get(), readId + QLatin1Char('/') + instance);
    }
    if (WBRKCalendarElement *reused = store.loadIntoDetachedOccurrence(source, component, true, false)) {
        store.startAlarms(reused);
        return reused;
    }
    WBRKCalendarElement *occurrence = store.insertDetachedOccurrence(source, component, true, false);
    if (!occurrence)
        return nullptr;
    QString newId;
    if (m_delegate)
        newId = isTask
            ? m_delegate->importerUniqueIdForNewDetachedTaskOccurenceWithUniqueId(this, occurrence->uniqueId())
            : m_delegate->importerUniqueIdForNewDetachedEventOccurenceWithUniqueId(this, occurrence->uniqueId());
    occurrence->setUniqueId(newId.isEmpty() ? WFKStringAdditions::uniqueString() : newId);
    if (!store.keepIfValid(occurrence))
        return nullptr;
    store.startAlarms(occurrence);
    return occurrence;
}

WBRKCalendarElement *WBRKICSImporter::importSeries(
    SourceIndex &sources, icalcomponent *component, const QString &readId)
{
    WBRKCalendarElementStore &store = sources.store();
    // The same item imported before is read again into its element.
    WBRKCalendarElement *element = nullptr;
    if (m_delegate && !readId.isEmpty()) {
        const QString earlierId = m_delegate->importerUniqueIdOfEarlierImportWithUniqueId(this, readId);
        if (!earlierId.isEmpty())
            element = sources.find(earlierId);
        if (element && element->isDeleted())
            element = nullptr;
    }
    if (!element)
        element = store.insertNewElementToRead(component);
    if (!element)
        return nullptr;
    store.loadFromComponent(element, component, true, false);
    // The delegate names the element after the id it was read with.
    if (element->uniqueId() != readId)
        element->setUniqueId(readId);
    const QString newId
        = m_delegate ? m_delegate->importerDidCreateStandaloneOrSourceCalendarElement(this, element) : QString();
    const QString uniqueId = newId.isEmpty() ? WFKStringAdditions::uniqueString() : newId;
    element->setUniqueId(uniqueId);
    if (m_delegate) {
        if (const QString category = m_delegate->categoryUniqueIdForImportedCalendarElement(element, this);
            !category.isEmpty())
            element->addCategoriesIds({ category });
    }
    if (!store.keepIfValid(element))
        return nullptr;
    // Indexed under the id it was given rather than read back from it.
    sources.add(uniqueId);
    store.startAlarms(element);
    return element;
}
