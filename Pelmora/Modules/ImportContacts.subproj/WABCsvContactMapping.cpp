#include "WABCsvContactMapping.h"

#include "WFKCalendarFormat.h"

#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABUuid.h"
#include "platform/addressbook/ABValueCodec.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <map>

using namespace platform;

namespace WABCsvContactMapping {

namespace {

QList<MenuItem> buildMenu()
{
    const MenuItem separator{Kind::Separator, {}, Labels::None};
    QList<MenuItem> menu{{Kind::None, {}, Labels::None}, separator};
    for (const QString &p : {kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty, kABTitleProperty,
                             kABSuffixProperty, kABNicknameProperty, kABMaidenNameProperty,
                             kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty,
                             kABLastNamePhoneticProperty})
        menu.append({Kind::String, p, Labels::None});
    menu.append(separator);
    menu.append({Kind::Birthday, kABBirthdayProperty, Labels::DateFormats});
    menu.append({Kind::OtherDate, kABOtherDatesProperty, Labels::DateFormats});
    menu.append(separator);
    for (const QString &p : {kABOrganizationProperty, kABDepartmentProperty, kWCKUnitTwoProperty,
                             kWCKUnitThreeProperty, kWCKIdceeProperty, kABJobTitleProperty})
        menu.append({Kind::String, p, Labels::None});
    menu.append(separator);
    menu.append({Kind::Labelled, kABPhoneProperty, Labels::Phone});
    menu.append(separator);
    menu.append({Kind::Labelled, kABEmailProperty, Labels::HomeWorkOther});
    menu.append(separator);
    for (const QString &k : {kABAddressStreetKey, kABAddressZIPKey, kABAddressCityKey, kABAddressStateKey,
                             kABAddressCountryKey})
        menu.append({Kind::AddressPart, k, Labels::HomeWorkOther});
    menu.append(separator);
    for (const QString &p : {kABAIMInstantProperty, kABICQInstantProperty, kABMSNInstantProperty,
                             kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty})
        menu.append({Kind::Labelled, p, Labels::HomeWorkOther});
    menu.append(separator);
    menu.append({Kind::Labelled, kABURLsProperty, Labels::HomeWorkOther});
    menu.append(separator);
    menu.append({Kind::Labelled, kABRelatedNamesProperty, Labels::Related});
    menu.append(separator);
    menu.append({Kind::String, kABNoteProperty, Labels::None});
    menu.append(separator);
    menu.append({Kind::CustomField, kWCKCustomFieldProperty, Labels::CustomFields});
    return menu;
}

} // namespace

const QList<MenuItem> &propertyMenu()
{
    static const QList<MenuItem> menu = buildMenu();
    return menu;
}

MenuItem itemAt(int position)
{
    const QList<MenuItem> &menu = propertyMenu();
    return position >= 0 && position < menu.size() ? menu.at(position) : MenuItem{};
}

QStringList labelsFor(Labels labels)
{
    switch (labels) {
    case Labels::Phone:
        return {kABHomeLabel, kABPhoneMobileLabel, kABPhoneMainLabel, kABPhoneHomeFAXLabel, kABPhonePagerLabel,
                kABWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel, kABPhoneWorkFAXLabel,
                kWCKPhonePagerWorkLabel};
    case Labels::HomeWorkOther:
        return {kABHomeLabel, kABWorkLabel, kABOtherLabel};
    case Labels::Related:
        return {kABFatherLabel, kABMotherLabel, kABSpouseLabel, kABBrotherLabel, kABSisterLabel, kABFriendLabel,
                kABChildLabel, kABManagerLabel, kABAssistantLabel, kABPartnerLabel};
    default:
        return {};
    }
}

const QList<DateFormat> &dateFormats()
{
    static const QList<DateFormat> formats{
        {QStringLiteral("Default"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("MM/DD/YY"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("DD/MM/YY"), QStringLiteral("%d/%m/%y")},
        {QStringLiteral("MM-DD-YY"), QStringLiteral("%m-%d-%y")},
        {QStringLiteral("DD-MM-YY"), QStringLiteral("%d-%m-%y")},
        {QStringLiteral("MM DD YY"), QStringLiteral("%m %d %y")},
        {QStringLiteral("DD MM YY"), QStringLiteral("%d %m %y")},
        {QStringLiteral("MM/DD/YYYY"), QStringLiteral("%m/%d/%Y")},
        {QStringLiteral("DD/MM/YYYY"), QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("MM-DD-YYYY"), QStringLiteral("%m-%d-%Y")},
        {QStringLiteral("DD-MM-YYYY"), QStringLiteral("%d-%m-%Y")},
        {QStringLiteral("MM DD YYYY"), QStringLiteral("%m %d %Y")},
        {QStringLiteral("DD MM YYYY"), QStringLiteral("%d %m %Y")},
        {QStringLiteral("YYYYMMDD"), QStringLiteral("%Y%m%d")},
    };
    return formats;
}

QString noLabelText()
{
    return abString("No label/format");
}

QString chooseCustomFieldText()
{
    return abString("Select or create a custom field");
}

namespace {

// Whether the text begins (after blanks, with an optional sign) with an
// integer other than 0: "12/..." does, "%d/%m/%y" and "0" do not.
bool startsWithNonZeroInteger(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    for (; at < text.size() && text.at(at).isDigit(); ++at)
        if (text.at(at) != u'0')
            return true;
    return false;
}

} // namespace

QString textForChosenItem(int position, const QString &current)
{
    const MenuItem item = itemAt(position);
    switch (item.kind) {
    case Kind::Birthday:
    case Kind::OtherDate:
        // A date property starts from the default format, whatever the
        // column held before (a label, or the format of a date property
        // chosen earlier); only a text that reads as a number other than 0
        // is kept.
        return startsWithNonZeroInteger(current) ? current : defaultDateFormat;
    case Kind::Labelled:
    case Kind::AddressPart:
        return item.labels == Labels::Related ? kABFatherLabel : kABHomeLabel;
    case Kind::CustomField:
        return chooseCustomFieldText();
    default:
        return noLabelText();
    }
}

std::optional<QDate> parseDate(const QString &text, const QString &format, const QDate &today)
{
    // The day alone: it is read as written, without placing it in a zone.
    if (const auto read = WFKCalendarFormat::parseWallClock(text, format, today))
        return read->date;
    return std::nullopt;
}

QVariantMap contactDictionary(const QStringList &fields, const QList<Column> &columns, const QString &countryCode,
                              const QDate &today)
{
    QVariantMap contact;
    auto multiValue = [&contact](const QString &property) {
        const auto existing = ABMultiValue::fromVariant(contact.value(property));
        return existing ? ABMutableMultiValue(*existing) : ABMutableMultiValue();
    };
    for (int column = 0; column < columns.size() && column < fields.size(); ++column) {
        const QString &field = fields.at(column);
        const MenuItem item = itemAt(columns.at(column).position);
        const QString &text = columns.at(column).text;
        if (field.isEmpty() || item.property.isEmpty())
            continue;
        switch (item.kind) {
        // A custom field is labelled with its name; a column whose name was
        // never chosen files its values under the placeholder text, so that
        // they are not lost.
        case Kind::Labelled:
        case Kind::CustomField: {
            ABMutableMultiValue values = multiValue(item.property);
            values.addValue(field, text);
            contact.insert(item.property, values.toVariant());
            break;
        }
        case Kind::AddressPart: {
            ABMutableMultiValue addresses = multiValue(kABAddressProperty);
            int index = -1;
            for (int a = 0; a < addresses.count(); ++a) {
                if (addresses.labelAtIndex(a) == text) {
                    index = a;
                    break;
                }
            }
            // A new address only when the part has no address to go in.
            const auto fresh = [&] { return QVariantMap{{kABAddressCountryCodeKey, countryCode}, {item.property, field}}; };
            if (index < 0) {
                addresses.addValue(fresh(), text);
            } else {
                QVariantMap address = addresses.valueAtIndex(index).toMap();
                if (address.contains(item.property)) {
                    addresses.addValue(fresh(), text);
                } else {
                    address.insert(item.property, field);
                    addresses.replaceValueAtIndex(index, address);
                }
            }
            contact.insert(kABAddressProperty, addresses.toVariant());
            break;
        }
        case Kind::Birthday:
            if (const auto date = parseDate(field, text, today))
                contact.insert(item.property, *date);
            break;
        case Kind::OtherDate:
            if (const auto date = parseDate(field, text, today)) {
                ABMutableMultiValue dates;
                dates.addValue(*date, kABAnniversaryLabel);
                contact.insert(item.property, dates.toVariant());
            }
            break;
        case Kind::String:
            contact.insert(item.property, field);
            break;
        default:
            break;
        }
    }
    return contact;
}

// ---- the plan of a file ------------------------------------------------------

struct ContactPlan::Private
{
    using Name = ABValueCodec::PropertiesWriter::Name;
    // A column that gives a value when its field is not empty.
    struct Step
    {
        qsizetype column;
        Kind kind;
        QString key;  // the address key of an address part
        QString text; // the label or date format
        qsizetype slot;
        // Key and label as the stored form writes them.
        Name keyName{QString()};
        Name label{QString()};
    };
    // A property the columns give, in the dictionary's key order.
    struct Slot
    {
        QString property;
        Kind kind; // of the columns that give it (address parts for the addresses)
        Name name{QString()};
    };
    const Name creationDate{kABCreationDateProperty};
    const Name modificationDate{kABModificationDateProperty};
    const Name countryCode{kABAddressCountryCodeKey};
    const Name anniversary{kABAnniversaryLabel};
    QList<Step> steps;     // in column order
    QList<Slot> outputs;
    qsizetype uidSlot = 0; // how many outputs come before the unique id
    // How many outputs come before the record's creation and modification
    // dates, which a new record gives itself.
    qsizetype creationSlot = 0;
    qsizetype modificationSlot = 0;
    // Whether lines are written straight into the record's stored form: the
    // book takes every output as the columns give it (its registered type)
    // and every entry has a label.
    bool storedForm = false;
    QDate today;

    // What one line gives, pointing into the line and the plan.
    struct Line
    {
        struct Given
        {
            bool set = false;
            const QString *text = nullptr; // a string
            QDate date;
        };
        struct Entry
        {
            const Step *step; // gives its slot and label
            const QString *value;
        };
        struct Part
        {
            const Step *step; // gives its key
            const QString *value;
        };
        struct Address
        {
            const Step *step; // the part that started it, which gives its label
            QVarLengthArray<Part, 6> parts;
        };
        QVarLengthArray<Given, 16> given; // by slot
        QVarLengthArray<Entry, 8> entries; // labelled and custom field entries, in column order
        QVarLengthArray<Address, 2> addresses; // in the order they start
        qsizetype count = 0; // of the slots set
    };
    // Reads a line as the columns ask: each field where its column puts it.
    void read(const QStringList &fields, Line &line) const;
};

void ContactPlan::Private::read(const QStringList &fields, Line &line) const
{
    line.given.resize(outputs.size());
    for (const Step &step : steps) {
        if (step.column >= fields.size())
            break;
        const QString &field = fields.at(step.column);
        if (field.isEmpty())
            continue;
        Line::Given &g = line.given[step.slot];
        switch (step.kind) {
        case Kind::Labelled:
        case Kind::CustomField:
            line.entries.append({&step, &field});
            break;
        case Kind::AddressPart: {
            // The part goes in the first address of its label unless that
            // one has it already: then it starts a new address.
            auto first = std::find_if(line.addresses.begin(), line.addresses.end(),
                                      [&](const Line::Address &a) { return a.step->text == step.text; });
            if (first != line.addresses.end()
                && std::none_of(first->parts.cbegin(), first->parts.cend(),
                                [&](const Line::Part &p) { return p.step->key == step.key; }))
                first->parts.append({&step, &field});
            else if (!step.text.isEmpty()) // an address needs a label
                line.addresses.append({&step, {{&step, &field}}});
            break;
        }
        case Kind::Birthday:
        case Kind::OtherDate:
            // The line's last date that reads is the one kept.
            if (const auto date = parseDate(field, step.text, today))
                g.date = *date;
            else
                continue;
            break;
        case Kind::String:
            g.text = &field;
            break;
        default:
            continue;
        }
        if (!g.set) {
            g.set = true;
            ++line.count;
        }
    }
}

namespace {

// The property type of the values a kind of column gives.
int storedType(Kind kind)
{
    switch (kind) {
    case Kind::String:
        return kABStringProperty;
    case Kind::Birthday:
        return kABDateProperty;
    case Kind::OtherDate:
        return kABMultiDateProperty;
    case Kind::Labelled:
    case Kind::CustomField:
        return kABMultiStringProperty;
    case Kind::AddressPart:
        return kABMultiDictionaryProperty;
    default:
        return kABErrorInProperty;
    }
}

} // namespace

ContactPlan::ContactPlan(const QList<Column> &columns, const QDate &today)
{
    auto d = std::make_unique<Private>();
    d->today = today;
    const auto slotOrder = [](const Private::Slot &a, const Private::Slot &b) { return a.property < b.property; };
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const MenuItem item = itemAt(columns.at(column).position);
        const QString &text = columns.at(column).text;
        if (item.property.isEmpty())
            continue;
        const bool address = item.kind == Kind::AddressPart;
        const Private::Slot slot{address ? kABAddressProperty : item.property, item.kind};
        const auto at = std::lower_bound(d->outputs.cbegin(), d->outputs.cend(), slot, slotOrder);
        if (at == d->outputs.cend() || at->property != slot.property)
            d->outputs.insert(at, slot);
        d->steps.append({column, item.kind, address ? item.property : QString(), text, -1});
    }
    for (Private::Step &step : d->steps) {
        const Private::Slot slot{step.kind == Kind::AddressPart ? kABAddressProperty
                                                                : itemAt(columns.at(step.column).position).property,
                                 step.kind};
        step.slot = std::lower_bound(d->outputs.cbegin(), d->outputs.cend(), slot, slotOrder) - d->outputs.cbegin();
    }
    const auto slotOf = [&](const QString &property) {
        return std::lower_bound(d->outputs.cbegin(), d->outputs.cend(), Private::Slot{property, Kind::None},
                                slotOrder)
            - d->outputs.cbegin();
    };
    d->uidSlot = slotOf(kABUIDProperty);
    d->creationSlot = slotOf(kABCreationDateProperty);
    d->modificationSlot = slotOf(kABModificationDateProperty);
    for (Private::Step &step : d->steps) {
        step.keyName = Private::Name(step.key);
        step.label = Private::Name(step.text);
    }
    for (Private::Slot &slot : d->outputs)
        slot.name = Private::Name(slot.property);
    d->storedForm = std::all_of(d->outputs.cbegin(), d->outputs.cend(), [](const Private::Slot &slot) {
        return ABPerson::typeOfProperty(slot.property) == storedType(slot.kind);
    }) && std::none_of(d->steps.cbegin(), d->steps.cend(), [](const Private::Step &step) {
        return step.text.isEmpty() && (step.kind == Kind::Labelled || step.kind == Kind::AddressPart);
    });
    this->d = std::move(d);
}

ContactPlan::~ContactPlan() = default;

QVariantMap ContactPlan::dictionary(const QStringList &fields, const QString &countryCode,
                                    const QString &uniqueId) const
{
    Private::Line line;
    d->read(fields, line);
    // Every key goes in at the end, in key order, into the map a QVariantMap
    // is made of: without the checks and copies of inserting into one.
    std::map<QString, QVariant> contact;
    const auto put = [&contact](const QString &key, QVariant value) {
        contact.emplace_hint(contact.cend(), key, std::move(value));
    };
    for (qsizetype slot = 0; slot <= d->outputs.size(); ++slot) {
        if (slot == d->uidSlot && !uniqueId.isEmpty())
            put(kABUIDProperty, uniqueId);
        if (slot == d->outputs.size() || !line.given[slot].set)
            continue;
        const Private::Line::Given &g = line.given[slot];
        const Private::Slot &s = d->outputs.at(slot);
        switch (s.kind) {
        case Kind::Labelled:
        case Kind::CustomField: {
            ABMutableMultiValue entries;
            for (const auto &e : line.entries)
                if (e.step->slot == slot)
                    entries.addValue(*e.value, e.step->text);
            put(s.property, entries.toVariant());
            break;
        }
        case Kind::AddressPart: {
            ABMutableMultiValue addresses;
            for (const auto &address : line.addresses) {
                std::map<QString, QVariant> parts{{kABAddressCountryCodeKey, countryCode}};
                for (const auto &part : address.parts)
                    parts.emplace(part.step->key, *part.value);
                addresses.addValue(QVariantMap(std::move(parts)), address.step->text);
            }
            put(s.property, addresses.toVariant());
            break;
        }
        case Kind::OtherDate: {
            ABMutableMultiValue dates;
            dates.addValue(g.date, kABAnniversaryLabel);
            put(s.property, dates.toVariant());
            break;
        }
        case Kind::Birthday:
            put(s.property, g.date);
            break;
        default:
            put(s.property, *g.text);
            break;
        }
    }
    return QVariantMap(std::move(contact));
}

ABPersonPtr ContactPlan::storedPerson(const QStringList &fields, const QString &countryCode,
                                      const QString &uniqueId) const
{
    Private::Line line;
    d->read(fields, line);
    // A line without values leaves the record its dates alone, as a map.
    if (line.count == 0)
        return nullptr;

    ABValueCodec::PropertiesWriter row(line.count + 2);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype slot = 0; slot <= d->outputs.size(); ++slot) {
        if (slot == d->creationSlot) {
            row.key(d->creationDate);
            row.dateTime(now);
        }
        if (slot == d->modificationSlot) {
            row.key(d->modificationDate);
            row.dateTime(now);
        }
        if (slot == d->outputs.size() || !line.given[slot].set)
            continue;
        const Private::Line::Given &g = line.given[slot];
        const Private::Slot &s = d->outputs.at(slot);
        row.key(s.name);
        switch (s.kind) {
        case Kind::Labelled:
        case Kind::CustomField: {
            const auto inSlot = [slot](const Private::Line::Entry &e) { return e.step->slot == slot; };
            row.beginMultiValue(kABMultiStringProperty,
                                std::count_if(line.entries.cbegin(), line.entries.cend(), inSlot));
            for (const auto &e : line.entries) {
                if (!inSlot(e))
                    continue;
                row.entry(e.step->label);
                row.string(*e.value);
            }
            row.end();
            break;
        }
        case Kind::AddressPart:
            row.beginMultiValue(kABMultiDictionaryProperty, line.addresses.size());
            for (const auto &address : line.addresses) {
                row.entry(address.step->label);
                // The parts and the country code in key order, as a map holds them.
                struct Part
                {
                    const QString *key;
                    const Private::Name *name;
                    const QString *value;
                };
                QVarLengthArray<Part, 6> parts{{&kABAddressCountryCodeKey, &d->countryCode, &countryCode}};
                for (const auto &part : address.parts)
                    parts.append({&part.step->key, &part.step->keyName, part.value});
                std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return *a.key < *b.key; });
                row.beginDictionary(parts.size());
                for (const Part &part : std::as_const(parts)) {
                    row.key(*part.name);
                    row.string(*part.value);
                }
                row.end();
            }
            row.end();
            break;
        case Kind::OtherDate:
            row.beginMultiValue(kABMultiDateProperty, 1);
            row.entry(d->anniversary);
            row.date(g.date);
            row.end();
            break;
        case Kind::Birthday:
            row.date(g.date);
            break;
        default:
            row.string(*g.text);
            break;
        }
    }
    qsizetype offset;
    bool exact;
    QByteArray bytes = row.finish(&offset, &exact);
    if (!exact)
        return nullptr;
    return ABPerson::createWithStoredProperties(uniqueId, std::move(bytes), offset);
}

WCKPersonPtr ContactPlan::person(const QStringList &fields, const QString &countryCode) const
{
    const QString uniqueId = abNewUniqueId(kABPersonRecordType);
    if (d->storedForm)
        if (const ABPersonPtr stored = storedPerson(fields, countryCode, uniqueId))
            return WCKPerson::personFromNewStoredPerson(stored);
    return WCKPerson::personFromNewDictionary(dictionary(fields, countryCode, uniqueId));
}

} // namespace WABCsvContactMapping
