#include "WCKPersonMergeKeys.h"

#include "WABKMergeResources.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QVarLengthArray>

#include <mutex>

using namespace platform;

namespace WCKPersonMerge {

namespace {

std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString text(const QVariant &value) { return value.metaType().id() == QMetaType::QString ? value.toString() : QString(); }

std::optional<ABMultiValue> listOf(const WCKPerson &p, const QString &property)
{
    return WCKMultiValue::fromVariant(p.valueForProperty(property));
}

QVariant labelled(const WCKPerson &p, const QString &property, const QString &label)
{
    const auto list = listOf(p, property);
    return list ? WCKMultiValue::valueForLabel(*list, label) : QVariant();
}

QVariant primary(const WCKPerson &p, const QString &property)
{
    const auto list = listOf(p, property);
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

// "primary" or a label, as the last part of a path names it.
QVariant entry(const WCKPerson &p, const QString &property, const QString &which)
{
    if (which == QLatin1String("primary"))
        return primary(p, property);
    if (which == QLatin1String("home"))
        return labelled(p, property, kWCKHomeLabel);
    if (which == QLatin1String("work"))
        return labelled(p, property, kWCKWorkLabel);
    return labelled(p, property, which);
}

QString noName() { return WCKLocalizedString(QStringLiteral("No Name")); }

QString spouseName(const WCKPerson &p) { return text(labelled(p, kWCKRelatedNamesProperty, kWCKSpouseLabel)); }

// The address forms shared by the key table and the label-indexed keys.
QString addressPart(const QVariantMap &address, const QString &form)
{
    if (form == QLatin1String("formattedaddress"))
        return WCKPerson::prettyPrintFormattedAddress(address);
    if (form == QLatin1String("formattedaddressnocountry")) {
        QVariantMap withoutCountry = address;
        withoutCountry.remove(kWCKAddressCountryKey);
        return WCKPerson::prettyPrintFormattedAddress(withoutCountry);
    }
    if (form == QLatin1String("fulladdress"))
        return WCKPerson::prettyPrintAddress(address);
    static const QHash<QString, QString> fields = {
        {QStringLiteral("street"), kWCKAddressStreetKey},   {QStringLiteral("city"), kWCKAddressCityKey},
        {QStringLiteral("state"), kWCKAddressStateKey},     {QStringLiteral("country"), kWCKAddressCountryKey},
        {QStringLiteral("postal"), kWCKAddressZIPKey},      {QStringLiteral("zip"), kWCKAddressZIPKey}};
    return text(address.value(fields.value(form)));
}

using Getter = std::function<QString(const WCKPerson &, const MergeOptions &)>;

QString categories(const WCKPerson &p, QObject *controller)
{
    if (!controller)
        return {};
    QStringList ids = p.categoryIds().values();
    ids.sort();
    QString joined;
    for (const QString &id : std::as_const(ids)) {
        QObject *category = nullptr;
        if (!QMetaObject::invokeMethod(controller, "categoryObjectForUniqueId", Qt::DirectConnection,
                                       Q_RETURN_ARG(QObject *, category), Q_ARG(QString, id))
            || !category)
            continue;
        if (!joined.isEmpty())
            joined += QStringLiteral(", ");
        joined += category->property("name").toString();
    }
    return joined;
}

// The key table: path -> value. Paths are matched exactly, so the table's
// order only matters for keys that hold a second prefix (see valueOf).
const QList<std::pair<QString, Getter>> &keyTable()
{
    static const QList<std::pair<QString, Getter>> table = [] {
        QList<std::pair<QString, Getter>> t;
        auto plain = [&t](const char *path, const QString &property) {
            t.append({QString::fromLatin1(path), [property](const WCKPerson &p, const MergeOptions &) {
                          return text(p.valueForProperty(property));
                      }});
        };
        plain("firstname", kWCKFirstNameProperty);
        plain("lastname", kWCKLastNameProperty);
        plain("middlename", kWCKMiddleNameProperty);
        plain("title", kWCKTitleProperty);
        plain("suffix", kWCKSuffixProperty);
        plain("organization", kWCKOrganizationProperty);
        plain("department", kWCKDepartmentProperty);
        plain("department1", kWCKDepartmentProperty);
        plain("department2", kWCKUnitTwoProperty);
        plain("department3", kWCKUnitThreeProperty);
        plain("jobtitle", kWCKJobTitleProperty);
        plain("companyid", kWCKIdceeProperty);
        plain("maidenname", kWCKMaidenNameProperty);
        plain("nickname", kWCKNicknameProperty);
        t.append({QStringLiteral("fullname"), [](const WCKPerson &p, const MergeOptions &) {
                      const QString name = p.displayFullName();
                      return name == noName() ? QString() : name;
                  }});
        t.append({QStringLiteral("name"), [](const WCKPerson &p, const MergeOptions &) {
                      const QString name = p.displayName();
                      return name == noName() ? QString() : name;
                  }});
        t.append({QStringLiteral("name_and_spouse"), [](const WCKPerson &p, const MergeOptions &) {
                      const QString spouse = spouseName(p);
                      if (spouse.isEmpty())
                          return p.displayFullName();
                      const QString first = text(p.valueForProperty(kWCKFirstNameProperty));
                      return first.isEmpty() ? QString()
                                             : first + WABKMergeResources::localized(QStringLiteral(" and ")) + spouse;
                  }});
        t.append({QStringLiteral("fullname_and_spouse"), [](const WCKPerson &p, const MergeOptions &) {
                      const QString spouse = spouseName(p);
                      return spouse.isEmpty()
                                 ? p.displayFullName()
                                 : p.displayFullName() + WABKMergeResources::localized(QStringLiteral(" and ")) + spouse;
                  }});
        t.append({QStringLiteral("note"), [](const WCKPerson &p, const MergeOptions &o) {
                      QString note = text(p.valueForProperty(kWCKNoteProperty));
                      for (const QChar c : o.notesCharacterSet)
                          note.replace(c, QLatin1Char(' '));
                      return note;
                  }});
        auto multi = [&t](const QString &path, const QString &property, const QString &which) {
            t.append({path, [property, which](const WCKPerson &p, const MergeOptions &) {
                          return text(entry(p, property, which));
                      }});
        };
        for (const char *which : {"home", "work", "primary"})
            multi(QStringLiteral("email.") + QLatin1String(which), kWCKEmailProperty, QLatin1String(which));
        multi(QStringLiteral("phone.primary"), kWCKPhoneProperty, QStringLiteral("primary"));
        const QList<std::pair<const char *, QString>> phones = {
            {"phone.home", kWCKHomeLabel},
            {"phone.voice.home", kWCKHomeLabel},
            {"phone.fax.home", kWCKPhoneHomeFAXLabel},
            {"phone.mobile.home", kWCKPhoneMobileLabel},
            {"phone.main.home", kWCKPhoneMainLabel},
            {"phone.pager.home", kWCKPhonePagerLabel},
            {"phone.work", kWCKWorkLabel},
            {"phone.voice.work", kWCKWorkLabel},
            {"phone.fax.work", kWCKPhoneWorkFAXLabel},
            {"phone.mobile.work", kWCKPhoneMobileWorkLabel},
            {"phone.main.work", kWCKPhoneMainWorkLabel},
            {"phone.pager.work", kWCKPhonePagerWorkLabel}};
        for (const auto &[path, label] : phones)
            multi(QString::fromLatin1(path), kWCKPhoneProperty, label);
        for (const char *which : {"home", "work", "primary"})
            multi(QStringLiteral("url.") + QLatin1String(which), kWCKURLsProperty, QLatin1String(which));
        auto otherDate = [&t](const char *path, bool longStyle, bool anniversary) {
            t.append({QString::fromLatin1(path), [longStyle, anniversary](const WCKPerson &p, const MergeOptions &) {
                          const QVariant date = anniversary ? labelled(p, kWCKOtherDatesProperty, kWCKAnniversaryLabel)
                                                            : primary(p, kWCKOtherDatesProperty);
                          return dateText(date, longStyle ? WFKDateFormatter::noTimeAndLongDateFormatter()
                                                          : WFKDateFormatter::noTimeAndShortDateFormatter());
                      }});
        };
        otherDate("date.long.primary", true, false);
        otherDate("date.long.anniversary", true, true);
        otherDate("date.short.primary", false, false);
        otherDate("date.short.anniversary", false, true);
        t.append({QStringLiteral("date.short.birthday"), [](const WCKPerson &p, const MergeOptions &) {
                      return dateText(p.valueForProperty(kWCKBirthdayProperty),
                                      WFKDateFormatter::noTimeAndShortDateFormatter());
                  }});
        t.append({QStringLiteral("date.long.birthday"), [](const WCKPerson &p, const MergeOptions &) {
                      return dateText(p.valueForProperty(kWCKBirthdayProperty),
                                      WFKDateFormatter::noTimeAndLongDateFormatter());
                  }});
        const QList<std::pair<const char *, QString>> accounts = {
            {"aim", kWCKAIMInstantProperty},     {"icq", kWCKICQInstantProperty},
            {"jabber", kWCKJabberInstantProperty}, {"skype", kWCKIMSkypeProperty},
            {"yahoo", kWCKYahooInstantProperty}, {"msn", kWCKMSNInstantProperty}};
        for (const auto &[kind, property] : accounts)
            for (const char *which : {"home", "work", "primary"})
                multi(QLatin1String(kind) + QLatin1Char('.') + QLatin1String(which), property, QLatin1String(which));
        for (int i = 1; i <= 6; ++i)
            t.append({QStringLiteral("customfield.#%1").arg(i), [i](const WCKPerson &p, const MergeOptions &) {
                          const auto list = listOf(p, kWCKCustomFieldProperty);
                          return list && list->count() >= i ? text(list->valueAtIndex(i - 1)) : QString();
                      }});
        multi(QStringLiteral("customfield.primary"), kWCKCustomFieldProperty, QStringLiteral("primary"));
        multi(QStringLiteral("relatedname.primary"), kWCKRelatedNamesProperty, QStringLiteral("primary"));
        const QList<std::pair<const char *, QString>> related = {
            {"assistant", kWCKAssistantLabel}, {"child", kWCKChildLabel},   {"spouse", kWCKSpouseLabel},
            {"mother", kWCKMotherLabel},       {"father", kWCKFatherLabel}, {"sister", kWCKSisterLabel},
            {"brother", kWCKBrotherLabel},     {"parent", kWCKParentLabel}, {"friend", kWCKFriendLabel},
            {"manager", kWCKManagerLabel}};
        for (const auto &[name, label] : related)
            multi(QStringLiteral("relatedname.") + QLatin1String(name), kWCKRelatedNamesProperty, label);
        for (const char *form : {"formattedaddress", "formattedaddressnocountry", "fulladdress", "street", "city",
                                 "state", "country", "postal"})
            for (const char *which : {"home", "work", "primary"}) {
                const QString f = QLatin1String(form);
                const QString w = QLatin1String(which);
                t.append({QStringLiteral("address.") + f + QLatin1Char('.') + w,
                          [f, w](const WCKPerson &p, const MergeOptions &) {
                              // A missing address still goes through the formatters.
                              return addressPart(entry(p, kWCKAddressProperty, w).toMap(), f);
                          }});
            }
        t.append({QStringLiteral("rating"), [](const WCKPerson &p, const MergeOptions &) {
                      const int rating = std::clamp(p.rating().toInt(), 0, 5);
                      return WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(rating));
                  }});
        t.append({QStringLiteral("groups"), [](const WCKPerson &p, const MergeOptions &) { return printGroups(p); }});
        t.append({QStringLiteral("categories"), [](const WCKPerson &p, const MergeOptions &o) {
                      return categories(p, o.categoryController);
                  }});
        return t;
    }();
    return table;
}

const QHash<QString, Getter> &keyIndex()
{
    static const QHash<QString, Getter> index = [] {
        QHash<QString, Getter> h;
        for (const auto &[path, getter] : keyTable())
            h.insert(path, getter);
        return h;
    }();
    return index;
}

QString valueOf(const WCKPerson &p, const QString &key, const QString &prefix, const MergeOptions &options)
{
    // The usual key "${prefix.path}" names its path directly; an odd key such
    // as "${prefixx.other.path}" is matched by its end, in table order.
    const qsizetype headSize = prefix.size() + 3; // "${" prefix "."
    if (key.size() > headSize && key.startsWith(QLatin1String("${")) && QStringView(key).sliced(2, prefix.size()) == prefix
        && key.at(headSize - 1) == QLatin1Char('.') && key.endsWith(QLatin1Char('}'))) {
        const auto found = keyIndex().constFind(key.mid(headSize, key.size() - headSize - 1));
        if (found != keyIndex().constEnd())
            return found.value()(p, options);
    }
    for (const auto &[path, getter] : keyTable())
        if (key.endsWith(prefix + QLatin1Char('.') + path + QLatin1Char('}')))
            return getter(p, options);
    return {};
}

bool hasPrefix(const QString &key, const QString &prefix)
{
    if (key.startsWith(QLatin1String("${")))
        return QStringView(key).sliced(2).startsWith(prefix);
    if (key.startsWith(QLatin1String("$\\{")))
        return QStringView(key).sliced(3).startsWith(prefix);
    return false;
}

// A contact's text never adds markup to an HTML body.
QString escapedFor(QString value, const MergeOptions &options)
{
    if (options.escapeHtml)
        value = value.toHtmlEscaped();
    return value;
}

// The replacement pair changes the values of the listed keys; the
// label-indexed keys take their entries as they are (escaped alike).
QString applyReplacement(QString value, const MergeOptions &options)
{
    if (!options.replace.isEmpty() && !options.replacement.isNull())
        value.replace(options.replace, options.replacement);
    return escapedFor(std::move(value), options);
}

// --- label-indexed keys --------------------------------------------------

struct LabelKind
{
    const char *name;
    QString property; // empty for the address forms
    const char *addressForm;
};

const QList<LabelKind> &labelKinds()
{
    static const QList<LabelKind> kinds = {
        {"email", kWCKEmailProperty, nullptr},
        {"phone", kWCKPhoneProperty, nullptr},
        {"url", kWCKURLsProperty, nullptr},
        {"aim", kWCKAIMInstantProperty, nullptr},
        {"skype", kWCKIMSkypeProperty, nullptr},
        {"icq", kWCKICQInstantProperty, nullptr},
        {"msn", kWCKMSNInstantProperty, nullptr},
        {"customfield", kWCKCustomFieldProperty, nullptr},
        {"yahoo", kWCKYahooInstantProperty, nullptr},
        {"jabber", kWCKJabberInstantProperty, nullptr},
        {"relatedname", kWCKRelatedNamesProperty, nullptr},
        {"address.formattedaddressnocountry", {}, "formattedaddressnocountry"},
        {"address.formattedaddress", {}, "formattedaddress"},
        {"address.fulladdress", {}, "fulladdress"},
        {"address.street", {}, "street"},
        {"address.city", {}, "city"},
        {"address.country", {}, "country"},
        {"address.zip", {}, "zip"},
        {"address.state", {}, "state"},
    };
    return kinds;
}

QString labelValue(const WCKPerson *p, const QString &kind, const QString &label)
{
    if (!p)
        return {};
    for (const LabelKind &k : labelKinds()) {
        if (kind.compare(QLatin1String(k.name), Qt::CaseInsensitive) != 0)
            continue;
        if (!k.addressForm)
            return text(labelled(*p, k.property, label));
        const QVariant address = labelled(*p, kWCKAddressProperty, label);
        return address.isValid() ? addressPart(address.toMap(), QLatin1String(k.addressForm)) : QString();
    }
    return {};
}

// The kinds as one alternation, the longer of two kinds that share a start first.
QString labelKindAlternation()
{
    QStringList kinds;
    for (const LabelKind &k : labelKinds())
        kinds << QRegularExpression::escape(QLatin1String(k.name));
    return kinds.join(QLatin1Char('|'));
}

// ".label[label]}" closing the kinds' group (the closing may be escaped as "]\}").
QString labelTail() { return QStringLiteral(")\\.label\\[([^\\[\\]\\n]*)\\]\\\\?\\}"); }

// One scan for "${prefix.kind.label[label]}" (or its escaped form) in any
// letter case: an opening with no closing after it matches nothing and
// stays text.
const QRegularExpression &labelPattern(const QString &prefix)
{
    static std::mutex lock;
    static QHash<QString, QRegularExpression> patterns;
    std::lock_guard guard(lock);
    auto found = patterns.find(prefix);
    if (found == patterns.end()) {
        const QString pattern = QStringLiteral("\\$\\\\?\\{") + QRegularExpression::escape(prefix)
                                + QStringLiteral("\\.(") + labelKindAlternation()
                                + labelTail();
        found = patterns.insert(prefix, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    }
    return *found;
}

QString labelKey(const QString &kind, const QString &label) { return kind + QLatin1Char('\n') + label; }

// The labels written after a kind in its own letters, whatever prefix
// stands before them. As with the listed keys, a label-indexed key whose
// kind is in other capitals is filled only beside one written this way: a
// key so written takes its own label's value, one in other capitals the
// value of the first so written that differs from it only in case.
struct WrittenLabels
{
    QSet<QString> exact;
    QHash<QString, std::pair<QString, QString>> firstByFolded;
};

WrittenLabels writtenLabels(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\.(") + labelKindAlternation()
                                            + labelTail());
    WrittenLabels written;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = labelKey(m.captured(1), m.captured(2));
        written.exact.insert(key);
        const QString folded = key.toCaseFolded();
        if (!written.firstByFolded.contains(folded))
            written.firstByFolded.insert(folded, {m.captured(1), m.captured(2)});
    }
    return written;
}

// A label-indexed key to fill: where it stands and the kind and label
// whose value it takes.
struct LabelMatch
{
    qsizetype start = 0, end = 0;
    QString kind, label;
};

QList<LabelMatch> labelMatches(const QString &text, const QString &prefix)
{
    QList<LabelMatch> matches;
    if (!text.contains(QLatin1String(".label["), Qt::CaseInsensitive))
        return matches;
    auto it = labelPattern(prefix).globalMatch(text);
    if (!it.hasNext())
        return matches;
    const WrittenLabels written = writtenLabels(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString kind = m.captured(1);
        const QString label = m.captured(2);
        const QString key = labelKey(kind, label);
        // The kind and "label" as written in this very key, not the label
        // alone: "phone.label[CAR]" is a key of its own beside "phone.label[Car]".
        if (written.exact.contains(key) && m.captured(0).contains(QLatin1Char('.') + kind + QLatin1String(".label["))) {
            matches.append({m.capturedStart(), m.capturedEnd(), kind, label});
            continue;
        }
        const auto found = written.firstByFolded.constFind(key.toCaseFolded());
        if (found != written.firstByFolded.constEnd())
            matches.append({m.capturedStart(), m.capturedEnd(), found->first, found->second});
    }
    return matches;
}

using LabelValue = std::function<QString(const QString &kind, const QString &label)>;

void fillLabelKeys(QString &text, const QString &prefix, const LabelValue &value, bool rtfMode)
{
    const QList<LabelMatch> matches = labelMatches(text, prefix);
    if (matches.isEmpty())
        return;
    QString out;
    qsizetype last = 0;
    for (const LabelMatch &m : matches) {
        out += QStringView(text).mid(last, m.start - last);
        const QString v = value(m.kind, m.label);
        out += rtfMode ? rtfEscaped(v) : v;
        last = m.end;
    }
    out += QStringView(text).mid(last);
    text = out;
}

// Replaces every case-insensitive occurrence of key in the document by
// value, each in the character format of the key it replaces.
void replaceInDocument(QTextDocument &document, const QString &key, const QString &value, bool caseSensitive)
{
    QTextCursor cursor(&document);
    const QTextDocument::FindFlags flags = caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    while (true) {
        cursor = document.find(key, cursor, flags);
        if (cursor.isNull())
            break;
        QTextCursor probe(&document);
        probe.setPosition(cursor.selectionStart() + 1);
        const QTextCharFormat format = probe.charFormat();
        cursor.insertText(value, format);
    }
}

struct DateKey
{
    const char *name;
    QString (*value)(const QDateTime &now);
};

const QList<DateKey> &dateKeys()
{
    static const QList<DateKey> keys = {
        {"date.long", [](const QDateTime &n) { return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(n); }},
        {"date.short",
         [](const QDateTime &n) { return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(n); }},
        {"time.long", [](const QDateTime &n) { return WFKDateFormatter::longTimeAndNoDateFormatter()->stringFromDate(n); }},
        {"time.short",
         [](const QDateTime &n) { return WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(n); }},
        {"date.thisday", [](const QDateTime &n) { return WFKDateFormatter::fullDayDateFormatter()->stringFromDate(n); }},
        {"date.thismonth",
         [](const QDateTime &n) { return WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(n); }},
        {"date.thisyear", [](const QDateTime &n) { return WFKDateFormatter::fullYearDateFormatter()->stringFromDate(n); }},
        {"date.previousmonth",
         [](const QDateTime &n) { return WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(n.addMonths(-1)); }},
        {"date.nextmonth",
         [](const QDateTime &n) { return WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(n.addMonths(1)); }},
    };
    return keys;
}

// The date keys present in the text, escaped forms first: (key, value).
QList<std::pair<QString, QString>> presentDateKeys(const QString &text)
{
    QList<std::pair<QString, QString>> found;
    if (!text.contains(QLatin1String("date.")) && !text.contains(QLatin1String("time.")))
        return found;
    for (const bool escaped : {true, false})
        for (const DateKey &k : dateKeys()) {
            const QString name = QLatin1String(k.name);
            const QString key = escaped ? QStringLiteral("$\\{") + name + QStringLiteral("\\}")
                                        : QStringLiteral("${") + name + QLatin1Char('}');
            if (text.contains(key))
                found.append({key, k.value(now())});
        }
    return found;
}

struct KeyList
{
    std::mutex lock;
    QVariantList entries;
    QStringList values;
    bool loaded = false;
};

KeyList &keyList()
{
    static KeyList list;
    std::lock_guard guard(list.lock);
    if (!list.loaded) {
        const QVariant read = PropertyList::readFile(WABKMergeResources::path(QStringLiteral("MergeKeys"), QStringLiteral("plist")));
        if (read.metaType().id() == QMetaType::QVariantList) {
            list.entries = read.toList();
            for (const QVariant &e : std::as_const(list.entries))
                list.values << e.toMap().value(QStringLiteral("value")).toString();
            list.loaded = true;
        }
    }
    return list;
}

// Fills every listed key under head that the text holds (plain form, and
// in RTF mode the escaped form too), each value computed once.
// Every occurrence of key in any letter case becomes value; the exact form,
// by far the most common, is replaced by the faster exact search first.
void replaceAnyCase(QString &text, const QString &key, const QString &value)
{
    text.replace(key, value);
    if (text.contains(key, Qt::CaseInsensitive))
        text.replace(key, value, Qt::CaseInsensitive);
}

// The listed keys under head that the text holds exactly, in list order:
// found by one scan of the text for head instead of a search per listed key.
// The listed keys and their places in the list; empty while the list
// cannot be read (it is tried again then).
QHash<QString, int> listedKeyOrder()
{
    static std::mutex lock;
    static QHash<QString, int> order;
    std::lock_guard guard(lock);
    if (order.isEmpty())
        for (int i = 0; i < mergeKeys().size(); ++i)
            order.insert(mergeKeys().at(i), i);
    return order;
}

// The listed keys case-folded, to tell a key written in other letters.
QSet<QString> foldedListedKeys()
{
    static std::mutex lock;
    static QSet<QString> folded;
    std::lock_guard guard(lock);
    if (folded.isEmpty())
        for (const QString &key : mergeKeys())
            folded.insert(key.toCaseFolded());
    return folded;
}

QStringList presentListedKeys(const QString &text, const QString &head)
{
    const QHash<QString, int> order = listedKeyOrder();
    QList<std::pair<int, QString>> found;
    for (qsizetype at = text.indexOf(head); at >= 0; at = text.indexOf(head, at + 1)) {
        const qsizetype end = text.indexOf(QLatin1Char('}'), at);
        if (end < 0)
            break;
        const QString candidate = text.mid(at, end - at + 1);
        const auto index = order.constFind(candidate);
        if (index != order.constEnd() && std::find_if(found.cbegin(), found.cend(), [&](const auto &f) {
                                             return f.first == index.value();
                                         }) == found.cend())
            found.append({index.value(), candidate});
    }
    std::sort(found.begin(), found.end());
    QStringList keys;
    for (const auto &f : std::as_const(found))
        keys << f.second;
    return keys;
}

template<class Value>
void fillListedKeys(QString &out, const QString &head, bool rtfMode, const MergeOptions &options, Value value)
{
    if (!rtfMode) {
        // Plain text: only the keys the text holds as listed are looked at;
        // each then fills its spellings in other letters too.
        for (const QString &key : presentListedKeys(out, head))
            replaceAnyCase(out, key, applyReplacement(value(key), options));
        return;
    }
    // RTF text may hold escaped forms, which the full list finds.
    for (const QString &key : mergeKeys()) {
        if (!key.startsWith(head))
            continue;
        const bool hasPlain = out.contains(key);
        const QString escaped = rtfMode ? escapedKey(key) : QString();
        const bool hasEscaped = rtfMode && out.contains(escaped);
        if (!hasPlain && !hasEscaped)
            continue;
        QString v = applyReplacement(value(key), options);
        if (rtfMode)
            v = rtfEscaped(v);
        if (hasPlain)
            replaceAnyCase(out, key, v);
        if (hasEscaped)
            replaceAnyCase(out, escaped, v);
    }
}

// A plain template split once into literal runs and the listed keys under
// one prefix, so that merging it into many contacts costs one pass of
// appends per contact. Kept for the last template merged on each thread.
struct ParsedTemplate
{
    struct Segment
    {
        qsizetype start = 0, length = 0; // a literal run of the text
        int key = -1;                    // or an index into keys
    };
    QString text;
    QString prefix;
    QList<Segment> segments;
    QStringList keys;
    QList<Getter> getters; // empty where the key needs the full look-up
    bool usable = false;   // false: the text holds the prefix in other letters
};

const ParsedTemplate &parsedTemplate(const QString &templ, const QString &prefix)
{
    thread_local ParsedTemplate parsed;
    thread_local bool filled = false;
    if (filled && parsed.prefix == prefix && parsed.text == templ)
        return parsed;
    parsed = ParsedTemplate();
    parsed.text = templ;
    parsed.prefix = prefix;
    filled = true;
    const QString head = QStringLiteral("${") + prefix;
    const QHash<QString, int> listed = listedKeyOrder();
    if (listed.isEmpty()) {
        // No key list (yet): the full search runs, and tries the list again.
        filled = false;
        return parsed;
    }
    // A listed key written in other letters is filled beside the listed
    // spelling by the search in any letter case, which this split does not do.
    const QSet<QString> folded = foldedListedKeys();
    for (qsizetype at = templ.indexOf(head, 0, Qt::CaseInsensitive); at >= 0;
         at = templ.indexOf(head, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = templ.indexOf(QLatin1Char('}'), at);
        if (end < 0)
            break;
        const QString candidate = templ.mid(at, end - at + 1);
        if (!listed.contains(candidate) && folded.contains(candidate.toCaseFolded()))
            return parsed;
    }
    const qsizetype headSize = prefix.size() + 3;
    qsizetype last = 0;
    for (qsizetype at = templ.indexOf(head); at >= 0;) {
        const qsizetype end = templ.indexOf(QLatin1Char('}'), at);
        if (end < 0)
            break;
        const QString candidate = templ.mid(at, end - at + 1);
        if (!listed.contains(candidate)) {
            at = templ.indexOf(head, at + 1);
            continue;
        }
        int index = static_cast<int>(parsed.keys.indexOf(candidate));
        if (index < 0) {
            index = static_cast<int>(parsed.keys.size());
            parsed.keys << candidate;
            Getter getter;
            if (candidate.size() > headSize && candidate.at(headSize - 1) == QLatin1Char('.'))
                getter = keyIndex().value(candidate.mid(headSize, candidate.size() - headSize - 1));
            parsed.getters << getter;
        }
        if (at > last)
            parsed.segments.append({last, at - last, -1});
        parsed.segments.append({0, 0, index});
        last = end + 1;
        at = templ.indexOf(head, last);
    }
    if (last < templ.size())
        parsed.segments.append({last, templ.size() - last, -1});
    parsed.usable = true;
    return parsed;
}

// The template filled from its parsed form: each key's value computed once.
QString fillParsed(const ParsedTemplate &parsed, const WCKPerson *person, const MergeOptions &options)
{
    QVarLengthArray<QString, 32> values(parsed.keys.size());
    qsizetype size = 0;
    for (qsizetype i = 0; i < parsed.keys.size(); ++i) {
        const Getter &getter = parsed.getters.at(i);
        QString v = !person ? QString()
                    : getter ? getter(*person, options)
                             : mergeForKey(person, parsed.keys.at(i), parsed.prefix, options);
        values[i] = applyReplacement(std::move(v), options);
    }
    for (const ParsedTemplate::Segment &segment : parsed.segments)
        size += segment.key < 0 ? segment.length : values[segment.key].size();
    QString out;
    out.reserve(size);
    const QStringView text(parsed.text);
    for (const ParsedTemplate::Segment &segment : parsed.segments) {
        if (segment.key < 0)
            out += text.sliced(segment.start, segment.length);
        else
            out += values[segment.key];
    }
    return out;
}

} // namespace

QString dateText(const QVariant &value, WFKDateFormatter *formatter)
{
    if (value.metaType().id() == QMetaType::QDate)
        return formatter->stringFromDate(QDateTime(value.toDate(), QTime(12, 0)));
    if (value.metaType().id() == QMetaType::QDateTime)
        return formatter->stringFromDate(value.toDateTime());
    return {};
}

void setClock(std::function<QDateTime()> clock) { clockFunction() = std::move(clock); }

QDateTime now() { return clockFunction() ? clockFunction()() : QDateTime::currentDateTime(); }

QVariantList mergeKeyList() { return keyList().entries; }

const QStringList &mergeKeys() { return keyList().values; }

QVariantList regexMergeKeyList()
{
    return PropertyList::readFile(WABKMergeResources::path(QStringLiteral("RegexMergeKeys"), QStringLiteral("plist"))).toList();
}

QString escapedKey(const QString &plainKey)
{
    QString inner = plainKey;
    while (!inner.isEmpty() && QStringLiteral("${}").contains(inner.front()))
        inner.remove(0, 1);
    while (!inner.isEmpty() && QStringLiteral("${}").contains(inner.back()))
        inner.chop(1);
    return QStringLiteral("$\\{") + inner + QStringLiteral("\\}");
}

QString rtfEscaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u > 0x7f) {
            // RTF writes \uN with N a signed 16-bit number, then a fallback.
            out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        } else {
            out += c;
        }
    }
    return out;
}

