#include "WBRKRemoteRecordReader.h"

#include <QScopeGuard>

#include <algorithm>

#include <cctype>
#include <cwctype>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Whether libical's parser would trim the byte off either end of a value:
// its two trims test it as a byte and as a (sign-extended) wide character.
bool isTrimmed(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || std::iswspace(static_cast<wint_t>(c));
}

// The properties read here: those peers write, each checked against
// libical's parser. Others are left to it: some it reads in ways of its own
// (GEO and ATTACH take value kinds other than its kind table names;
// CATEGORIES, RDATE, EXDATE and the like are split at commas into several
// properties).
bool isReadHere(icalproperty_kind kind)
{
    switch (kind) {
    case ICAL_UID_PROPERTY:
    case ICAL_SUMMARY_PROPERTY:
    case ICAL_LOCATION_PROPERTY:
    case ICAL_DESCRIPTION_PROPERTY:
    case ICAL_COMMENT_PROPERTY:
    case ICAL_CONTACT_PROPERTY:
    case ICAL_RELATEDTO_PROPERTY:
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_DTSTAMP_PROPERTY:
    case ICAL_DUE_PROPERTY:
    case ICAL_COMPLETED_PROPERTY:
    case ICAL_CREATED_PROPERTY:
    case ICAL_LASTMODIFIED_PROPERTY:
    case ICAL_RECURRENCEID_PROPERTY:
    case ICAL_RRULE_PROPERTY:
    case ICAL_PRIORITY_PROPERTY:
    case ICAL_SEQUENCE_PROPERTY:
    case ICAL_PERCENTCOMPLETE_PROPERTY:
    case ICAL_REPEAT_PROPERTY:
    case ICAL_URL_PROPERTY:
    case ICAL_ORGANIZER_PROPERTY:
    case ICAL_ATTENDEE_PROPERTY:
    case ICAL_STATUS_PROPERTY:
    case ICAL_CLASS_PROPERTY:
    case ICAL_TRANSP_PROPERTY:
    case ICAL_ACTION_PROPERTY:
    case ICAL_DURATION_PROPERTY:
    case ICAL_TRIGGER_PROPERTY:
    case ICAL_X_PROPERTY:
        return true;
    default:
        return false;
    }
}

// The properties whose value may be a day, given as ";VALUE=DATE".
bool takesDate(icalproperty_kind kind)
{
    return kind == ICAL_DTSTART_PROPERTY || kind == ICAL_DTEND_PROPERTY || kind == ICAL_DUE_PROPERTY
        || kind == ICAL_RECURRENCEID_PROPERTY;
}

// Whether the property is a day as readDateProperty makes one: its only
// parameter VALUE=DATE, its value a date.
bool isDayProperty(icalproperty *property)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER);
    return parameter && icalparameter_isa(parameter) == ICAL_VALUE_PARAMETER
        && icalparameter_get_value(parameter) == ICAL_VALUE_DATE
        && !icalproperty_get_next_parameter(property, ICAL_ANY_PARAMETER)
        && icalvalue_isa(icalproperty_get_value(property)) == ICAL_DATE_VALUE;
}

// Sets the buffer to the text, keeping its room for the next.
void setText(QByteArray &buffer, QByteArrayView text)
{
    buffer.resize(0);
    buffer.append(text);
}

