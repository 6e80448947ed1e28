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

QString textForChosenItem(int position, const QString &current)
{
    const MenuItem item = itemAt(position);
    switch (item.kind) {
    case Kind::Birthday:
    case Kind::OtherDate:
        // A column that already holds a date format keeps it.
        for (const DateFormat &format : dateFormats())
            if (format.format == current)
                return current;
        return defaultDateFormat;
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
        case Kind::Labelled: {
            ABMutableMultiValue values = multiValue(item.property);
            values.addValue(field, text);
            contact.insert(item.property, values.toVariant());
            break;
        }
        case Kind::CustomField: {
            // Values need a field name: a column whose name was never chosen
            // gives nothing.
            if (text.isEmpty() || text == chooseCustomFieldText())
                break;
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
};

namespace {

// What the columns gave a property so far in one line.
struct Gathered
{
    bool set = false;
    QVariant value;                              // a string or a date
    std::optional<ABMutableMultiValue> entries;  // labelled and custom field entries
    // Label and parts, in order; the parts as the map a QVariantMap is made
    // of, filled without the detach checks of inserting into one.
    QVarLengthArray<std::pair<QString, std::map<QString, QVariant>>, 2> addresses;
};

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
    const QString unnamedField = chooseCustomFieldText();
    const auto slotOrder = [](const Private::Slot &a, const Private::Slot &b) { return a.property < b.property; };
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const MenuItem item = itemAt(columns.at(column).position);
        const QString &text = columns.at(column).text;
        if (item.property.isEmpty())
            continue;
        // Values need a field name: a column whose name was never chosen
        // gives nothing.
        if (item.kind == Kind::CustomField && (text.isEmpty() || text == unnamedField))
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
    QVarLengthArray<Gathered, 16> gathered(d->outputs.size());
    for (const Private::Step &step : d->steps) {
        if (step.column >= fields.size())
            break;
        const QString &field = fields.at(step.column);
        if (field.isEmpty())
            continue;
        Gathered &g = gathered[step.slot];
        switch (step.kind) {
        case Kind::Labelled:
        case Kind::CustomField:
            if (!g.entries)
                g.entries.emplace();
            g.entries->addValue(field, step.text);
            g.set = true;
            break;
        case Kind::AddressPart: {
            // The part goes in the first address of its label unless that
            // one has it already: then it starts a new address.
            auto first = std::find_if(g.addresses.begin(), g.addresses.end(),
                                      [&](const auto &address) { return address.first == step.text; });
            if (first != g.addresses.end() && !first->second.count(step.key))
                first->second.emplace(step.key, field);
            else if (!step.text.isEmpty()) // an address needs a label
                g.addresses.append({step.text, {{kABAddressCountryCodeKey, countryCode}, {step.key, field}}});
            g.set = true;
            break;
        }
        case Kind::Birthday:
        case Kind::OtherDate:
            // The line's last date that reads is the one kept.
            if (const auto date = parseDate(field, step.text, d->today)) {
                g.value = *date;
                g.set = true;
            }
            break;
        case Kind::String:
            g.value = field;
            g.set = true;
            break;
        default:
            break;
        }
    }

    // Every key goes in at the end, in key order, into the map a QVariantMap
    // is made of: without the checks and copies of inserting into one.
    std::map<QString, QVariant> contact;
    const auto put = [&contact](const QString &key, QVariant value) {
        contact.emplace_hint(contact.cend(), key, std::move(value));
    };
    for (qsizetype slot = 0; slot <= d->outputs.size(); ++slot) {
        if (slot == d->uidSlot && !uniqueId.isEmpty())
            put(kABUIDProperty, uniqueId);
        if (slot == d->outputs.size() || !gathered[slot].set)
            continue;
        Gathered &g = gathered[slot];
        const Private::Slot &s = d->outputs.at(slot);
        switch (s.kind) {
        case Kind::Labelled:
        case Kind::CustomField:
            put(s.property, g.entries->toVariant());
            break;
        case Kind::AddressPart: {
            ABMutableMultiValue addresses;
            for (auto &[label, parts] : g.addresses)
                addresses.addValue(QVariantMap(std::move(parts)), label);
            put(s.property, addresses.toVariant());
            break;
        }
        case Kind::OtherDate: {
            ABMutableMultiValue dates;
            dates.addValue(g.value, kABAnniversaryLabel);
            put(s.property, dates.toVariant());
            break;
        }
        default:
            put(s.property, std::move(g.value));
            break;
        }
    }
    return QVariantMap(std::move(contact));
}

ABPersonPtr ContactPlan::storedPerson(const QStringList &fields, const QString &countryCode,
                                      const QString &uniqueId) const
{
    // What the line gives, pointing into the line and the plan: read as
    // dictionary() reads it, then written in key order.
    struct Given
    {
        bool set = false;
        const QString *text = nullptr; // a string
        QDate date;
    };
    using Name = Private::Name;
    struct Entry
    {
        qsizetype slot;
        const Name *label;
        const QString *value;
    };
    struct Part
    {
        const QString *key;
        const Name *name;
        const QString *value;
    };
    struct Address
    {
        const Private::Step *step; // the part that started it, which gives its label
        QVarLengthArray<Part, 6> parts;
    };
    QVarLengthArray<Given, 16> given(d->outputs.size());
    QVarLengthArray<Entry, 8> entries;      // labelled and custom field entries, in column order
    QVarLengthArray<Address, 2> addresses;  // in the order they start
    qsizetype count = 0;
    for (const Private::Step &step : d->steps) {
        if (step.column >= fields.size())
            break;
        const QString &field = fields.at(step.column);
        if (field.isEmpty())
            continue;
        Given &g = given[step.slot];
        switch (step.kind) {
        case Kind::Labelled:
        case Kind::CustomField:
            entries.append({step.slot, &step.label, &field});
            break;
        case Kind::AddressPart: {
            // The part goes in the first address of its label unless that
            // one has it already: then it starts a new address.
            auto first = std::find_if(addresses.begin(), addresses.end(),
                                      [&](const Address &a) { return a.step->text == step.text; });
            if (first != addresses.end()
                && std::none_of(first->parts.cbegin(), first->parts.cend(),
                                [&](const Part &p) { return *p.key == step.key; }))
                first->parts.append({&step.key, &step.keyName, &field});
            else
                addresses.append({&step, {{&step.key, &step.keyName, &field}}});
            break;
        }
        case Kind::Birthday:
        case Kind::OtherDate:
            // The line's last date that reads is the one kept.
            if (const auto date = parseDate(field, step.text, d->today))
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
            ++count;
        }
    }
    // A line without values leaves the record its dates alone, as a map.
    if (count == 0)
        return nullptr;

    ABValueCodec::PropertiesWriter row(count + 2);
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
        if (slot == d->outputs.size() || !given[slot].set)
            continue;
        const Given &g = given[slot];
        const Private::Slot &s = d->outputs.at(slot);
        row.key(s.name);
        switch (s.kind) {
        case Kind::Labelled:
        case Kind::CustomField: {
            const auto n = std::count_if(entries.cbegin(), entries.cend(), [&](const Entry &e) { return e.slot == slot; });
            row.beginMultiValue(kABMultiStringProperty, n);
            for (const Entry &e : entries) {
                if (e.slot != slot)
                    continue;
                row.entry(*e.label);
                row.string(*e.value);
            }
            row.end();
            break;
        }
        case Kind::AddressPart:
            row.beginMultiValue(kABMultiDictionaryProperty, addresses.size());
            for (Address &address : addresses) {
                row.entry(address.step->label);
                // The parts and the country code in key order, as a map holds them.
                address.parts.append({&kABAddressCountryCodeKey, &d->countryCode, &countryCode});
                std::sort(address.parts.begin(), address.parts.end(),
                          [](const Part &a, const Part &b) { return *a.key < *b.key; });
                row.beginDictionary(address.parts.size());
                for (const Part &part : std::as_const(address.parts)) {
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
