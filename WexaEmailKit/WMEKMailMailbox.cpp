#include "WMEKMailMailbox.h"

#include "WEMKMailAccount.h"

WMEKMailMailbox::WMEKMailMailbox(const QString &pathComponent, WEMKMailAccount *account)
    : m_account(account)
{
    setPathComponent(pathComponent);
}

namespace {

// "Work.mbox/" names the folder "Work.mbox": slashes at the end are no part of
// the name (a lone "/" stays).
QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString WMEKMailMailbox::withoutExtension(const QString &folder)
{
    const QString component = withoutTrailingSlashes(folder);
    const qsizetype slash = component.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)
        return component;
    return component.left(dot);
}

QString WMEKMailMailbox::pathComponent() const
{
    QMutexLocker locker(&m_lock);
    return m_pathComponent;
}

void WMEKMailMailbox::setPathComponent(const QString &pathComponent)
{
    QMutexLocker locker(&m_lock);
    m_pathComponent = pathComponent;
    m_name = withoutExtension(pathComponent);
}

QString WMEKMailMailbox::name() const
{
    QMutexLocker locker(&m_lock);
    return m_name;
}

void WMEKMailMailbox::setName(const QString &name)
{
    QMutexLocker locker(&m_lock);
    m_name = name;
}

WEMKMailAccount *WMEKMailMailbox::account() const
{
    QMutexLocker locker(&m_lock);
    return m_account;
}

void WMEKMailMailbox::setAccount(WEMKMailAccount *account)
{
    QMutexLocker locker(&m_lock);
    m_account = account;
}

QString WMEKMailMailbox::displayName() const
{
    const QString n = name();
    // Without an account these two have no name to show.
    if (n == QLatin1String("INBOX") || n == QLatin1String("Sent Messages")) {
        const WEMKMailAccount *owner = account();
        return owner ? owner->displayName() : QString();
    }
    return n;
}

QString WMEKMailMailbox::fullPath() const
{
    const WEMKMailAccount *owner = account();
    if (!owner)
        return {};
    // Each part is one more path element: empty parts add nothing, so an
    // account without a folder gives a relative path, not one from the root.
    QStringList parts;
    for (const QString &part : {owner->path(),
             name() != QLatin1String("INBOX") ? owner->serverPathPrefix() : QString(), pathComponent()}) {
        if (!part.isEmpty())
            parts << part;
    }
    QString path = parts.join(QLatin1Char('/'));
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return withoutTrailingSlashes(path);
}

int WEMKNumericCompare(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the runs by value: leading zeros off, then length, then digits.
            qsizetype si = i, sj = j;
            while (si < ei - 1 && a.at(si) == QLatin1Char('0'))
                ++si;
            while (sj < ej - 1 && b.at(sj) == QLatin1Char('0'))
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
