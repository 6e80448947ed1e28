#include "WABSHCategoryController.h"

#include <QPointer>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/HexColor.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Log.h"

#include <libical/ical.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The values of the X-CATEGORYID properties of the calendar itself (not of
// its records), read with libical so that folded lines come back whole.
// Nothing for text that is no calendar.
QStringList calendarCategoryValues(const QByteArray &data)
{
    QStringList values;
    icalcomponent *root = icalparser_parse_string(data.constData());
    if (!root)
        return values;
    for (icalproperty *p = icalcomponent_get_first_property(root, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(root, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), "X-CATEGORYID") == 0)
            if (const char *value = icalproperty_get_x(p); value && *value)
                values.append(QString::fromUtf8(value));
    }
    icalcomponent_free(root);
    return values;
}

// The first X-CATEGORYID value anywhere in one record's text (the record's
// own category line), empty when it has none.
QString firstCategoryValue(const QByteArray &data)
{
    QString found;
    icalcomponent *root = icalparser_parse_string(data.constData());
    if (!root)
        return found;
    const std::function<bool(icalcomponent *)> look = [&](icalcomponent *component) {
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
            if (qstrcmp(icalproperty_get_x_name(p), "X-CATEGORYID") == 0) {
                found = QString::fromUtf8(icalproperty_get_x(p));
                return true;
            }
        }
        for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            if (look(c))
                return true;
        return false;
    };
    look(root);
    icalcomponent_free(root);
    return found;
}

} // namespace

