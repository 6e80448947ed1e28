#include "WABTaskTitles.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <algorithm>

namespace {

QStringList stringsOf(const QVariant &value)
{
    QStringList strings;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString)
            strings.append(entry.toString());
    }
    return strings;
}

// Replaces the first characters of title by the text as typed, when title
// begins with it ignoring case.
QString keepTyped(const QString &title, const QString &typed)
{
    if (typed.isEmpty() || !title.startsWith(typed, Qt::CaseInsensitive))
        return title;
    return typed + title.mid(typed.size());
}

} // namespace

WABTaskTitles::WABTaskTitles(const QString &folder)
    : m_folder(folder)
{
    if (!load())
        reset();
}

QString WABTaskTitles::path() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

int WABTaskTitles::compare(const QString &a, const QString &b)
{
    thread_local QCollator collator = [] {
        QCollator c = platform::makeCollator();
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

QStringList WABTaskTitles::templateTitles()
{
    return {QStringLiteral("Appointment"), QStringLiteral("Call back"), QStringLiteral("Follow up"),
            QStringLiteral("Lunch"), QStringLiteral("Meeting"), QStringLiteral("Pay invoice"),
            QStringLiteral("Prepare presentation"), QStringLiteral("Send estimate"), QStringLiteral("Send invoice"),
            QStringLiteral("Weekly review")};
}

bool WABTaskTitles::load()
{
    const QVariant stored = platform::PropertyList::readFile(path());
    if (stored.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = stored.toMap();
    m_preferences = stringsOf(map.value(QStringLiteral("Preferences")));
    m_all = stringsOf(map.value(QStringLiteral("All")));
    // A file edited by hand may be out of order.
    std::sort(m_preferences.begin(), m_preferences.end(), [](const QString &a, const QString &b) { return compare(a, b) < 0; });
    QStringList all;
    for (const QString &title : std::as_const(m_all))
        insertSorted(all, title);
    m_all = all;
    return true;
}

bool WABTaskTitles::save() const
{
    QString error;
    const QVariantMap map{{QStringLiteral("Preferences"), m_preferences}, {QStringLiteral("All"), m_all}};
    if (platform::PropertyList::writeFile(path(), map, platform::PlistFormat::Xml, &error))
        return true;
    platform::log(QStringLiteral("WABTitleController can't save the titles to %1: %2").arg(path(), error));
    return false;
}

void WABTaskTitles::reset()
{
    const QDir folder(m_folder);
    const QVariant legacy = platform::PropertyList::readFile(folder.filePath(QStringLiteral("taskTitles.plist")));
    // A legacy list is taken as it is, even an empty one; only without one
    // does the template serve.
    const bool hadLegacy = legacy.typeId() == QMetaType::QVariantList;
    QStringList list = stringsOf(legacy);
    QFile::remove(folder.filePath(QStringLiteral("taskTitles.plist")));
    QFile::remove(folder.filePath(QStringLiteral("taskTitlesFromTasks.plist")));
    if (!hadLegacy)
        list = templateTitles();
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return compare(a, b) < 0; });
    m_preferences = list;
    m_placeholders.clear();
    m_all.clear();
    for (const QString &title : std::as_const(list))
        insertSorted(m_all, title);
    save();
}

int WABTaskTitles::insertionIndex(const QStringList &list, const QString &title)
{
    return int(std::lower_bound(list.begin(), list.end(), title,
                                [](const QString &a, const QString &b) { return compare(a, b) < 0; })
               - list.begin());
}

int WABTaskTitles::find(const QStringList &list, const QString &title, Qt::CaseSensitivity cs)
{
    const int at = insertionIndex(list, title);
    // Titles equal under the case-insensitive order sit together.
    for (int i = at; i < list.size() && compare(list.at(i), title) == 0; ++i) {
        if (list.at(i).compare(title, cs) == 0)
            return i;
    }
    return -1;
}

bool WABTaskTitles::insertSorted(QStringList &list, const QString &title)
{
    const int at = insertionIndex(list, title);
    if (at < list.size() && compare(list.at(at), title) == 0)
        return false;
    list.insert(at, title);
    return true;
}

bool WABTaskTitles::addTitleToCombo(const QString &title)
{
    if (title.isEmpty() || !insertSorted(m_all, title))
        return false;
    save();
    return true;
}

int WABTaskTitles::appendPlaceholder()
{
    const QString entry = QString::fromLatin1(placeholder);
    m_placeholders.append(entry);
    m_preferences.append(entry);
    return int(m_preferences.size()) - 1;
}

bool WABTaskTitles::isAddedPlaceholder(const QString &entry) const
{
    return std::any_of(m_placeholders.cbegin(), m_placeholders.cend(),
                       [&entry](const QString &added) { return added.constData() == entry.constData(); });
}

void WABTaskTitles::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row >= 0 && row < m_preferences.size())
            m_preferences.removeAt(row);
    }
    save();
}

bool WABTaskTitles::isValidTitle(const QString &title, int editedRow) const
{
    // These remove the row (setTitle), however many rows hold them.
    if (title.isEmpty() || title == QLatin1String(placeholder))
        return true;
    for (int i = 0; i < m_preferences.size(); ++i) {
        if (i != editedRow && compare(m_preferences.at(i), title) == 0)
            return false;
    }
    return true;
}

WABTaskTitles::Edit WABTaskTitles::setTitle(int row, const QString &title, int *newRow)
{
    // An emptied field is Qt's form of no title.
    if (title.isEmpty() || title == QLatin1String(placeholder)) {
        removeRows({row});
        return Edit::Removed;
    }
    if (!isValidTitle(title, row))
        return Edit::Refused;
    if (row >= 0 && row < m_preferences.size())
        m_preferences.removeAt(row);
    const int at = insertionIndex(m_preferences, title);
    m_preferences.insert(at, title);
    if (newRow)
        *newRow = at;
    save();
    return Edit::Inserted;
}

void WABTaskTitles::cleanCache()
{
    m_all.clear();
    save();
}

void WABTaskTitles::savePreferences()
{
    m_preferences.removeIf([this](const QString &entry) { return isAddedPlaceholder(entry); });
    m_placeholders.clear();
    for (const QString &title : std::as_const(m_preferences))
        insertSorted(m_all, title);
    save();
}

QString WABTaskTitles::comboItem(int index, const QString &typed) const
{
    return keepTyped(m_all.value(index), typed);
}

int WABTaskTitles::indexOfItem(const QString &string) const
{
    return find(m_all, string, string.size() == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString WABTaskTitles::completedString(const QString &typed) const
{
    if (find(m_all, typed, Qt::CaseSensitive) >= 0)
        return typed;
    const int at = insertionIndex(m_all, typed);
    if (at < m_all.size() && m_all.at(at).startsWith(typed, Qt::CaseInsensitive))
        return keepTyped(m_all.at(at), typed);
    return typed;
}