QString mergeDatesFromTemplate(const QString &templ)
{
    QString out = templ;
    for (const auto &[key, value] : presentDateKeys(out))
        out.replace(key, value);
    return out;
}

void mergeDatesFromAttributedTemplate(QTextDocument &document)
{
    for (const auto &[key, value] : presentDateKeys(document.toPlainText()))
        replaceInDocument(document, key, value, true);
}

QString emptyMergeFromTemplate(const QString &templ, const QString &prefix)
{
    QString out = templ;
    const QString head = QStringLiteral("${") + prefix;
    for (const QString &key : mergeKeys())
        if (key.startsWith(head) && out.contains(key))
            out.replace(key, QString(), Qt::CaseInsensitive);
    return out;
}

KeyValue keyValueFunction(const QString &key, const QString &prefix, const MergeOptions &options)
{
    if (!hasPrefix(key, prefix))
        return [key](const WCKPerson *) { return key; };
    const qsizetype headSize = prefix.size() + 3;
    Getter getter;
    if (key.size() > headSize && key.at(headSize - 1) == QLatin1Char('.') && key.endsWith(QLatin1Char('}')))
        getter = keyIndex().value(key.mid(headSize, key.size() - headSize - 1));
    if (!getter)
        return [key, prefix, options](const WCKPerson *p) { return mergeForKey(p, key, prefix, options); };
    return [getter, options](const WCKPerson *p) { return p ? getter(*p, options) : QString(); };
}

