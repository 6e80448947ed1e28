#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The "[Desktop Entry]" group of a .desktop file (freedesktop.org Desktop
// Entry format), reduced to what login items need: plain keys, values
// escaped and unescaped as the format requires, and the Exec line built from
// and split into separate arguments, so no data ever becomes program text.
class DesktopEntry
{
public:
    // Parses the text of a file; nothing when it has no "[Desktop Entry]"
    // group. Localized keys ("Name[fr]") and other groups are ignored.
    static std::optional<DesktopEntry> parse(const QByteArray &text);

    QString value(const QString &key) const { return m_values.value(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    // Keys are written in the order they were first set.
    void setValue(const QString &key, const QString &value);

    QByteArray toText() const;

    // The value of a string key as stored: "\" "\n" "\t" "\r" escaped, and a
    // leading space written "\s".
    static QString escapeValue(const QString &value);
    static QString unescapeValue(const QString &stored);

    // One Exec argument: "%" doubled, and quoted with "\"", "`", "$" and "\"
    // backslashed when it holds a reserved character.
    static QString quoteExecArgument(const QString &argument);
    // The arguments of an (already unescaped) Exec value; nothing when a
    // quote is left open.
    static std::optional<QStringList> splitExec(const QString &exec);

private:
    QStringList m_keys;
    QHash<QString, QString> m_values;
};