// A date-time written as digits, "YYYYMMDDTHHMMSS" with or without a final
// Z, as libical's reading of it makes it (without going through sscanf);
// nothing for any other text, which libical then reads.
std::optional<icaltimetype> plainDateTime(QByteArrayView text)
{
    if ((text.size() != 15 && text.size() != 16) || text[8] != 'T' || (text.size() == 16 && text[15] != 'Z'))
        return std::nullopt;
    const auto number = [&](qsizetype from, qsizetype digits) {
        int n = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    icaltimetype time = icaltime_null_time();
    time.year = number(0, 4);
    time.month = number(4, 2);
    time.day = number(6, 2);
    time.hour = number(9, 2);
    time.minute = number(11, 2);
    time.second = number(13, 2);
    if (time.year < 0 || time.month < 0 || time.day < 0 || time.hour < 0 || time.minute < 0 || time.second < 0
        || icaltime_is_null_time(time))
        return std::nullopt;
    if (text.size() == 16)
        time.zone = icaltimezone_get_utc_timezone();
    // The parser stores what it read as it is; libical's setter refuses times
    // it does not hold valid (years beyond 3000), so those go the parser's way.
    if (!icaltime_is_valid_time(time))
        return std::nullopt;
    return time;
}

// The value libical's parser makes of a plain line's value text.
icalvalue *valueFromText(icalvalue_kind kind, const QByteArray &text)
{
    if (kind == ICAL_DATETIME_VALUE) {
        if (const std::optional<icaltimetype> time = plainDateTime(text))
            return icalvalue_new_datetime(*time);
    }
    // Text without escapes reads as it stands: libical would only copy it
    // once more to take out escapes that are not there.
    if ((kind == ICAL_TEXT_VALUE || kind == ICAL_X_VALUE) && !text.contains('\\'))
        return kind == ICAL_TEXT_VALUE ? icalvalue_new_text(text.constData()) : icalvalue_new_x(text.constData());
    return icalvalue_new_from_string(kind, text.constData());
}

// Gives `value` what valueFromText would make of the text, when it can be
// set in place: a value of that kind, with the same setter libical's own
// constructor ends in.
bool setValueInPlace(icalvalue *value, icalvalue_kind kind, const QByteArray &text)
{
    if (!value || icalvalue_isa(value) != kind)
        return false;
    if (kind == ICAL_DATETIME_VALUE) {
        const std::optional<icaltimetype> time = plainDateTime(text);
        if (time)
            icalvalue_set_datetime(value, *time);
        return time.has_value();
    }
    if ((kind == ICAL_TEXT_VALUE || kind == ICAL_X_VALUE) && !text.contains('\\')) {
        if (kind == ICAL_TEXT_VALUE)
            icalvalue_set_text(value, text.constData());
        else
            icalvalue_set_x(value, text.constData());
        return true;
    }
    return false;
}

// Beyond this many other components in the head a record is not read on its
// own: libical finds the record again to take it out by walking them all.
constexpr int kMostHeadComponents = 64;

} // namespace

WBRKRecordSplitter::WBRKRecordSplitter(icalcomponent_kind kind)
    : m_recordName(icalcomponent_kind_to_string(kind))
{
}

// Cuts the text where libical's parser would read the same components: one
// calendar, nothing but blank lines after it, every BEGIN and END line
// written plainly ("BEGIN:NAME" in capitals, not folded, its END matching).
// Anything else, which libical might read otherwise, is refused.
WBRKRecordSplitter::Line WBRKRecordSplitter::addLine(QByteArrayView withEnd, qint64 at, bool folded)
{
    const auto startsWithWord = [](QByteArrayView line, QByteArrayView word) {
        return line.size() >= word.size() && qstrnicmp(line.data(), word.size(), word.data(), word.size()) == 0;
    };
    // A line that is, or could become once folded, a BEGIN or END line.
    const auto mayBeStructural = [&](QByteArrayView line) {
        for (const QByteArrayView word : {QByteArrayView("BEGIN"), QByteArrayView("END")}) {
            const qsizetype n = qMin(line.size(), word.size());
            if (qstrnicmp(line.data(), n, word.data(), n) == 0)
                return true;
        }
        return false;
    };
    if (withEnd.contains('\0'))
        return Line::Refused;
    const bool first = std::exchange(m_first, false);
    QByteArrayView line = withEnd;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    Line kind = m_recordStart >= 0 ? Line::InRecord : Line::Head;
    if (line.startsWith(' ') || line.startsWith('\t')) {
        if (first)
            return Line::Refused;
    } else if (folded && mayBeStructural(line)) {
        return Line::Refused;
    } else if (m_closed) {
        if (!line.isEmpty())
            return Line::Refused;
    } else if (const bool begins = startsWithWord(line, "BEGIN"); begins || startsWithWord(line, "END")) {
        const qsizetype nameEnd = begins ? 5 : 3;
        if (line.size() > nameEnd && line.at(nameEnd) != ':' && line.at(nameEnd) != ';')
            return Line::Refused; // a property whose name only starts so: unusual enough
        if (!line.startsWith(begins ? "BEGIN:" : "END:"))
            return Line::Refused;
        const QByteArrayView name = line.sliced(nameEnd + 1);
        if (name.isEmpty() || name.contains('\r'))
            return Line::Refused;
        for (const char c : name) {
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
                return Line::Refused;
        }
        if (begins) {
            if (m_open.isEmpty() && (!first || name != "VCALENDAR"))
                return Line::Refused;
            if (m_open.size() == 1) {
                if (name == m_recordName) {
                    m_recordStart = at;
                    kind = Line::InRecord;
                } else if (++m_headComponents > kMostHeadComponents) {
                    return Line::Refused;
                }
            }
            m_open.append(name.toByteArray());
        } else {
            if (m_open.isEmpty() || m_open.last() != name)
                return Line::Refused;
            m_open.removeLast();
            if (m_open.size() == 1 && m_recordStart >= 0) {
                m_lastRecordStart = std::exchange(m_recordStart, -1);
                kind = Line::RecordEnd;
            }
            m_closed = m_open.isEmpty();
        }
    } else if (m_open.isEmpty()) {
        return Line::Refused;
    }
    if (kind == Line::Head)
        m_head.append(withEnd);
    return kind;
}