QString mergeForKey(const WCKPerson *person, const QString &key, const QString &prefix, const MergeOptions &options)
{
    if (!hasPrefix(key, prefix))
        return key;
    return person ? valueOf(*person, key, prefix, options) : QString();
}

void postProcessStringUsingRegex(QString &text, const WCKPerson *person, const QString &prefix, bool rtfMode)
{
    fillLabelKeys(text, prefix,
                  [person](const QString &kind, const QString &label) { return labelValue(person, kind, label); },
                  rtfMode);
}

QString mergeFromTemplate(const WCKPerson *person, const QString &templ, const QString &prefix, bool rtfMode,
                          const MergeOptions &options)
{
    QString out;
    const ParsedTemplate *parsed = !rtfMode && templ.contains(QLatin1String("${")) ? &parsedTemplate(templ, prefix) : nullptr;
    if (parsed && parsed->usable) {
        // Values are data: a value that reads like a key is not filled again.
        out = fillParsed(*parsed, person, options);
    } else {
        out = templ;
        const QString head = QStringLiteral("${") + prefix;
        if (out.contains(QLatin1String("${")) || (rtfMode && out.contains(QLatin1String("$\\{"))))
            fillListedKeys(out, head, rtfMode, options,
                           [&](const QString &key) { return mergeForKey(person, key, prefix, options); });
    }
    fillLabelKeys(out, prefix,
                  [&](const QString &kind, const QString &label) {
                      return escapedFor(labelValue(person, kind, label), options);
                  },
                  rtfMode);
    return out;
}

