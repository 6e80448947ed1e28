#include "DesktopEntry.h"

#include <QByteArray>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

bool isReservedInExec(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

bool isEscapedInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &text)
{
    DesktopEntry entry;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = (line == kGroup);
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(u'[') || entry.m_values.contains(key))
            continue;
        entry.setValue(key, unescapeValue(line.mid(equals + 1).trimmed()));
    }
    if (!sawGroup)
        return std::nullopt;
    return entry;
}

void DesktopEntry::setValue(const QString &key, const QString &value)
{
    if (!m_values.contains(key))
        m_keys.append(key);
    m_values.insert(key, value);
}

QByteArray DesktopEntry::toText() const
{
    QString text = kGroup + u'\n';
    for (const QString &key : m_keys)
        text += key + u'=' + escapeValue(m_values.value(key)) + u'\n';
    return text.toUtf8();
}

QString DesktopEntry::escapeValue(const QString &value)
{
    QString stored;
    stored.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            stored += QStringLiteral("\\\\");
        else if (c == u'\n')
            stored += QStringLiteral("\\n");
        else if (c == u'\t')
            stored += QStringLiteral("\\t");
        else if (c == u'\r')
            stored += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            stored += QStringLiteral("\\s");
        else
            stored += c;
    }
    return stored;
}

QString DesktopEntry::unescapeValue(const QString &stored)
{
    QString value;
    value.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c != u'\\' || i + 1 == stored.size()) {
            value += c;
            continue;
        }
        const QChar next = stored.at(++i);
        switch (next.unicode()) {
        case 's': value += u' '; break;
        case 'n': value += u'\n'; break;
        case 't': value += u'\t'; break;
        case 'r': value += u'\r'; break;
        case '\\': value += u'\\'; break;
        default: value += c; value += next; break; // not an escape: kept as it stands
        }
    }
    return value;
}

QString DesktopEntry::quoteExecArgument(const QString &argument)
{
    QString doubled = argument;
    doubled.replace(u'%', QStringLiteral("%%"));
    if (!doubled.isEmpty() && std::none_of(doubled.cbegin(), doubled.cend(), isReservedInExec))
        return doubled;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(doubled)) {
        if (isEscapedInQuotes(c))
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < exec.size() && isEscapedInQuotes(exec.at(i + 1))) {
                current += exec.at(++i);
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            inQuotes = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}