std::optional<WBRKRecordSplit> wbrkSplitRecords(const QByteArray &text, icalcomponent_kind kind)
{
    const char *data = text.constData();
    const qsizetype size = text.size();
    WBRKRecordSplitter splitter(kind);
    WBRKRecordSplit split;
    for (qsizetype at = 0; at < size;) {
        qsizetype next = text.indexOf('\n', at);
        next = next < 0 ? size : next + 1;
        const bool folded = next < size && (data[next] == ' ' || data[next] == '\t');
        switch (splitter.addLine(QByteArrayView(data + at, next - at), at, folded)) {
        case WBRKRecordSplitter::Line::Refused:
            return std::nullopt;
        case WBRKRecordSplitter::Line::RecordEnd:
            split.records.append(QByteArrayView(data + splitter.recordStart(), next - splitter.recordStart()));
            break;
        default:
            break;
        }
        at = next;
    }
    if (!splitter.finished())
        return std::nullopt;
    split.head = splitter.takeHead();
    return split;
}

namespace {

// libical's line source over a record of the text.
char *nextRecordLine(char *out, size_t size, void *data)
{
    auto *rest = static_cast<QByteArrayView *>(data);
    if (rest->isEmpty() || size < 2)
        return nullptr;
    const qsizetype end = rest->indexOf('\n');
    const qsizetype length = qMin<qsizetype>(end < 0 ? rest->size() : end + 1, qsizetype(size) - 1);
    memcpy(out, rest->data(), length);
    out[length] = '\0';
    *rest = rest->sliced(length);
    return out;
}

} // namespace

icalcomponent *wbrkParseRecord(WBRKRemoteRecordReader &reader, QByteArrayView record)
{
    if (icalcomponent *read = reader.read(record))
        return read;
    icalparser *parser = icalparser_new();
    icalparser_set_gen_data(parser, &record);
    icalcomponent *parsed = icalparser_parse(parser, nextRecordLine);
    icalparser_free(parser);
    return parsed;
}

icalcomponent *wbrkParseCalendarByRecords(const QByteArray &text, icalcomponent_kind kind)
{
    const std::optional<WBRKRecordSplit> split = wbrkSplitRecords(text, kind);
    if (!split || split->records.isEmpty())
        return nullptr;
    icalcomponent *root = icalparser_parse_string(split->head.constData());
    if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        if (root)
            icalcomponent_free(root);
        return nullptr;
    }
    WBRKRemoteRecordReader reader;
    for (const QByteArrayView record : split->records) {
        if (icalcomponent *component = wbrkParseRecord(reader, record))
            icalcomponent_add_component(root, component);
    }
    return root;
}

WBRKRemoteRecordReader::~WBRKRemoteRecordReader()
{
    if (m_spare)
        icalcomponent_free(m_spare);
}

void WBRKRemoteRecordReader::recycle(icalcomponent *component)
{
    // One inside another is its parent's to free.
    if (!component || icalcomponent_get_parent(component))
        return;
    bool keep = !icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); keep && p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY))
        keep = !icalproperty_get_first_parameter(p, ICAL_ANY_PARAMETER) || isDayProperty(p);
    if (!keep) {
        icalcomponent_free(component);
        return;
    }
    if (m_spare)
        icalcomponent_free(m_spare);
    m_spare = component;
}

