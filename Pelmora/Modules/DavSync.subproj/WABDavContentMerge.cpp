#include "WABDavContentMerge.h"

#include <QList>
#include <QMap>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One component: its kind, its properties in order (unfolded lines with
// their upper-case names) and its sub-components.
struct Component
{
    QByteArray kind;
    QList<std::pair<QByteArray, QByteArray>> properties; // name, whole line
    QList<std::shared_ptr<Component>> children;

    QByteArray value(const QByteArray &name) const
    {
        for (const auto &[key, line] : properties)
            if (key == name) {
                const qsizetype colon = line.indexOf(':');
                return colon < 0 ? QByteArray() : line.mid(colon + 1);
            }
        return {};
    }
    // Matched across versions: calendar items by UID and RECURRENCE-ID,
    // zones by TZID, cards by UID; alarms and the like have no identity.
    QByteArray identity() const
    {
        if (kind == "VTIMEZONE")
            return kind + '\n' + value("TZID");
        const QByteArray uid = value("UID");
        if (uid.isEmpty() && kind != "VCALENDAR" && kind != "VCARD")
            return {};
        return kind + '\n' + uid + '\n' + value("RECURRENCE-ID");
    }
};
using ComponentPtr = std::shared_ptr<Component>;

QByteArray propertyName(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    return line.left(end).toUpper();
}

