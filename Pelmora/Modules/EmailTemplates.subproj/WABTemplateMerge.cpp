#include "WABTemplateMerge.h"

#include "WCKMultiValue.h"
#include "WFKDateFormatter.h"

#include "platform/addressbook/ABGlobals.h"

#include <QRegularExpression>

namespace WABTemplateMerge {

namespace {

struct SimplePath
{
    const char *path;
    const QString *property;
};

const QList<SimplePath> &simplePaths()
{
    using namespace platform;
    static const QList<SimplePath> paths = {
        { "firstname", &kABFirstNameProperty },   { "lastname", &kABLastNameProperty },
        { "middlename", &kABMiddleNameProperty }, { "title", &kABTitleProperty },
        { "suffix", &kABSuffixProperty },         { "organization", &kABOrganizationProperty },
        { "jobtitle", &kABJobTitleProperty },     { "department1", &kABDepartmentProperty },
        { "note", &kABNoteProperty },             { "nickname", &kABNicknameProperty },
        { "maidenname", &kABMaidenNameProperty },
    };
    return paths;
}

struct ListPath
{
    const char *kind;
    const QString *property;
};

const QList<ListPath> &listPaths()
{
    using namespace platform;
    static const QList<ListPath> paths = {
        { "email", &kABEmailProperty }, { "url", &kABURLsProperty }, { "phone", &kABPhoneProperty },
        { "aim", &kABAIMInstantProperty }, { "icq", &kABICQInstantProperty }, { "msn", &kABMSNInstantProperty },
        { "jabber", &kABJabberInstantProperty }, { "yahoo", &kABYahooInstantProperty },
    };
    return paths;
}

QString escaped(const QString &value, Target target)
{
    return target == Target::Html ? value.toHtmlEscaped() : value;
}

QString key(const QString &prefix, const QString &path)
{
    return QStringLiteral("${") + prefix + QLatin1Char('.') + path + QLatin1Char('}');
}

// Replaces every known key of the prefix found in the text by valueOf(path).
template<class ValueOf>
QString replaceKeys(QString text, const QString &prefix, Target target, ValueOf valueOf)
{
    const QString opening = QStringLiteral("${") + prefix + QLatin1Char('.');
    if (!text.contains(opening))
        return text;
    for (const QString &path : knownPaths()) {
        const QString k = key(prefix, path);
        if (text.contains(k))
            text.replace(k, escaped(valueOf(path), target));
    }
    return text;
}

} // namespace

QStringList knownPaths()
{
    static const QStringList paths = [] {
        QStringList out;
        for (const SimplePath &p : simplePaths())
            out << QLatin1String(p.path);
        out << QStringLiteral("fullname") << QStringLiteral("name");
        for (const ListPath &p : listPaths())
            for (const char *which : { "primary", "work", "home" })
                out << QLatin1String(p.kind) + QLatin1Char('.') + QLatin1String(which);
        return out;
    }();
    return paths;
}

QString valueForPath(const WCKPerson &person, const QString &path)
{
    for (const SimplePath &p : simplePaths())
        if (path == QLatin1String(p.path))
            return person.valueForProperty(*p.property).toString();
    if (path == QLatin1String("fullname"))
        return person.displayFullName();
    if (path == QLatin1String("name"))
        return person.displayFullNameStartingWithFirstName();
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString kind = path.left(dot), which = path.mid(dot + 1);
    for (const ListPath &p : listPaths()) {
        if (kind != QLatin1String(p.kind))
            continue;
        const auto list = WCKMultiValue::fromVariant(person.valueForProperty(*p.property));
        if (!list)
            return {};
        if (which == QLatin1String("primary"))
            return WCKMultiValue::primaryValue(*list).toString();
        if (which == QLatin1String("work"))
            return WCKMultiValue::valueForLabel(*list, platform::kABWorkLabel).toString();
        if (which == QLatin1String("home"))
            return WCKMultiValue::valueForLabel(*list, platform::kABHomeLabel).toString();
    }
    return {};
}

QString mergeDates(const QString &text, const QDateTime &now, Target target)
{
    if (!text.contains(QLatin1String("${date.")) && !text.contains(QLatin1String("${time.")))
        return text;
    const QDateTime previous = now.addMonths(-1), next = now.addMonths(1);
    const std::pair<const char *, QString> values[] = {
        { "${date.long}", WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(now) },
        { "${date.short}", WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(now) },
        { "${time.long}", WFKDateFormatter::longTimeAndNoDateFormatter()->stringFromDate(now) },
        { "${time.short}", WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(now) },
        { "${date.thisday}", WFKDateFormatter::fullDayDateFormatter()->stringFromDate(now) },
        { "${date.thismonth}", WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(now) },
        { "${date.thisyear}", WFKDateFormatter::fullYearDateFormatter()->stringFromDate(now) },
        { "${date.previousmonth}", WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(previous) },
        { "${date.nextmonth}", WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(next) },
    };
    QString out = text;
    for (const auto &[k, value] : values)
        out.replace(QLatin1String(k), escaped(value, target));
    return out;
}

QString mergeContacts(const QString &text, const QList<WCKPersonPtr> &contacts, Target target)
{
    return replaceKeys(text, QStringLiteral("contact"), target, [&contacts](const QString &path) {
        QStringList values;
        for (const WCKPersonPtr &person : contacts)
            if (person)
                if (const QString v = valueForPath(*person, path); !v.isEmpty())
                    values << v;
        return values.join(QStringLiteral(", "));
    });
}

QString mergeMe(const QString &text, const WCKPersonPtr &me, Target target)
{
    if (me)
        return replaceKeys(text, QStringLiteral("me"), target,
                           [&me](const QString &path) { return valueForPath(*me, path); });
    // Without a "me" card no "${me.…}" key may go out as it stands.
    static const QRegularExpression anyMeKey(QStringLiteral("\\$\\{me\\.[^}]*\\}"));
    QString out = text;
    return out.remove(anyMeKey);
}

QString merge(const QString &text, const QList<WCKPersonPtr> &contacts, const WCKPersonPtr &me, Target target,
              const QDateTime &now)
{
    return mergeMe(mergeContacts(mergeDates(text, now, target), contacts, target), me, target);
}

} // namespace WABTemplateMerge
