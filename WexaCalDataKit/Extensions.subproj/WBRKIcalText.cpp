#include "WBRKIcalText.h"

#include "WBRKIcalPropertySink.h"

#include <libical/ical.h>

#include <QList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// The text written so far, in the QByteArray that is answered: appends
// copy into room made ahead, without QByteArray's checks at each piece nor
// a copy of the whole text at the end.
class TextOut
{
public:
    TextOut &append(std::string_view piece)
    {
        if (m_size + qsizetype(piece.size()) > m_text.size())
            makeRoom(m_size + qsizetype(piece.size()));
        memcpy(m_data + m_size, piece.data(), piece.size());
        m_size += qsizetype(piece.size());
        return *this;
    }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    // Room for `count` more octets, counted as written: the caller fills it.
    char *appendRoom(qsizetype count)
    {
        if (m_size + count > m_text.size())
            makeRoom(m_size + count);
        char *room = m_data + m_size;
        m_size += count;
        return room;
    }
    qsizetype size() const { return m_size; }
    std::string_view view(qsizetype from) const { return {m_data + from, size_t(m_size - from)}; }
    void truncate(qsizetype size) { m_size = qMin(size, m_size); }
    void reserve(qsizetype size)
    {
        if (size > m_text.size())
            makeRoom(size);
    }
    QByteArray take()
    {
        m_text.truncate(m_size);
        m_data = nullptr;
        m_size = 0;
        return std::exchange(m_text, QByteArray());
    }

private:
    void makeRoom(qsizetype size)
    {
        m_text.resize(qMax(size, 2 * m_text.size()));
        m_data = m_text.data();
    }

