#include "WABSHCategoryController.h"

#include <QPointer>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/HexColor.h"
#include "platform/foundation/KeyValueCoding.h"

#include <libical/ical.h>

#include <QRegularExpression>

#include <optional>

namespace {

// The values of every X-CATEGORYID property of the calendar and of its
// events, read with libical so that folded lines come back whole.
QStringList categoryValues(const QByteArray &data)
{
    QStringList values;
    icalcomponent *root = icalparser_parse_string(data.constData());
    if (!root)
        return values;
    const auto collect = [&values](icalcomponent *component) {
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
            if (qstrcmp(icalproperty_get_x_name(p), "X-CATEGORYID") == 0)
                values.append(QString::fromUtf8(icalproperty_get_x(p)));
        }
    };
    collect(root);
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
        collect(c);
    icalcomponent_free(root);
    return values;
}

} // namespace

std::optional<WABSHCategoryController::Category> WABSHCategoryController::parseCategoryLine(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^([^<#]+)(?:<!\\[(.*)\\]!>)?(#[0-9A-Fa-f]{6,8})?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    Category category(match.captured(1), match.captured(2), match.hasCaptured(3) ? QColor(match.captured(3)) : QColor());
    category.setRepresentedObject(value);
    return category;
}

void WABSHCategoryController::resetArrayControllerWithIcsData(const QByteArray &data)
{
    m_categories.clear();
    // The category lines stand ahead of the records: only that part is read.
    const qsizetype firstComponent = data.indexOf("\nBEGIN:", 1);
    const QByteArray head = firstComponent < 0 ? data : data.left(firstComponent + 1) + "END:VCALENDAR\r\n";
    for (const QString &value : categoryValues(head)) {
        if (const auto category = parseCategoryLine(value))
            insertOrUpdate(*category);
    }
    Q_EMIT categoriesChanged();
}

void WABSHCategoryController::updateArrayControllerWithIcs(const QString &icsText)
{
    const QByteArray data = icsText.toUtf8();
    for (const QString &value : categoryValues(data)) {
        if (const auto category = parseCategoryLine(value))
            insertOrUpdate(*category);
    }
    Q_EMIT categoriesChanged();
}

WBRKCategoryLookup WABSHCategoryController::calendarLookup() const
{
    return [controller = QPointer<const WABSHCategoryController>(this)](
               const QString &uniqueId) -> std::optional<WBRKCategoryInfo> {
        if (!controller)
            return std::nullopt;
        const auto found = controller->categoriesForUniqueIds({uniqueId});
        if (found.isEmpty())
            return std::nullopt;
        const QColor color = found.first().color();
        return WBRKCategoryInfo{found.first().storedName(), color.isValid() ? color.name(QColor::HexRgb).toUpper() : QString()};
    };
}

QList<WABSHCategoryController::Category> WABSHCategoryController::categoriesForUniqueIds(const QSet<QString> &ids) const
{
    QList<Category> found;
    for (const Category &category : m_categories) {
        if (ids.contains(category.uniqueId()))
            found.append(category);
    }
    return found;
}

void WABSHCategoryController::insertOrUpdate(const Category &category)
{
    for (Category &existing : m_categories) {
        if (existing.uniqueId() == category.uniqueId()) {
            existing = category;
            return;
        }
    }
    m_categories.append(category);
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