const WBRKRemoteRecordReader::PropertyName *WBRKRemoteRecordReader::canonicalPropertyName(QByteArrayView name)
{
    // Made once for every reader: each name as libical writes it, kept when
    // libical's lookup answers its own kind for it.
    static const std::unordered_map<std::string_view, PropertyName> names = [] {
        std::unordered_map<std::string_view, PropertyName> made;
        for (int k = ICAL_ANY_PROPERTY + 1; k < ICAL_NO_PROPERTY; ++k) {
            const auto kind = static_cast<icalproperty_kind>(k);
            const char *text = icalproperty_kind_to_string(kind);
            if (kind == ICAL_X_PROPERTY || !isReadHere(kind) || !text || icalproperty_string_to_kind(text) != kind)
                continue;
            made.emplace(std::string_view(text),
                         PropertyName{QByteArray(text), kind, icalproperty_kind_to_value_kind(kind)});
        }
        return made;
    }();
    const auto found = names.find(std::string_view(name.data(), size_t(name.size())));
    return found == names.end() ? nullptr : &found->second;
}

const WBRKRemoteRecordReader::PropertyName &WBRKRemoteRecordReader::propertyName(QByteArrayView name)
{
    if (const PropertyName *canonical = canonicalPropertyName(name))
        return *canonical;
    for (const PropertyName &known : std::as_const(m_properties)) {
        if (known.name == name)
            return known;
    }
    QByteArray copy = name.toByteArray();
    icalproperty_kind kind = icalproperty_string_to_kind(copy.constData());
    if (!isReadHere(kind))
        kind = ICAL_NO_PROPERTY;
    const icalvalue_kind valueKind = kind == ICAL_NO_PROPERTY ? ICAL_NO_VALUE : icalproperty_kind_to_value_kind(kind);
    m_properties.append({std::move(copy), kind, valueKind});
    return m_properties.back();
}

icalcomponent_kind WBRKRemoteRecordReader::componentKind(QByteArrayView name)
{
    for (const ComponentName &known : std::as_const(m_components)) {
        if (known.name == name)
            return known.kind;
    }
    QByteArray copy = name.toByteArray();
    icalcomponent_kind kind = icalcomponent_string_to_kind(copy.constData());
    // Components libical names only by a placeholder are left to its parser,
    // and so are names it takes for another by their first letters.
    if (kind == ICAL_X_COMPONENT || kind == ICAL_XLICINVALID_COMPONENT || kind == ICAL_ANY_COMPONENT
        || name != QByteArrayView(icalcomponent_kind_to_string(kind)))
        kind = ICAL_NO_COMPONENT;
    m_components.append({std::move(copy), kind});
    return kind;
}

icalproperty *WBRKRemoteRecordReader::readProperty(QByteArrayView line, icalproperty *reusable)
{
    qsizetype colon = 0;
    while (colon < line.size() && isNameCharacter(line[colon]))
        ++colon;
    if (colon == 0 || colon >= line.size() - 1)
        return nullptr;
    if (line[colon] == ';')
        return readDateProperty(line.first(colon), line.sliced(colon), reusable);
    if (line[colon] != ':')
        return nullptr;
    const QByteArrayView value = line.sliced(colon + 1);
    if (isTrimmed(value.front()) || isTrimmed(value.back()))
        return nullptr;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return nullptr;
    }
    const PropertyName &known = propertyName(line.first(colon));
    const icalproperty_kind kind = known.kind;
    if (kind == ICAL_NO_PROPERTY)
        return nullptr;
    setText(m_value, value);
    if (reusable && icalproperty_isa(reusable) == kind && !icalproperty_get_first_parameter(reusable, ICAL_ANY_PARAMETER)) {
        const char *xName = kind == ICAL_X_PROPERTY ? icalproperty_get_x_name(reusable) : nullptr;
        if (kind != ICAL_X_PROPERTY || (xName && line.first(colon) == QByteArrayView(xName))) {
            if (setValueInPlace(icalproperty_get_value(reusable), known.valueKind, m_value))
                return reusable;
            icalvalue *parsed = valueFromText(known.valueKind, m_value);
            if (!parsed)
                return nullptr;
            icalproperty_set_value(reusable, parsed);
            return reusable;
        }
    }
    icalvalue *parsed = valueFromText(known.valueKind, m_value);
    if (!parsed)
        return nullptr;
    icalproperty *property = icalproperty_new(kind);
    if (kind == ICAL_X_PROPERTY) {
        // The name as written, not as looked up.
        setText(m_value, line.first(colon));
        icalproperty_set_x_name(property, m_value.constData());
    }
    icalproperty_set_value(property, parsed);
    return property;
}

