#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class WCKPerson;
namespace platform {
class ABPerson;
}

// What the columns of a delimited text file become in a contact: the
// property menu of the import sheet (by position, separators included), the
// labels and date formats each property offers, and the contact dictionary
// (keyed by address book property names) that one line yields.
namespace WABCsvContactMapping {

enum class Kind {
    None,        // "Do not import"
    Separator,
    String,      // single-valued text
    Birthday,    // a date
    OtherDate,   // a date, kept as the one anniversary entry
    Labelled,    // an entry (value, label) of a multi-value
    AddressPart, // one part of a labelled address
    CustomField, // an entry labelled with the custom field's name
};

enum class Labels { None, Phone, HomeWorkOther, Related, CustomFields, DateFormats };

struct MenuItem
{
    Kind kind = Kind::None;
    QString property; // the property name, or the address key of an address part
    Labels labels = Labels::None;
};

// The items of the property menu, in menu order.
const QList<MenuItem> &propertyMenu();
MenuItem itemAt(int position);

// The labels (stored names) offered for a kind of label; empty for custom
// fields and date formats, which the caller fills.
QStringList labelsFor(Labels labels);

struct DateFormat
{
    QString title;
    QString format; // calendar-format notation: %d %m %y %Y
};
const QList<DateFormat> &dateFormats();
inline const QString defaultDateFormat = QStringLiteral("%m/%d/%y");

struct Column
{
    int position = 0;  // in the property menu
    QString text;      // label name, custom field name or date format
};

// The texts the label and format column holds when no label applies.
QString noLabelText();
QString chooseCustomFieldText();

// The label or format text a column gets when its property becomes the item
// at position; current is the column's text before.
QString textForChosenItem(int position, const QString &current);

// A date read with a calendar format; a two-digit year is put in the century
// that keeps it from lying after today's year.
std::optional<QDate> parseDate(const QString &text, const QString &format, const QDate &today = QDate::currentDate());

// The contact dictionary of one line: fields in column order, columns as the
// user set them, the country code given to the line's addresses.
QVariantMap contactDictionary(const QStringList &fields, const QList<Column> &columns, const QString &countryCode,
                              const QDate &today = QDate::currentDate());

// The contacts of a file's lines, its columns worked out once for all of
// them: each line is only read, its values written straight into the stored
// form of the person's record, in key order, when the address book's
// property types allow (else into the person's dictionary). A person is the
// one contactDictionary and WCKPerson::personFromDictionary make of the line,
// under a fresh id.
class ContactPlan
{
public:
    explicit ContactPlan(const QList<Column> &columns, const QDate &today = QDate::currentDate());
    ContactPlan(const ContactPlan &) = delete;
    ContactPlan &operator=(const ContactPlan &) = delete;
    ~ContactPlan();

    // One for every line, even a line that gives no value, as the import
    // makes one of each.
    std::shared_ptr<WCKPerson> person(const QStringList &fields, const QString &countryCode) const;

private:
    // The line's contact dictionary, with uniqueId under kABUIDProperty.
    QVariantMap dictionary(const QStringList &fields, const QString &countryCode, const QString &uniqueId) const;
    // The record the person of that dictionary holds, written straight in
    // its stored form; nullptr for a line that gives no value or a value the
    // stored form does not keep exactly, which take the dictionary's road.
    std::shared_ptr<platform::ABPerson> storedPerson(const QStringList &fields, const QString &countryCode,
                                                     const QString &uniqueId) const;

    struct Private;
    std::unique_ptr<const Private> d;
};

} // namespace WABCsvContactMapping