QString mergeFromTemplate(const QString &templ, const QList<WCKPersonPtr> &contacts, bool rtfMode,
                          const MergeOptions &options)
{
    static const QString prefix = QStringLiteral("contact");
    static const QString head = QStringLiteral("${contact.");
    static const QString separator = QStringLiteral(", ");
    auto joined = [&contacts](const std::function<QString(const WCKPerson &)> &value) {
        QString all;
        for (const WCKPersonPtr &contact : contacts) {
            if (!contact)
                continue;
            const QString v = value(*contact);
            if (v.isEmpty())
                continue;
            if (!all.isEmpty())
                all += separator;
            all += v;
        }
        return all;
    };
    QString out = templ;
    fillListedKeys(out, head, rtfMode, options, [&](const QString &key) {
        return joined([&](const WCKPerson &p) { return mergeForKey(&p, key, prefix, options); });
    });
    fillLabelKeys(out, prefix,
                  [&](const QString &kind, const QString &label) {
                      return escapedFor(joined([&](const WCKPerson &p) { return labelValue(&p, kind, label); }),
                                        options);
                  },
                  rtfMode);
    return out;
}

namespace {

// Dates, then the contact keys as fillContacts writes them, then "me".
template<class FillContacts>
QString mergeTemplateSteps(const QString &templ, const WCKPerson *me, Escaping escaping, const MergeOptions &options,
                           FillContacts fillContacts)
{
    static const QString mePrefix = QStringLiteral("me");
    MergeOptions escaped = options;
    escaped.escapeHtml = escaping == Escaping::Html;
    const bool rtf = escaping == Escaping::Rtf;
    QString out = fillContacts(mergeDatesFromTemplate(templ), rtf, escaped);
    return mergeFromTemplate(me, out, mePrefix, rtf, escaped);
}

} // namespace