    QByteArray m_text; // its size is the room made; m_size is what is written
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

// libical's writer makes a zeroed kilobyte buffer for every property line and
// another to fold it; over a calendar of thousands of short records those
// were most of the writing. A line that needs neither folding nor a VALUE
// parameter is put together here from the same pieces libical writes (the
// name, each parameter's and the value's own text); any other property is
// written by libical whole. The text is the same either way.

// libical folds a line, its CRLF counted, from 75 octets on.
constexpr qsizetype kLongestUnfoldedLine = 72;

// Appends a text libical made and frees it; false when there was none.
bool appendLibicalText(TextOut &out, char *text)
{
    if (!text)
        return false;
    out.append(text);
    icalmemory_free_buffer(text);
    return true;
}

// A property kind's name and the kind of value it takes without a VALUE
// parameter: libical finds both by walking its table of kinds, which
// counted at every line.
struct PropertyKindInfo
{
    const char *name = nullptr;
    icalvalue_kind valueKind = ICAL_NO_VALUE;
};

const PropertyKindInfo &propertyKindInfo(icalproperty_kind kind)
{
    static constexpr int kKinds = 128;
    static const std::array<PropertyKindInfo, kKinds> table = [] {
        std::array<PropertyKindInfo, kKinds> kinds;
        for (int k = 0; k < kKinds; ++k) {
            const auto kind = icalproperty_kind(k);
            if (icalproperty_kind_is_valid(kind))
                kinds[k] = {icalproperty_kind_to_string(kind), icalproperty_kind_to_value_kind(kind)};
        }
        return kinds;
    }();
    static const PropertyKindInfo unknown;
    const int index = kind;
    return index >= 0 && index < kKinds ? table[index] : unknown;
}

// Text written as it is: none of the octets libical escapes (control
// characters, backslashes, commas, semicolons), nor a quote.
bool isPlainTextOctet(unsigned char c)
{
    return c >= 0x20 && c != 0x7F && c != '\\' && c != ';' && c != ',' && c != '"';
}

void appendDigits(TextOut &out, int value, int digits)
{
    char text[4];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    out.append(std::string_view(text, size_t(digits)));
}

// A date-time value's text, as libical writes it; false for a date and for
// fields out of their printed widths.
bool appendDateTime(TextOut &out, const icaltimetype &time)
{
    const auto within = [](int field, int most) { return field >= 0 && field <= most; };
    if (time.is_date || !within(time.year, 9999) || !within(time.month, 99) || !within(time.day, 99)
        || !within(time.hour, 99) || !within(time.minute, 99) || !within(time.second, 99))
        return false;
    appendDigits(out, time.year, 4);
    appendDigits(out, time.month, 2);
    appendDigits(out, time.day, 2);
    out.push_back('T');
    appendDigits(out, time.hour, 2);
    appendDigits(out, time.minute, 2);
    appendDigits(out, time.second, 2);
    if (icaltime_is_utc(time))
        out.push_back('Z');
    return true;
}

// The value's text for the kinds most lines hold (plain text and X- values,
// a date and time, a day, a number, an address), made without libical's
// buffers and its printf; false for any other value, which libical writes.
bool appendPlainValue(TextOut &out, const icalvalue *value)
{
    const icalvalue_kind kind = icalvalue_isa(value);
    switch (kind) {
    case ICAL_TEXT_VALUE:
    case ICAL_X_VALUE: {
        // An X- value is escaped as text or not depending on where it came
        // from; plain text reads the same either way.
        const char *text = kind == ICAL_TEXT_VALUE ? icalvalue_get_text(value) : icalvalue_get_x(value);
        if (!text)
            return false;
        const std::string_view view(text);
        if (!std::all_of(view.begin(), view.end(), [](char c) { return isPlainTextOctet(uchar(c)); }))
            return false;
        out.append(view);
        return true;
    }
    case ICAL_DATETIME_VALUE:
        return appendDateTime(out, icalvalue_get_datetime(value));
    case ICAL_DATE_VALUE: {
        // A day: libical's "%04d%02d%02d", fields in their widths only.
        const icaltimetype day = icalvalue_get_date(value);
        if (day.year < 0 || day.year > 9999 || day.month < 0 || day.month > 99 || day.day < 0 || day.day > 99)
            return false;
        appendDigits(out, day.year, 4);
        appendDigits(out, day.month, 2);
        appendDigits(out, day.day, 2);
        return true;
    }
    case ICAL_INTEGER_VALUE: {
        char digits[16];
        const int size = std::snprintf(digits, sizeof digits, "%d", icalvalue_get_integer(value));
        if (size <= 0 || size >= int(sizeof digits))
            return false;
        out.append(std::string_view(digits, size_t(size)));
        return true;
    }
    case ICAL_CALADDRESS_VALUE:
    case ICAL_URI_VALUE: {
        // Written as they stand, never escaped.
        const char *text = kind == ICAL_URI_VALUE ? icalvalue_get_uri(value) : icalvalue_get_caladdress(value);
        if (!text)
            return false;
        out.append(text);
        return true;
    }
    default:
        return false;
    }
}

bool appendPlainProperty(TextOut &out, icalproperty *property)
{
    const icalproperty_kind kind = icalproperty_isa(property);
    const PropertyKindInfo &info = propertyKindInfo(kind);
    const char *name = kind == ICAL_X_PROPERTY ? icalproperty_get_x_name(property) : info.name;
    const icalvalue *value = icalproperty_get_value(property);
    if (!name || !*name || !value || icalproperty_get_first_parameter(property, ICAL_VALUE_PARAMETER))
        return false;
    // A value of another kind than the property's own is written with a
    // VALUE parameter ahead of the others: here only a day where a date and
    // time goes (DTSTART, DUE, EXDATE of a day); libical writes any other.
    // An attachment's kind depends on its content.
    const icalvalue_kind valueKind = icalvalue_isa(value);
    const bool day = valueKind == ICAL_DATE_VALUE && info.valueKind == ICAL_DATETIME_VALUE;
    if ((valueKind != info.valueKind && !day) || valueKind == ICAL_ATTACH_VALUE)
        return false;
    const qsizetype start = out.size();
    out.append(name);
    if (day)
        out.append(";VALUE=DATE");
    bool plain = true;
    for (icalparameter *p = icalproperty_get_first_parameter(property, ICAL_ANY_PARAMETER); p && plain;
         p = icalproperty_get_next_parameter(property, ICAL_ANY_PARAMETER)) {
        out.push_back(';');
        plain = appendLibicalText(out, icalparameter_as_ical_string_r(p));
    }
    if (plain) {
        out.push_back(':');
        plain = appendPlainValue(out, value) || appendLibicalText(out, icalvalue_as_ical_string_r(value));
    }
    const std::string_view line = out.view(start);
    if (!plain || qsizetype(line.size()) > kLongestUnfoldedLine || line.find_first_of("\r\n") != line.npos) {
        out.truncate(start);
        return false;
    }
    out.append("\r\n");
    return true;
}

// Appends the component's text, as icalcomponent_as_ical_string_r writes it.
void appendComponentText(TextOut &out, icalcomponent *component)
{
    const icalcomponent_kind kind = icalcomponent_isa(component);
    const char *name = kind == ICAL_X_COMPONENT ? nullptr : icalcomponent_kind_to_string(kind);
    if (!name || !*name) {
        appendLibicalText(out, icalcomponent_as_ical_string_r(component));
        return;
    }
    out.append("BEGIN:").append(name).append("\r\n");
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (!appendPlainProperty(out, p))
            appendLibicalText(out, icalproperty_as_ical_string_r(p));
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        appendComponentText(out, c);
    out.append("END:").append(name).append("\r\n");
}

// A record written into the text as it makes its properties, each line as
// appendPlainProperty or libical would write the property it stands for.
// Values that are short plain ASCII texts and date-times without parameters
// are written from what the record gives; anything else is made into its
// libical property by the base and written from that. Inner components
// (alarms) follow the properties, as in a component's text, each first
// handed to the caller's hook when there is one.
class RecordText final : public WBRKIcalPropertySink
{
public:
    RecordText(TextOut &out, const WBRKIcalText::InnerComponentHook &inner) : m_out(out), m_inner(inner) {}
    ~RecordText() override
    {
        for (icalcomponent *component : m_components)
            icalcomponent_free(component);
    }