icalproperty *WBRKRemoteRecordReader::readDateProperty(QByteArrayView name, QByteArrayView rest, icalproperty *reusable)
{
    static constexpr QByteArrayView kDateParameter(";VALUE=DATE:");
    if (!rest.startsWith(kDateParameter))
        return nullptr;
    const QByteArrayView value = rest.sliced(kDateParameter.size());
    if (value.size() != 8 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    const icalproperty_kind kind = propertyName(name).kind;
    if (!takesDate(kind))
        return nullptr;
    setText(m_value, value);
    // The parser makes the value from the parameter's kind and its text.
    icalvalue *parsed = icalvalue_new_from_string(ICAL_DATE_VALUE, m_value.constData());
    if (!parsed)
        return nullptr;
    if (reusable && icalproperty_isa(reusable) == kind && isDayProperty(reusable)) {
        icalproperty_set_value(reusable, parsed);
        return reusable;
    }
    icalproperty *property = icalproperty_new(kind);
    icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    icalproperty_set_value(property, parsed);
    return property;
}

icalcomponent *WBRKRemoteRecordReader::read(QByteArrayView record)
{
    m_reused.clear();
    QVarLengthArray<icalcomponent *, 4> open;
    icalcomponent *root = nullptr;
    auto freeAll = qScopeGuard([&] {
        if (root)
            icalcomponent_free(root);
        else if (!open.isEmpty())
            icalcomponent_free(open.front());
    });
    // The spare's properties from this one on are not given values yet.
    qsizetype reusedAt = 0;
    const auto dropUnused = [&] {
        for (qsizetype i = reusedAt; i < m_reused.size(); ++i) {
            icalcomponent_remove_property(open.front(), m_reused[i]);
            icalproperty_free(m_reused[i]);
        }
        m_reused.clear();
        reusedAt = 0;
    };
    const char *data = record.data();
    const qsizetype size = record.size();
    for (qsizetype at = 0; at < size;) {
        // A line without its line break, joined with the lines folded after it.
        qsizetype end = record.indexOf('\n', at);
        qsizetype next = end < 0 ? size : end + 1;
        end = end < 0 ? size : end;
        QByteArrayView line(data + at, end - at);
        if (line.endsWith('\r'))
            line.chop(1);
        // libical joins no folded line to an empty one; nor is an empty
        // line a plain one.
        if (line.isEmpty())
            return nullptr;
        if (next < size && (data[next] == ' ' || data[next] == '\t')) {
            setText(m_unfolded, line);
            while (next < size && (data[next] == ' ' || data[next] == '\t')) {
                qsizetype more = record.indexOf('\n', next);
                const qsizetype following = more < 0 ? size : more + 1;
                more = more < 0 ? size : more;
                QByteArrayView piece(data + next + 1, more - next - 1);
                if (piece.endsWith('\r'))
                    piece.chop(1);
                m_unfolded.append(piece);
                next = following;
            }
            line = m_unfolded;
        }
        at = next;

        if (line.startsWith("BEGIN:")) {
            const icalcomponent_kind kind = componentKind(line.sliced(6));
            if (kind == ICAL_NO_COMPONENT || root)
                return nullptr;
            icalcomponent *component = nullptr;
            if (open.isEmpty() && m_spare && icalcomponent_isa(m_spare) == kind) {
                component = std::exchange(m_spare, nullptr);
                m_reused.clear();
                for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
                     p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY))
                    m_reused.append(p);
            } else {
                component = icalcomponent_new(kind);
            }
            if (!open.isEmpty())
                icalcomponent_add_component(open.back(), component);
            open.append(component);
        } else if (line.startsWith("END:")) {
            if (open.isEmpty() || line.sliced(4) != QByteArrayView(icalcomponent_kind_to_string(icalcomponent_isa(open.back()))))
                return nullptr;
            if (open.size() == 1) {
                dropUnused();
                root = open.front();
            }
            open.removeLast();
        } else {
            if (open.isEmpty())
                return nullptr;
            const bool intoSpare = open.size() == 1 && reusedAt < m_reused.size();
            icalproperty *property = readProperty(line, intoSpare ? m_reused[reusedAt] : nullptr);
            if (!property)
                return nullptr;
            if (intoSpare && property == m_reused[reusedAt]) {
                ++reusedAt;
                continue;
            }
            // The spare's properties from here on are not this record's.
            if (open.size() == 1)
                dropUnused();
            icalcomponent_add_property(open.back(), property);
        }
    }
    if (!root)
        return nullptr;
    freeAll.dismiss();
    return root;
}
