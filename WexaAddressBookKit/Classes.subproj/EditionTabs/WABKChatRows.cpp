#include "WABKChatRows.h"

#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>

using namespace platform;

namespace {

QStringList initialTitles()
{
    return {ABLocalizedPropertyOrLabel(kABHomeLabel), ABLocalizedPropertyOrLabel(kABWorkLabel),
            ABLocalizedPropertyOrLabel(kABOtherLabel)};
}

} // namespace

QStringList WABKChatRows::services()
{
    return {kABICQInstantProperty,   kABAIMInstantProperty,    kABMSNInstantProperty,
            kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty};
}

QString WABKChatRows::serviceName(const QString &service)
{
    static const QStringList names{QStringLiteral("ICQ"),   QStringLiteral("AIM"),    QStringLiteral("MSN"),
                                   QStringLiteral("Yahoo"), QStringLiteral("Jabber"), QStringLiteral("Skype")};
    const qsizetype i = services().indexOf(service);
    return i < 0 ? service : names.at(i);
}

QString WABKChatRows::titleForLabel(const QString &service, const QString &label)
{
    if (label != kABWorkLabel && label != kABHomeLabel && label != kABOtherLabel)
        return label;
    return service == kWCKIMSkypeProperty ? WCKLocalizedPropertyOrLabel(label) : ABLocalizedPropertyOrLabel(label);
}

QString WABKChatRows::labelForTitle(const QString &title)
{
    return WCKLabelForLocalizedTitle(title, {kABWorkLabel, kABHomeLabel, kABOtherLabel});
}

WABKChatRows::WABKChatRows()
    : m_titles(initialTitles())
{
}

void WABKChatRows::clear()
{
    m_rows.clear();
    m_titles = initialTitles();
}

void WABKChatRows::load(const WCKRecord &contact, const QStringList &recordedTitles)
{
    clear();
    for (const QString &service : services()) {
        const auto values = ABMultiValue::fromVariant(contact.valueForProperty(service));
        if (!values)
            continue;
        const int primary = values->indexForIdentifier(values->primaryIdentifier());
        for (int i = 0; i < values->count(); ++i) {
            WABKChatRow row;
            row.account = values->valueAtIndex(i).toString();
            row.label = values->labelAtIndex(i);
            row.title = titleForLabel(service, row.label);
            row.service = service;
            row.primary = i == primary;
            if (!m_titles.contains(row.title))
                m_titles.append(row.title);
            m_rows.append(row);
        }
    }
    for (const QString &title : recordedTitles)
        if (!title.isEmpty() && !m_titles.contains(title))
            m_titles.append(title);
    sort();
}

void WABKChatRows::save(WCKRecord &contact) const
{
    for (const QString &service : services()) {
        ABMutableMultiValue values;
        bool hasPrimary = false;
        for (const WABKChatRow &row : m_rows) {
            if (row.service != service)
                continue;
            const QString id = values.addValue(row.account, row.relabelled ? labelForTitle(row.title) : row.label);
            if (row.primary && values.setPrimaryIdentifier(id))
                hasPrimary = true;
        }
        // The first account added became primary by itself: a service none
        // of whose rows is ticked is saved without a primary account.
        if (!hasPrimary)
            values.clearPrimaryIdentifier();
        if (values.count() > 0)
            contact.setValueForProperty(values.toVariant(), service);
        else
            contact.removeValueForProperty(service);
    }
}

void WABKChatRows::sort()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const WABKChatRow &a, const WABKChatRow &b) {
        if (a.service != b.service)
            return a.service < b.service;
        return a.account.toLower().localeAwareCompare(b.account.toLower()) < 0;
    });
}

int WABKChatRows::sortKeeping(int row)
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    const WABKChatRow kept = m_rows.at(row);
    m_rows.removeAt(row);
    m_rows.insert(0, kept); // the stable sort keeps it first among equals
    sort();
    return int(m_rows.indexOf(kept));
}

int WABKChatRows::add(int selectedRow)
{
    WABKChatRow row;
    row.account = WABKLocalized(QStringLiteral("Account"));
    row.label = kABHomeLabel;
    row.title = ABLocalizedPropertyOrLabel(kABHomeLabel);
    row.service = selectedRow >= 0 && selectedRow < m_rows.size() ? m_rows.at(selectedRow).service
                                                                 : kABICQInstantProperty;
    m_rows.append(row);
    return int(m_rows.size()) - 1;
}

void WABKChatRows::remove(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < m_rows.size())
            m_rows.removeAt(row);
    sort();
}

int WABKChatRows::setAccount(int row, const QString &account)
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    if (!account.isEmpty())
        m_rows[row].account = account;
    return sortKeeping(row);
}

int WABKChatRows::setTitle(int row, const QString &title)
{
    if (row < 0 || row >= m_rows.size() || title.isEmpty())
        return row;
    if (!m_titles.contains(title))
        m_titles.append(title);
    if (m_rows.at(row).title != title) {
        m_rows[row].title = title;
        m_rows[row].relabelled = true;
    }
    return sortKeeping(row);
}

int WABKChatRows::setService(int row, const QString &service)
{
    if (row < 0 || row >= m_rows.size() || !services().contains(service))
        return row;
    WABKChatRow &r = m_rows[row];
    if (r.service != service) {
        // A primary account stays primary only where the service has none.
        if (r.primary)
            for (const WABKChatRow &other : std::as_const(m_rows))
                if (other.service == service && other.primary)
                    r.primary = false;
        r.service = service;
    }
    return sortKeeping(row);
}

int WABKChatRows::setPrimary(int row, bool primary)
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    for (WABKChatRow &r : m_rows)
        if (r.service == m_rows.at(row).service)
            r.primary = false;
    m_rows[row].primary = primary;
    return sortKeeping(row);
}