    void addProperty(icalproperty *property) override
    {
        if (!appendPlainProperty(m_out, property))
            appendLibicalText(m_out, icalproperty_as_ical_string_r(property));
        icalproperty_free(property);
    }
    void addComponent(icalcomponent *component) override { m_components.append(component); }
    void addText(PropertyKind kind, const QString &text) override
    {
        const PropertyKindInfo &info = propertyKindInfo(icalproperty_kind(kind));
        if (info.valueKind != ICAL_TEXT_VALUE || !appendPlainLine(info.name, text))
            WBRKIcalPropertySink::addText(kind, text);
    }
    void addX(const char *name, const QString &value) override
    {
        if (propertyKindInfo(ICAL_X_PROPERTY).valueKind != ICAL_X_VALUE || !appendPlainLine(name, value))
            WBRKIcalPropertySink::addX(name, value);
    }
    void addDateTime(PropertyKind kind, const icaltimetype &time) override
    {
        const PropertyKindInfo &info = propertyKindInfo(icalproperty_kind(kind));
        const qsizetype start = m_out.size();
        if (info.valueKind == ICAL_DATETIME_VALUE && info.name && *info.name) {
            m_out.append(info.name).push_back(':');
            if (appendDateTime(m_out, time) && m_out.size() - start <= kLongestUnfoldedLine) {
                m_out.append("\r\n");
                return;
            }
            m_out.truncate(start);
        }
        WBRKIcalPropertySink::addDateTime(kind, time);
    }

    // Writes the inner components, once the properties are all in.
    void finish()
    {
        for (icalcomponent *component : std::as_const(m_components)) {
            if (m_inner)
                m_inner(component);
            appendComponentText(m_out, component);
            icalcomponent_free(component);
        }
        m_components.clear();
    }

private:
    // "NAME:text" when the text is written as it stands (plain ASCII, not
    // empty) and the line needs no folding.
    bool appendPlainLine(const char *name, const QString &text)
    {
        if (!name || !*name || text.isEmpty())
            return false;
        const qsizetype nameSize = qsizetype(strlen(name));
        if (nameSize + 1 + text.size() > kLongestUnfoldedLine)
            return false;
        const ushort *chars = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (chars[i] >= 0x80 || !isPlainTextOctet(uchar(chars[i])))
                return false;
        }
        m_out.append(std::string_view(name, size_t(nameSize))).push_back(':');
        char *room = m_out.appendRoom(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            room[i] = char(chars[i]);
        m_out.append("\r\n");
        return true;
    }

    TextOut &m_out;
    const WBRKIcalText::InnerComponentHook &m_inner;
    QList<icalcomponent *> m_components;
};

// The head, then the records writeRecord(text, i) writes (false for none).
template <typename WriteRecord>
QByteArray writeCalendar(icalcomponent *head, qsizetype count, const WriteRecord &writeRecord)
{
    if (!head)
        return {};
    TextOut text;
    appendComponentText(text, head);
    // The records go in ahead of the END line closing the head.
    static constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
    Q_ASSERT(text.size() >= qsizetype(kEnd.size())
        && text.view(text.size() - qsizetype(kEnd.size())) == kEnd);
    text.truncate(text.size() - qsizetype(kEnd.size()));
    bool reserved = false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype before = text.size();
        if (!writeRecord(text, i))
            continue;
        if (!reserved) {
            // Room for the records at about the size of the first (a long
            // one counts as a few kilobytes), rather than a buffer doubled
            // and copied as they come.
            const qsizetype size = text.size() - before;
            text.reserve(text.size() + (count - i - 1) * qMin<qsizetype>(size + size / 4, 4096) + qsizetype(kEnd.size()));
            reserved = true;
        }
    }
    text.append(kEnd);
    return text.take();
}


} // namespace

QByteArray WBRKIcalText::text(icalcomponent *component)
{
    if (!component)
        return {};
    TextOut text;
    appendComponentText(text, component);
    return text.take();
}

QByteArray WBRKIcalText::calendarText(icalcomponent *head, qsizetype count,
    const std::function<WBRKIcalComponentPtr(qsizetype)> &record)
{
    return writeCalendar(head, count, [&record](TextOut &text, qsizetype i) {
        const WBRKIcalComponentPtr component = record(i);
        if (!component)
            return false;
        appendComponentText(text, component.get());
        return true;
    });
}

QByteArray WBRKIcalText::calendarText(icalcomponent *head, qsizetype count, const char *recordName,
    const std::function<void(qsizetype, WBRKIcalPropertySink &)> &record, const InnerComponentHook &inner)
{
    return writeCalendar(head, count, [&record, &inner, recordName](TextOut &text, qsizetype i) {
        text.append("BEGIN:").append(recordName).append("\r\n");
        RecordText sink(text, inner);
        record(i, sink);
        sink.finish();
        text.append("END:").append(recordName).append("\r\n");
        return true;
    });
}