std::optional<WABSHCategoryController::Category> WABSHCategoryController::parseCategoryLine(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The name: between "<![" and the end marker "]!>" (the last one: a
    // name may hold the marker). The colour: after the last "#" past the
    // name, none when that is no colour code. The id: before "<![", or
    // without a name before the first "#", so that a colour-only line names
    // the id the record itself carries.
    const qsizetype nameStart = text.indexOf(QLatin1String("<!["));
    const qsizetype nameEnd = nameStart >= 0 ? text.lastIndexOf(QLatin1String("]!>")) : -1;
    QString name;
    if (nameEnd > nameStart)
        name = text.mid(nameStart + 3, nameEnd - nameStart - 3);
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    QColor color;
    if (hash >= 0 && hash > nameEnd)
        color = platform::colorWithHexadecimalCode(QStringView(text).mid(hash));
    const qsizetype idEnd = nameStart >= 0 ? nameStart : text.indexOf(QLatin1Char('#'));
    const QString uniqueId = idEnd >= 0 ? text.left(idEnd) : text;
    if (uniqueId.isEmpty())
        return std::nullopt;
    Category category(uniqueId, name, color);
    category.setRepresentedObject(value);
    return category;
}

bool WABSHCategoryController::resetArrayControllerWithIcsData(const QByteArray &data)
{
    m_categories.clear();
    m_positions.clear();
    if (!QUtf8StringView(data).isValidUtf8()) {
        Q_EMIT categoriesChanged();
        return false;
    }
    // The category lines stand ahead of the records: only that part is read.
    const qsizetype firstComponent = data.indexOf("\nBEGIN:", 1);
    const QByteArray head = firstComponent < 0 ? data : data.left(firstComponent + 1) + "END:VCALENDAR\r\n";
    const QStringList values = calendarCategoryValues(head);
    if (!m_debugLogName.isEmpty())
        platform::log(QStringLiteral("%1, resetArrayControllerWithIcsData: categories:%2")
                          .arg(m_debugLogName, values.join(QStringLiteral(", "))));
    QList<Category> own;
    QSet<QString> seen;
    for (const QString &value : values) {
        if (seen.contains(value))
            continue;
        seen.insert(value);
        const auto category = parseCategoryLine(value);
        if (!category || category->isNoneCategory())
            continue;
        // Two lines of one id: the later one holds.
        const auto same = std::find_if(own.begin(), own.end(),
                                       [&](const Category &c) { return c.uniqueId() == category->uniqueId(); });
        if (same != own.end())
            *same = *category;
        else
            own.append(*category);
    }
    arrange(std::move(own));
    if (!m_debugLogName.isEmpty()) {
        QStringList listed;
        for (const Category &category : std::as_const(m_categories))
            listed << category.uniqueId() + QLatin1Char('=') + category.name();
        platform::log(QStringLiteral("%1, resetArrayControllerWithIcsData: arranged categories:%2")
                          .arg(m_debugLogName, listed.join(QStringLiteral(", "))));
    }
    Q_EMIT categoriesChanged();
    return !values.isEmpty();
}

void WABSHCategoryController::updateArrayControllerWithIcs(const QString &icsText)
{
    // A record that comes before the peer's calendar names nothing yet.
    if (m_categories.isEmpty())
        return;
    const QString value = firstCategoryValue(icsText.toUtf8());
    auto category = parseCategoryLine(value);
    if (!category)
        return;
    // A long line the writer folded: its name comes without line breaks.
    category->setName(category->storedName().remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    if (category->isNoneCategory()) {
        m_none.setName(category->storedName());
        m_none.setColor(category->color());
        m_none.setRepresentedObject(category->representedObject());
    }
    QList<Category> own = m_categories.mid(1);
    const auto same = std::find_if(own.begin(), own.end(),
                                   [&](const Category &c) { return c.uniqueId() == category->uniqueId(); });
    if (same != own.end()) {
        same->setName(category->storedName());
        same->setColor(category->color());
        same->setRepresentedObject(category->representedObject());
    } else if (!category->isNoneCategory()) {
        own.append(*category);
    }
    arrange(std::move(own));
    Q_EMIT categoriesChanged();
}

void WABSHCategoryController::arrange(QList<Category> own)
{
    std::stable_sort(own.begin(), own.end(),
                     [](const Category &a, const Category &b) { return a.storedName() < b.storedName(); });
    own.prepend(m_none);
    m_categories = std::move(own);
    m_positions.clear();
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        m_positions.insert(m_categories.at(i).uniqueId(), i);
}

const WABSHCategoryController::Category &WABSHCategoryController::categoryForUniqueId(const QString &uniqueId) const
{
    const auto found = uniqueId.isEmpty() ? m_positions.cend() : m_positions.constFind(uniqueId);
    return found == m_positions.cend() ? m_none : m_categories.at(*found);
}

bool WABSHCategoryController::holdsUniqueId(const QString &uniqueId) const
{
    const auto found = m_positions.constFind(uniqueId);
    return found != m_positions.cend() && !m_categories.at(*found).isNoneCategory();
}

WBRKCategoryLookup WABSHCategoryController::calendarLookup() const
{
    // The writers want the peer's own categories: an id the peer did not
    // name has nothing to write.
    return [controller = QPointer<const WABSHCategoryController>(this)](
               const QString &uniqueId) -> std::optional<WBRKCategoryInfo> {
        if (!controller || !controller->holdsUniqueId(uniqueId))
            return std::nullopt;
        const Category &found = controller->categoryForUniqueId(uniqueId);
        return WBRKCategoryInfo::fromNameAndColor(found.storedName(), found.color());
    };
}

QList<WABSHCategoryController::Category> WABSHCategoryController::categoriesForUniqueIds(const QSet<QString> &ids) const
{
    if (ids.isEmpty())
        return {m_none};
    QList<Category> found;
    for (const QString &id : ids)
        found.append(categoryForUniqueId(id));
    std::sort(found.begin(), found.end(), [](const Category &a, const Category &b) { return a.compare(b) < 0; });
    return found;
}

QStringList WABSHCategoryController::categoryLines(const QList<Definition> &categories)
{
    QStringList lines;
    for (const Definition &c : categories) {
        if (c.name.isEmpty() && c.colorCode.isEmpty())
            continue;
        QString value = c.uniqueId;
        if (!c.name.isEmpty())
            value += QStringLiteral("<![%1]!>").arg(c.name);
        value += c.colorCode;
        lines.append(QStringLiteral("X-CATEGORYID:") + value);
    }
    return lines;
}

QList<WABSHCategoryController::Definition> WABSHCategoryController::programCategories(int type)
{
    QList<Definition> found;
    QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
    QList<QObject *> objects;
    if (!store || !QMetaObject::invokeMethod(store, "categoryObjectsContainingType", Qt::DirectConnection,
            Q_RETURN_ARG(QList<QObject *>, objects), Q_ARG(int, type), Q_ARG(bool, true)))
        return found;
    for (QObject *object : std::as_const(objects)) {
        const auto *category = dynamic_cast<const platform::KeyValueCodable *>(object);
        if (!category)
            continue;
        const QString id = category->valueForKey(QStringLiteral("uniqueId")).toString();
        if (id.isEmpty())
            continue;
        const QColor color = category->valueForKey(QStringLiteral("color")).value<QColor>();
        found.append({id, category->valueForKey(QStringLiteral("name")).toString(),
            color.isValid() ? platform::hexadecimalCode(color) : QString()});
    }
    return found;
}
