#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVarLengthArray>

#include <optional>

#include <libical/ical.h>

// Reads one record of a peer's calendar text (a component's lines, BEGIN to
// END, as splitting the calendar cut them) into the component libical's
// parser makes of it, when every line is written plainly: "NAME:value" with
// no parameters (but for a day, "NAME;VALUE=DATE:YYYYMMDD", on the
// properties that take one, as tasks' dates go out), one of the names peers
// write, a value with no spaces around it and no control characters in it
// but tabs. Names are looked up once per
// reader (those written as libical writes them, once per process) rather
// than through libical's linear table for every line, and no
// line is copied through the parser's small buffers; values are made by
// libical from their text, but for date-times written as plain digits, which
// are read here as libical reads them. Anything else answers null and the caller
// hands the record to libical's parser, so the two never read a record
// differently. One reader serves the records of one file.
class WBRKRemoteRecordReader
{
public:
    WBRKRemoteRecordReader() = default;
    ~WBRKRemoteRecordReader();
    WBRKRemoteRecordReader(const WBRKRemoteRecordReader &) = delete;
    WBRKRemoteRecordReader &operator=(const WBRKRemoteRecordReader &) = delete;

    // The record's component, owned by the caller; null when a line is not
    // plain (nothing is left allocated then).
    icalcomponent *read(QByteArrayView record);
    // Takes back a component the caller is done with, in place of freeing
    // it. The next record of its kind is read into it: its properties, in
    // order, are given the record's values where their kinds (and X- names,
    // and for days their VALUE=DATE) match, so that records written alike are read without making and
    // freeing every property and value. What it holds past the first
    // difference is replaced. One holding components or parameters other
    // than a day's is freed instead; one inside another is left to it.
    void recycle(icalcomponent *component);

private:
    struct PropertyName
    {
        QByteArray name;
        icalproperty_kind kind;
        icalvalue_kind valueKind;
    };
    struct ComponentName
    {
        QByteArray name;
        icalcomponent_kind kind;
    };

    // What a plain line's name reads as; kind ICAL_NO_PROPERTY when the
    // line is left to libical.
    const PropertyName &propertyName(QByteArrayView name);
    // The names read here written as libical writes them, shared by every
    // reader (a reader of one record would otherwise look each of its lines
    // up through libical's table); null for any other name.
    static const PropertyName *canonicalPropertyName(QByteArrayView name);
    icalcomponent_kind componentKind(QByteArrayView name);
    // The line's property: `reusable` itself given the line's value when it
    // is of the same kind, or else a new one.
    icalproperty *readProperty(QByteArrayView line, icalproperty *reusable);
    // A day property written "NAME;VALUE=DATE:YYYYMMDD", as tasks' dates
    // go out: `rest` is the line from the semicolon on; `reusable` is given
    // the day when it is a day of the same kind.
    icalproperty *readDateProperty(QByteArrayView name, QByteArrayView rest, icalproperty *reusable);

    QVarLengthArray<PropertyName, 24> m_properties;
    QVarLengthArray<ComponentName, 4> m_components;
    QByteArray m_unfolded; // a folded line joined again
    QByteArray m_value;    // the value being read, ended by a null
    icalcomponent *m_spare = nullptr; // given back, to read the next record into
    QVarLengthArray<icalproperty *, 16> m_reused; // the spare's properties while it is read into
};

// A calendar cut into its records (the components of one kind directly
// inside it) and the rest, the head: the calendar's properties, zones and
// other components.
struct WBRKRecordSplit
{
    QByteArray head;
    QList<QByteArrayView> records;
};

// The cut of wbrkSplitRecords made line by line, for a text read a piece at
// a time: the head's bytes gather as the lines come, and each record is told
// by where it starts once its END line is given.
class WBRKRecordSplitter
{
public:
    explicit WBRKRecordSplitter(icalcomponent_kind kind);

    enum class Line { Head, InRecord, RecordEnd, Refused };
    // The next line of the text, with its line end, starting at `at`;
    // `folded`: the line after it continues it. Refused: the text does not
    // cut plainly (nothing more is to be given).
    Line addLine(QByteArrayView line, qint64 at, bool folded);
    // After the last line: whether the calendar was closed.
    bool finished() const { return m_closed; }
    // Where the record whose END line was just given starts.
    qint64 recordStart() const { return m_lastRecordStart; }
    // The text outside the records so far.
    const QByteArray &head() const { return m_head; }
    QByteArray takeHead() { return std::move(m_head); }

private:
    QByteArray m_recordName;
    QList<QByteArray> m_open; // names of the components open at this line
    QByteArray m_head;
    qint64 m_recordStart = -1;
    qint64 m_lastRecordStart = -1;
    int m_headComponents = 0;
    bool m_first = true;
    bool m_closed = false;
};

// Cuts the text where libical's parser would read the same components: one
// calendar, nothing but blank lines after it, every BEGIN and END line
// written plainly ("BEGIN:NAME" in capitals, not folded, its END matching).
// Anything else, which libical might read otherwise, answers nothing. The
// records view the text.
std::optional<WBRKRecordSplit> wbrkSplitRecords(const QByteArray &text, icalcomponent_kind kind);

// One record of the text parsed: by the reader when its lines are plain,
// else by libical's parser. The caller owns the component; null when libical
// reads none out of the record.
icalcomponent *wbrkParseRecord(WBRKRemoteRecordReader &reader, QByteArrayView record);

// The calendar of the text as libical's parser reads it, with its records of
// `kind` parsed one at a time (see wbrkParseRecord) and added after the
// head's own components: each component holds what the whole parse gives
// it, but the records follow the calendar's other components wherever they
// stood among them. The caller owns the calendar. Null, with nothing read,
// when the text does not cut plainly (see wbrkSplitRecords), holds no record
// of the kind or its head is no calendar: the caller parses it whole.
icalcomponent *wbrkParseCalendarByRecords(const QByteArray &text, icalcomponent_kind kind);