QString mergeTemplate(const QString &templ, const QList<WCKPersonPtr> &contacts, const WCKPerson *me,
                      Escaping escaping, const MergeOptions &options)
{
    return mergeTemplateSteps(templ, me, escaping, options, [&contacts](const QString &text, bool rtf, const MergeOptions &o) {
        return mergeFromTemplate(text, contacts, rtf, o);
    });
}

QString mergeTemplate(const QString &templ, const WCKPerson *contact, const WCKPerson *me, Escaping escaping,
                      const MergeOptions &options)
{
    static const QString contactPrefix = QStringLiteral("contact");
    return mergeTemplateSteps(templ, me, escaping, options, [contact](const QString &text, bool rtf, const MergeOptions &o) {
        return mergeFromTemplate(contact, text, contactPrefix, rtf, o);
    });
}

void mergeFromAttributedTemplate(const WCKPerson *person, QTextDocument &document, const QString &prefix,
                                 QObject *categoryController)
{
    const MergeOptions options{.categoryController = categoryController};
    const QString head = QStringLiteral("${") + prefix;
    QString plain = document.toPlainText();
    for (const QString &key : mergeKeys()) {
        if (!key.startsWith(head))
            continue;
        const QString escaped = escapedKey(key);
        const bool hasPlain = plain.contains(key);
        const bool hasEscaped = plain.contains(escaped);
        if (!hasPlain && !hasEscaped)
            continue;
        const QString value = mergeForKey(person, key, prefix, options);
        if (hasPlain)
            replaceInDocument(document, key, value, false);
        if (hasEscaped)
            replaceInDocument(document, escaped, value, false);
        plain = document.toPlainText();
    }
    // Label-indexed keys: matched on the plain text, replaced from the end so
    // earlier positions stay valid.
    const QList<LabelMatch> matches = labelMatches(plain, prefix);
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        QTextCursor cursor(&document);
        cursor.setPosition(m->start + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(m->start);
        cursor.setPosition(m->end, QTextCursor::KeepAnchor);
        cursor.insertText(labelValue(person, m->kind, m->label), format);
    }
}

QString printGroups(const WCKPerson &person)
{
    QString joined;
    for (const WCKRecordPtr &group : person.parentGroups()) {
        if (!group)
            continue;
        if (!joined.isEmpty())
            joined += QStringLiteral(", ");
        joined += group->valueForProperty(kWCKGroupNameProperty).toString();
    }
    return joined;
}

QObject *defaultCategoryController()
{
    return ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

} // namespace WCKPersonMerge
