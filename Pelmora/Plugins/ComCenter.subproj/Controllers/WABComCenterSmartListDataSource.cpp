#include "WABComCenterSmartListDataSource.h"

#include "WABCalendarSmartRules.h"
#include "WABSmartListCriteria.h"
#include "WTKSmartListMaker.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Predicate.h"

#include <QTime>

namespace {

QString string(const char *key, const char *table)
{
    return platform::localizedString(key, QString::fromLatin1(table));
}

const QString kTasksStrings = QStringLiteral("TasksStrings");

QVariantMap criterion(const char *key, const char *titleKey, const QVariantList &conditions, bool units = false)
{
    return WABSmartListCriteria::criterion(QString::fromLatin1(key), string(titleKey, "WCMKStrings"), conditions,
                                           units ? WABSmartListCriteria::dateUnits(kTasksStrings) : QVariantList());
}

QVariantMap condition(int key, const char *title, int selectionType, const QVariant &values)
{
    return WABSmartListCriteria::condition(key, string(title, "TasksStrings"), selectionType, values);
}

QVariantMap popupCondition(int key, const char *title, const QVariantList &choices)
{
    return WABSmartListCriteria::popupCondition(key, string(title, "TasksStrings"), choices);
}

// A comparison with the value as a constant, written back as text.
QString constantComparison(const QString &keyPath, const QString &op, const QVariant &value)
{
    return platform::Predicate::predicateWithFormat(QStringLiteral("%K ") + op + QStringLiteral(" %@"), {keyPath, value})
        .predicateFormat();
}

// "left op value", the operator as written in the table and the value as a
// quoted constant of the predicate layer (its quotes, backslashes, "%" and
// "$" escaped), so the text reads back to a comparison with that very value.
QString literalComparison(const QString &left, const QString &op, const QString &value)
{
    return left + QLatin1Char(' ') + op + QLatin1Char(' ')
           + platform::Expression::constantValue(value).expressionFormat();
}

QString dayRange(const QString &key, int startOffset, int endOffset)
{
    return QStringLiteral("%1 >= $%2_start AND %1 <= $%3_end").arg(key).arg(startOffset).arg(endOffset);
}

} // namespace

WABComCenterSmartListDataSource::WABComCenterSmartListDataSource(const QVariantList &categoryChoices, QObject *parent)
    : WTKSmartListDatasource(createDefaultComArray(categoryChoices), parent)
{
    if (WTKSmartListMaker *maker = smartListMaker()) {
        maker->setSmartTitleLabel(string("Smart Filter Name:", "TasksStrings"));
        maker->setPopUpLeftLabel(string("Contains communications which match", "WCMKStrings"));
        maker->setPopUpRightLabel(string("of the following conditions:", "TasksStrings"));
        maker->setDatasource(this);
    }
}

QVariantList WABComCenterSmartListDataSource::entityBridgeArray()
{
    const auto item = [](const char *className, const char *uid) {
        return QVariantMap{{QStringLiteral("title"), string(className, "WCMKStrings")},
                           {QStringLiteral("uid"), QString::fromLatin1(uid)}};
    };
    return {item("WCMKCoreCall", "Call"),   item("WCMKCoreChat", "Chat"),   item("WCMKCoreDocument", "Document"),
            item("WCMKCoreFax", "Fax"),     item("WCMKCoreEmail", "Email"), item("WCMKCoreSms", "Sms")};
}

QVariantList WABComCenterSmartListDataSource::createDefaultComArray(const QVariantList &categoryChoices)
{
    return {
        criterion("comment", "comment", WABSmartListCriteria::textConditions(kTasksStrings)),
        criterion("date", "date", WABSmartListCriteria::dateConditions(kTasksStrings, 18, 19), true),
        criterion("modificationDate", "modificationDate", WABSmartListCriteria::dateConditions(kTasksStrings, 18, 19), true),
        criterion("direction", "direction",
                  {condition(100, "is In", 4, QVariantList{0}), condition(101, "is Out", 4, QVariantList{0})}),
        criterion("categories", "categories",
                  {popupCondition(0, "is", categoryChoices), popupCondition(1, "is not", categoryChoices)}),
        criterion("entity.name", "entity",
                  {popupCondition(0, "is", entityBridgeArray()), popupCondition(1, "is not", entityBridgeArray())}),
        criterion("subject", "subject", WABSmartListCriteria::textConditions(kTasksStrings)),
    };
}

QString WABComCenterSmartListDataSource::operatorForComparison(int comparison)
{
    switch (comparison) {
    case 0:
        return QStringLiteral("==");
    case 1:
        return QStringLiteral("!=");
    case 2:
        return QStringLiteral(">=");
    case 3:
        return QStringLiteral(">");
    case 4:
        return QStringLiteral("<=");
    case 5:
        return QStringLiteral("<");
    case 6:
    case 7:
        return QStringLiteral("contains[cd]");
    case 8:
    case 9:
        return QStringLiteral("endswith[cd]");
    case 10:
    case 11:
        return QStringLiteral("beginswith[cd]");
    case 18:
        return QStringLiteral(">");
    case 19:
        return QStringLiteral("<");
    default:
        return {};
    }
}