QList<QByteArray> unfoldedLines(const QByteArray &body)
{
    QList<QByteArray> lines;
    for (QByteArray line : body.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t') && !lines.isEmpty())
            lines.last().append(line.mid(1));
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The top components of the body (normally one VCALENDAR, or the VCARDs).
QList<ComponentPtr> parse(const QByteArray &body)
{
    QList<ComponentPtr> top;
    QList<ComponentPtr> open;
    for (const QByteArray &line : unfoldedLines(body)) {
        const QByteArray name = propertyName(line);
        const qsizetype colon = line.indexOf(':');
        const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();
        if (name == "BEGIN") {
            auto component = std::make_shared<Component>();
            component->kind = value;
            (open.isEmpty() ? top : open.last()->children).append(component);
            open.append(component);
        } else if (name == "END") {
            if (!open.isEmpty())
                open.removeLast();
        } else if (!open.isEmpty()) {
            open.last()->properties.append({ name, line });
        }
    }
    return top;
}

// Folds at 75 octets without cutting a UTF-8 sequence.
void appendFolded(QByteArray &out, const QByteArray &line)
{
    qsizetype start = 0;
    bool first = true;
    while (start < line.size()) {
        const qsizetype room = first ? 75 : 74;
        qsizetype end = qMin(line.size(), start + room);
        while (end < line.size() && end > start + 1 && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        if (!first)
            out.append(' ');
        out.append(line.mid(start, end - start));
        out.append("\r\n");
        start = end;
        first = false;
    }
}

void write(QByteArray &out, const Component &component)
{
    appendFolded(out, "BEGIN:" + component.kind);
    for (const auto &[name, line] : component.properties)
        appendFolded(out, line);
    for (const ComponentPtr &child : component.children)
        write(out, *child);
    appendFolded(out, "END:" + component.kind);
}

QByteArray text(const Component &component)
{
    QByteArray out;
    write(out, component);
    return out;
}

// The values the merge compares: each property name with its lines, and
// each kind of unnamed sub-component with their texts.
using Values = QMap<QByteArray, QList<QByteArray>>;
Values valuesOf(const Component *component)
{
    Values values;
    if (!component)
        return values;
    for (const auto &[name, line] : component->properties)
        values[name].append(line);
    for (const ComponentPtr &child : component->children)
        if (child->identity().isEmpty())
            values["BEGIN:" + child->kind].append(text(*child));
    return values;
}

// Stamps that do not make a conflict: the newer side's is taken.
bool isStamp(const QByteArray &name)
{
    return name == "DTSTAMP" || name == "LAST-MODIFIED" || name == "SEQUENCE" || name == "REV" || name == "PRODID";
}

QByteArray changeTime(const Component *component)
{
    if (!component)
        return {};
    for (const char *name : { "LAST-MODIFIED", "DTSTAMP", "REV" }) {
        QByteArray value = component->value(name);
        if (!value.isEmpty())
            return value.replace("-", "").replace(":", "");
    }
    return {};
}

struct Merger
{
    // Theirs is base written by another program, not a change of it: what
    // mine changed always wins.
    bool theirsUnchanged = false;
    bool conflict = false;
    bool mineWon = true;

    // Components of three versions with the same identity (any may be missing).
    ComponentPtr merge(const Component *base, const Component *mine, const Component *theirs)
    {
        const Component *shape = mine ? mine : theirs;
        if (!shape)
            return nullptr;
        // Gone on one side: gone when the other left it unchanged, else
        // the changed one is kept whole (a change is never lost to a removal).
        if (base && (!mine || !theirs)) {
            // Missing from theirs only in form (a zone its writer does
            // without), or removed here.
            if (theirsUnchanged)
                return mine ? std::make_shared<Component>(*mine) : nullptr;
            const Component *kept = mine ? mine : theirs;
            if (text(*kept) == text(*base))
                return nullptr;
            return std::make_shared<Component>(*kept);
        }
        auto merged = std::make_shared<Component>();
        merged->kind = shape->kind;
        const Values b = valuesOf(base), m = valuesOf(mine), t = valuesOf(theirs);
        const bool mineLater = changeTime(mine) >= changeTime(theirs);
        // The order of names: mine's, then theirs' that mine lacks.
        QList<QByteArray> names;
        for (const Values *values : { &m, &t })
            for (auto it = values->cbegin(); it != values->cend(); ++it)
                if (!names.contains(it.key()))
                    names.append(it.key());
        QList<QByteArray> childTexts;
        for (const QByteArray &name : std::as_const(names)) {
            const QList<QByteArray> bv = b.value(name), mv = m.value(name), tv = t.value(name);
            QList<QByteArray> chosen;
            if (mv == tv || tv == bv)
                chosen = mv;
            else if (mv == bv)
                chosen = tv;
            else if (theirsUnchanged)
                chosen = mv;
            else if (isStamp(name))
                chosen = mineLater ? mv : tv;
            else {
                conflict = true;
                mineWon = mineLater;
                chosen = mineLater ? mv : tv;
            }
            if (name.startsWith("BEGIN:"))
                childTexts.append(chosen);
            else
                for (const QByteArray &line : std::as_const(chosen))
                    merged->properties.append({ name, line });
        }
        for (const QByteArray &child : std::as_const(childTexts))
            merged->children.append(parse(child));
        mergeChildren(*merged, base, mine, theirs);
        return merged;
    }

    void mergeChildren(Component &into, const Component *base, const Component *mine, const Component *theirs)
    {
        auto byIdentity = [](const Component *component) {
            QMap<QByteArray, const Component *> found;
            if (component)
                for (const ComponentPtr &child : component->children)
                    if (const QByteArray id = child->identity(); !id.isEmpty())
                        found.insert(id, child.get());
            return found;
        };
        const auto b = byIdentity(base), m = byIdentity(mine), t = byIdentity(theirs);
        // Zones first, as writers put them, then the rest in mine's order.
        QList<QByteArray> order;
        for (const Component *component : { mine, theirs })
            if (component)
                for (const ComponentPtr &child : component->children)
                    if (const QByteArray id = child->identity(); !id.isEmpty() && !order.contains(id))
                        order.append(id);
        std::stable_sort(order.begin(), order.end(), [](const QByteArray &a, const QByteArray &b) {
            return a.startsWith("VTIMEZONE\n") && !b.startsWith("VTIMEZONE\n");
        });
        for (const QByteArray &id : std::as_const(order)) {
            // Added on one side only, or present on both.
            if (ComponentPtr child = merge(b.value(id), m.value(id), t.value(id)))
                into.children.append(child);
        }
    }
};

} // namespace

namespace WABDavContentMerge {

static Result mergeWith(Merger merger, const QByteArray &base, const QByteArray &mine, const QByteArray &theirs)
{
    const QList<ComponentPtr> b = parse(base), m = parse(mine), t = parse(theirs);
    Result result;
    // A body of cards is a list matched by UID; a calendar is one component.
    Component baseRoot, mineRoot, theirsRoot;
    baseRoot.children = b;
    mineRoot.children = m;
    theirsRoot.children = t;
    Component merged;
    merger.mergeChildren(merged, base.isEmpty() ? nullptr : &baseRoot, &mineRoot, &theirsRoot);
    for (const ComponentPtr &component : std::as_const(merged.children))
        write(result.body, *component);
    result.conflict = merger.conflict;
    result.mineWon = merger.mineWon;
    return result;
}

Result merge(const QByteArray &base, const QByteArray &mine, const QByteArray &theirs)
{
    return mergeWith(Merger {}, base, mine, theirs);
}

QByteArray rebase(const QByteArray &base, const QByteArray &mine, const QByteArray &onto)
{
    Merger merger;
    merger.theirsUnchanged = true;
    return mergeWith(merger, base, mine, onto).body;
}

QString firstValue(const QByteArray &body, const QByteArray &name)
{
    std::function<QString(const Component &)> find = [&](const Component &component) -> QString {
        for (const auto &[key, line] : component.properties)
            if (key == name)
                return QString::fromUtf8(component.value(name));
        for (const ComponentPtr &child : component.children)
            if (QString found = find(*child); !found.isNull())
                return found;
        return {};
    };
    for (const ComponentPtr &component : parse(body))
        if (QString found = find(*component); !found.isNull())
            return found;
    return {};
}

QByteArray withIdentity(const QByteArray &body, const QString &uid, const QString &titleSuffix)
{
    QByteArray out;
    bool titled = false;
    for (const QByteArray &line : unfoldedLines(body)) {
        const QByteArray name = propertyName(line);
        if (name == "UID") {
            appendFolded(out, "UID:" + uid.toUtf8());
        } else if (!titled && (name == "SUMMARY" || name == "FN")) {
            titled = true;
            appendFolded(out, line + titleSuffix.toUtf8());
        } else {
            appendFolded(out, line);
        }
    }
    return out;
}

QByteArray withChangeTime(const QByteArray &body, const QDateTime &time)
{
    if (!time.isValid())
        return body;
    const QByteArray stamp = time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    std::function<void(Component &)> mark = [&](Component &component) {
        const QByteArray name = component.kind == "VCARD" ? "REV"
            : (component.kind == "VEVENT" || component.kind == "VTODO" || component.kind == "VJOURNAL")
            ? "LAST-MODIFIED"
            : QByteArray();
        if (!name.isEmpty()) {
            component.properties.removeIf([&](const auto &property) { return property.first == name; });
            component.properties.append({ name, name + ':' + stamp });
        }
        for (const ComponentPtr &child : component.children)
            mark(*child);
    };
    QByteArray out;
    for (const ComponentPtr &component : parse(body)) {
        mark(*component);
        write(out, *component);
    }
    return out;
}

namespace {

// An inline picture line (PHOTO, LOGO) in the form of that card version:
// vCard 4 takes a data: URI (RFC 6350 §6.2.4), vCard 3 base64 with
// ENCODING=b and the TYPE (RFC 2426 §3.1.4). Other lines come back as they are.
QByteArray pictureLine(const QByteArray &name, const QByteArray &line, bool four)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return line;
    const QByteArray value = line.mid(colon + 1);
    QByteArray type;
    bool inlineBase64 = false;
    for (const QByteArray &parameter : line.left(colon).split(';').mid(1)) {
        const QByteArray upper = parameter.toUpper();
        if (upper == "ENCODING=B" || upper == "ENCODING=BASE64" || upper == "BASE64")
            inlineBase64 = true;
        else if (upper.startsWith("TYPE="))
            type = parameter.mid(5).toLower();
    }
    if (four && inlineBase64)
        return name + ":data:image/" + (type.isEmpty() ? QByteArray("jpeg") : type) + ";base64," + value;
    if (!four && value.startsWith("data:")) {
        const qsizetype comma = value.indexOf(',');
        const QByteArray head = value.mid(5, comma - 5);
        if (comma < 0 || !head.endsWith(";base64") || !head.startsWith("image/"))
            return line;
        return name + ";ENCODING=b;TYPE=" + head.mid(6, head.size() - 6 - 7).toUpper() + ':' + value.mid(comma + 1);
    }
    return line;
}

// A date-time line whose value is in UTC ("...Z") without its TZID: RFC
// 5545 §3.2.19 gives a zone no UTC time (some servers write both).
QByteArray utcWithoutZone(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || !line.endsWith('Z'))
        return line;
    QList<QByteArray> parts = line.left(colon).split(';');
    const qsizetype before = parts.size();
    parts.removeIf([](const QByteArray &part) { return part.toUpper().startsWith("TZID="); });
    if (parts.size() == before)
        return line;
    return parts.join(';') + line.mid(colon);
}

} // namespace

QByteArray asResource(const QByteArray &body)
{
    std::function<void(Component &)> mend = [&](Component &component) {
        if (component.kind == "VCARD") {
            const bool four = component.value("VERSION").trimmed() == "4.0";
            for (auto &[name, line] : component.properties)
                if (name == "PHOTO" || name == "LOGO")
                    line = pictureLine(name, line, four);
            // RFC 6350 §6.7.9: VERSION comes right after BEGIN (a merge keeps
            // the properties in the order of their names).
            const auto version = std::find_if(component.properties.begin(), component.properties.end(),
                                              [](const auto &property) { return property.first == "VERSION"; });
            if (version != component.properties.end() && version != component.properties.begin())
                std::rotate(component.properties.begin(), version, version + 1);
        } else if (component.kind != "VTIMEZONE") {
            for (auto &[name, line] : component.properties)
                line = utcWithoutZone(line);
        }
        for (const ComponentPtr &child : component.children)
            mend(*child);
    };
    QByteArray out;
    for (const ComponentPtr &component : parse(body)) {
        mend(*component);
        write(out, *component);
    }
    return out;
}

} // namespace WABDavContentMerge