bool WABComCenterSmartListDataSource::isNegation(int comparison)
{
    return comparison == 7 || comparison == 9 || comparison == 11;
}

QString WABComCenterSmartListDataSource::predicateFormatForRule(const QVariantMap &rule)
{
    const QString key = rule.value(QStringLiteral("dataKey")).toString();
    const int n = rule.value(QStringLiteral("ruleData")).toMap().value(QStringLiteral("key")).toInt();
    const QVariant value = rule.value(QStringLiteral("value"));
    const QString op = operatorForComparison(n);

    if (key == QLatin1String("comment") || key == QLatin1String("subject")) {
        if (op.isEmpty())
            return {};
        const QString text = literalComparison(key, op, value.toString());
        return isNegation(n) ? QStringLiteral("NOT (%1)").arg(text) : text;
    }
    if (key == QLatin1String("categories")) {
        if (op.isEmpty())
            return {};
        const QString uid = value.toMap().value(QStringLiteral("uid")).toString();
        QString text = literalComparison(QStringLiteral("ANY categories.uniqueId"), op, uid);
        if (uid == QLatin1String("0"))
            text += QStringLiteral(" OR categories.@count == 0");
        return text;
    }
    if (key == QLatin1String("entity.name")) {
        if (op.isEmpty())
            return {};
        return literalComparison(key, op, value.toMap().value(QStringLiteral("uid")).toString());
    }
    if (key == QLatin1String("direction")) {
        Q_ASSERT_X(n == 100 || n == 101, "WABComCenterSmartListDataSource", "direction is unknown");
        if (n != 100 && n != 101)
            return {};
        return QStringLiteral("direction == %1").arg(n == 100 ? 0 : 1);
    }
    if (key == QLatin1String("date") || key == QLatin1String("modificationDate")) {
        const int days = value.toInt() * WABCalendarSmartRules::daysPerUnit(rule.value(QStringLiteral("unit")).toInt());
        switch (n) {
        case 0:
            // The single day N days ago; a negative N is a day ahead.
            return dayRange(key, -days, -days);
        case 12:
            return dayRange(key, 0, 0);
        case 13:
            return dayRange(key, -1, -1);
        case 14:
            return dayRange(key, 1, 1);
        case 15:
            return QStringLiteral("%1 >= $THIS_WEEK_START AND %1 <= $THIS_WEEK_END").arg(key);
        case 16:
            return QStringLiteral("%1 >= $LAST_WEEK_START AND %1 <= $LAST_WEEK_END").arg(key);
        case 18:
        case 19: {
            const QDate day = value.toDateTime().isValid() ? value.toDateTime().date() : value.toDate();
            if (!day.isValid())
                return {};
            const QDateTime edge = n == 18 ? QDateTime(day, QTime(23, 59, 59)) : QDateTime(day, QTime(0, 0));
            return constantComparison(key, op, edge);
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            // A signed day offset: negative values are days in the past.
            const QString head = QStringLiteral("%1 %2 ").arg(key, op);
            return head + (head.contains(QLatin1Char('<')) ? QStringLiteral("$%1_end") : QStringLiteral("$%1_start")).arg(days);
        }
        default:
            return {};
        }
    }
    return {};
}

QString WABComCenterSmartListDataSource::predicateFormatForRules(const QVariantMap &rules)
{
    QStringList texts;
    for (const QVariant &rule : rules.value(QStringLiteral("Rules")).toList()) {
        const QString text = predicateFormatForRule(rule.toMap());
        if (!text.isEmpty())
            texts << text;
    }
    if (texts.size() <= 1)
        return texts.value(0);
    const bool all = rules.value(QStringLiteral("AnyOrAnd")).toInt() != 0;
    QStringList wrapped;
    for (const QString &text : std::as_const(texts))
        wrapped << QStringLiteral("(%1)").arg(text);
    return wrapped.join(all ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

QVariantList WABComCenterSmartListDataSource::interpretedRules(const QVariantMap &rules)
{
    return WABSmartListCriteria::storedRowsFromEditorRules(rules.value(QStringLiteral("Rules")).toList());
}

void WABComCenterSmartListDataSource::setEditionRules(const QVariantList &stored, int conjonction)
{
    // The editor reads the stored form as it is.
    setSmartListRowWithData(stored, conjonction != 0);
}

void WABComCenterSmartListDataSource::rulesSet()
{
    const QVariantMap confirmed = rules();
    const QString text = predicateFormatForRules(confirmed);
    if (m_finished)
        m_finished(smartTitle(), text,
                   {{QStringLiteral("InterpretedRules"), interpretedRules(confirmed)},
                    {QStringLiteral("Conjonction"), confirmed.value(QStringLiteral("AnyOrAnd")).toInt()}});
}
