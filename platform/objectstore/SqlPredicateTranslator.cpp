#include "platform/objectstore/SqlPredicateTranslator.h"

#include "platform/foundation/ValueComparison.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/StoreBackend.h"

#include <QDateTime>

#include <optional>

namespace platform {

namespace {

using Op = ComparisonNode::Operator;


// What a key path leads to: a column of an attribute, or the key of an object.
struct Operand
{
    QString sql;
    const AttributeDescription *attribute = nullptr;
    const EntityDescription *objectEntity = nullptr; // set when the operand is an object key
};

QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

class Translator
{
public:
    Translator(const QString &store) : m_store(store) {}

    QVariantList bindings;

    std::optional<QString> node(const PredicateNode &node, bool twoValued, const QString &alias,
                                const EntityDescription *entity)
    {
        switch (node.kind) {
        case PredicateNode::True:
            return QStringLiteral("1");
        case PredicateNode::False:
            return QStringLiteral("0");
        case PredicateNode::Not: {
            if (node.subpredicates.size() != 1)
                return std::nullopt;
            const auto inner = this->node(*node.subpredicates.first(), true, alias, entity);
            if (!inner)
                return std::nullopt;
            return QStringLiteral("NOT (%1)").arg(*inner);
        }
        case PredicateNode::And:
        case PredicateNode::Or: {
            const bool isAnd = node.kind == PredicateNode::And;
            if (node.subpredicates.isEmpty())
                return isAnd ? QStringLiteral("1") : QStringLiteral("0");
            QStringList parts;
            for (const auto &sub : node.subpredicates) {
                const auto part = this->node(*sub, twoValued, alias, entity);
                if (!part)
                    return std::nullopt;
                parts << QLatin1Char('(') + *part + QLatin1Char(')');
            }
            return parts.join(isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
        case PredicateNode::Comparison:
            return comparison(node.comparison, twoValued, alias, entity);
        }
        return std::nullopt;
    }

private:
    QString newAlias() { return QStringLiteral("t%1").arg(++m_aliases); }

    // A chain of to-one relationships ending with an attribute or a to-one
    // relationship, read through scalar subqueries (nil when a link is nil).
    std::optional<Operand> path(const QStringList &segments, int from, const QString &alias,
                                const EntityDescription *entity)
    {
        if (from >= segments.size())
            return Operand{alias + QStringLiteral(".pk"), nullptr, entity};
        const QString &segment = segments[from];
        const bool last = from == segments.size() - 1;
        if (const AttributeDescription *attribute = entity->attribute(segment)) {
            if (!last || attribute->transient)
                return std::nullopt;
            return Operand{alias + QLatin1Char('.') + sqlnames::attributeColumn(segment), attribute, nullptr};
        }
        const int index = entity->relationshipIndex(segment);
        if (index < 0 || entity->relationships()[index].toMany)
            return std::nullopt;
        const EntityDescription *destination = entity->destinationOf(index);
        const QString key = alias + QLatin1Char('.') + sqlnames::relationshipColumn(segment);
        if (last)
            return Operand{key, nullptr, destination};
        const QString inner = newAlias();
        const auto rest = path(segments, from + 1, inner, destination);
        if (!rest)
            return std::nullopt;
        return Operand{QStringLiteral("(SELECT %1 FROM %2 %3 WHERE %3.pk = %4)")
                           .arg(rest->sql, sqlnames::table(destination), inner, key),
                       rest->attribute, rest->objectEntity};
    }

    // The primary key an object constant has in this store's rows of that
    // entity; nothing when it cannot be one of them.
    std::optional<qint64> objectKey(const QVariant &value, const EntityDescription *entity) const
    {
        ManagedObjectID id;
        if (value.canConvert<ManagedObjectID>() && value.typeId() == qMetaTypeId<ManagedObjectID>())
            id = value.value<ManagedObjectID>();
        else if (ManagedObject *object = managedObjectFromVariant(value))
            id = object->objectID();
        if (id.isNull() || id.isTemporaryID() || id.storeIdentifier() != m_store
            || id.rootEntityName() != entity->rootEntity()->name())
            return std::nullopt;
        return id.primaryKey();
    }

    bool isObjectConstant(const QVariant &value) const
    {
        return managedObjectFromVariant(value) || value.typeId() == qMetaTypeId<ManagedObjectID>();
    }

    // The constant in the form the column holds; nothing when the in-memory
    // comparison of such values would not agree with SQL's.
    std::optional<QVariant> sqlConstant(const QVariant &value, const AttributeDescription &attribute,
                                        ComparisonOptions options) const
    {
        switch (attribute.type) {
        case AttributeType::String:
            if (value.typeId() != QMetaType::QString)
                return std::nullopt;
            return options ? foldString(value.toString(), options) : value.toString();
        case AttributeType::Integer16:
        case AttributeType::Integer32:
        case AttributeType::Integer64:
        case AttributeType::Boolean:
        case AttributeType::Double:
            if (!isNumberValue(value))
                return std::nullopt;
            if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                return value.toDouble();
            return value.toLongLong();
        case AttributeType::Date:
            if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
                return std::nullopt;
            return value.toDateTime().toMSecsSinceEpoch();
        default:
            return std::nullopt;
        }
    }

    QString bind(const QVariant &value)
    {
        bindings.append(value);
        return QStringLiteral("?");
    }

    static QString twoValuedForm(const QString &condition, bool twoValued)
    {
        return twoValued ? QStringLiteral("coalesce(%1, 0)").arg(condition) : condition;
    }

    std::optional<QString> compare(const Operand &operand, Op op, ComparisonOptions options,
                                   const QVariant &constant, bool twoValued)
    {
        if (options & (ComparisonOption::Localized | ComparisonOption::Numeric))
            return std::nullopt;
        if (operand.objectEntity) {
            // Objects compare by identity: ==, != and IN only.
            if (op == Op::Equal || op == Op::NotEqual) {
                const bool equal = op == Op::Equal;
                if (isNil(constant))
                    return operand.sql + (equal ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
                if (!isObjectConstant(constant))
                    return std::nullopt;
                const auto key = objectKey(constant, operand.objectEntity);
                if (!key)
                    return equal ? QStringLiteral("0") : QStringLiteral("1");
                // Outside a NOT, "=" reads as IS does and lets the index of
                // the rows that set the column serve.
                if (equal)
                    return operand.sql + (twoValued ? QStringLiteral(" IS ") : QStringLiteral(" = ")) + bind(*key);
                return operand.sql + QStringLiteral(" IS NOT ") + bind(*key);
            }
            if (op == Op::In && constant.typeId() == QMetaType::QVariantList) {
                QStringList marks;
                for (const QVariant &element : constant.toList()) {
                    if (!isObjectConstant(element))
                        return std::nullopt;
                    if (const auto key = objectKey(element, operand.objectEntity))
                        marks << bind(*key);
                }
                if (marks.isEmpty())
                    return QStringLiteral("0");
                return twoValuedForm(operand.sql + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), twoValued);
            }
            return std::nullopt;
        }

        const AttributeDescription &attribute = *operand.attribute;
        const bool text = attribute.type == AttributeType::String;
        const ComparisonOptions folding = text ? options : ComparisonOptions();
        const QString column = folding ? QStringLiteral("pm_fold(%1, %2)").arg(operand.sql).arg(folding.toInt())
                                       : operand.sql;
        switch (op) {
        case Op::Equal:
        case Op::NotEqual: {
            const bool equal = op == Op::Equal;
            if (isNil(constant))
                return operand.sql + (equal ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
            const auto value = sqlConstant(constant, attribute, folding);
            if (!value)
                return std::nullopt;
            // A flag's 0 or 1 is written out: the index of the rows that set
            // a flag serves only a query that names the value.
            const QString mark = attribute.type == AttributeType::Boolean && value->typeId() == QMetaType::LongLong
                ? QString::number(value->toLongLong())
                : bind(*value);
            if (equal)
                return column + (twoValued ? QStringLiteral(" IS ") : QStringLiteral(" = ")) + mark;
            return column + QStringLiteral(" IS NOT ") + mark;
        }
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual: {
            if (isNil(constant))
                return QStringLiteral("0"); // an ordering with nil is false
            const auto value = sqlConstant(constant, attribute, folding);
            if (!value)
                return std::nullopt;
            static const char *const symbols[] = {"<", "<=", ">", ">="};
            const QString symbol = QLatin1String(symbols[int(op) - int(Op::Less)]);
            return twoValuedForm(column + QLatin1Char(' ') + symbol + QLatin1Char(' ') + bind(*value), twoValued);
        }
        case Op::Between: {
            const QVariantList bounds = constant.toList();
            if (constant.typeId() != QMetaType::QVariantList || bounds.size() != 2)
                return std::nullopt;
            const auto low = sqlConstant(bounds[0], attribute, folding);
            const auto high = sqlConstant(bounds[1], attribute, folding);
            if (!low || !high)
                return std::nullopt;
            // Bound one after the other: the order of operands of + is unspecified.
            const QString lowMark = bind(*low);
            const QString highMark = bind(*high);
            return twoValuedForm(column + QStringLiteral(" BETWEEN ") + lowMark + QStringLiteral(" AND ") + highMark,
                                 twoValued);
        }
        case Op::In: {
            if (constant.typeId() != QMetaType::QVariantList)
                return std::nullopt;
            QStringList marks;
            for (const QVariant &element : constant.toList()) {
                const auto value = sqlConstant(element, attribute, folding);
                if (!value)
                    return std::nullopt;
                marks << bind(*value);
            }
            if (marks.isEmpty())
                return QStringLiteral("0");
            return twoValuedForm(column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                 twoValued);
        }
        case Op::BeginsWith:
        case Op::EndsWith:
        case Op::Contains:
        case Op::Like: {
            if (!text || constant.typeId() != QMetaType::QString || constant.toString().isEmpty())
                return std::nullopt;
            const QString value = folding ? foldString(constant.toString(), folding) : constant.toString();
            QString pattern;
            if (op == Op::Like) {
                if (value.contains(QLatin1Char('\\')))
                    return std::nullopt;
                for (QChar c : escapeLike(value)) {
                    if (c == QLatin1Char('*'))
                        pattern += QLatin1Char('%');
                    else if (c == QLatin1Char('?'))
                        pattern += QLatin1Char('_');
                    else
                        pattern += c;
                }
            } else {
                pattern = escapeLike(value);
                if (op != Op::BeginsWith)
                    pattern.prepend(QLatin1Char('%'));
                if (op != Op::EndsWith)
                    pattern.append(QLatin1Char('%'));
            }
            return twoValuedForm(column + QStringLiteral(" LIKE ") + bind(pattern) + QStringLiteral(" ESCAPE '\\'"),
                                 twoValued);
        }
        case Op::Matches:
            return std::nullopt;
        }
        return std::nullopt;
    }

    static Op mirrored(Op op)
    {
        switch (op) {
        case Op::Less:
            return Op::Greater;
        case Op::LessOrEqual:
            return Op::GreaterOrEqual;
        case Op::Greater:
            return Op::Less;
        case Op::GreaterOrEqual:
            return Op::LessOrEqual;
        default:
            return op;
        }
    }

    std::optional<QString> comparison(const ComparisonNode &c, bool twoValued, const QString &alias,
                                      const EntityDescription *entity)
    {
        Expression left = c.left;
        Expression right = c.right;
        Op op = c.op;
        if (left.kind == Expression::Constant && c.modifier == ComparisonNode::Direct
            && (right.kind == Expression::KeyPath || right.kind == Expression::Self)
            && (op == Op::Equal || op == Op::NotEqual || (op >= Op::Less && op <= Op::GreaterOrEqual))) {
            std::swap(left, right);
            op = mirrored(op);
        }
        if (right.kind == Expression::Aggregate) {
            // {a, b} written in the format: a list when every element is a constant.
            QVariantList elements;
            for (const Expression &element : right.arguments) {
                if (element.kind != Expression::Constant)
                    return std::nullopt;
                elements.append(element.constant);
            }
            right = Expression::constantValue(elements);
        }
        if (right.kind != Expression::Constant)
            return std::nullopt;
        QStringList segments;
        if (left.kind == Expression::KeyPath)
            segments = left.name.split(QLatin1Char('.'));
        else if (left.kind != Expression::Self)
            return std::nullopt;
        if (c.modifier == ComparisonNode::Direct) {
            const auto operand = path(segments, 0, alias, entity);
            if (!operand)
                return std::nullopt;
            return compare(*operand, op, c.options, right.constant, twoValued);
        }

        // ANY / ALL / NONE: exactly one to-many step, reached through to-ones.
        const EntityDescription *owner = entity;
        int manyAt = -1;
        for (int i = 0; i < segments.size(); ++i) {
            const int index = owner->relationshipIndex(segments[i]);
            if (index < 0)
                return std::nullopt;
            if (owner->relationships()[index].toMany) {
                manyAt = i;
                break;
            }
            owner = owner->destinationOf(index);
        }
        if (manyAt < 0)
            return std::nullopt;
        std::optional<Operand> ownerKey = path(segments.mid(0, manyAt), 0, alias, entity);
        if (!ownerKey)
            return std::nullopt;
        const int index = owner->relationshipIndex(segments[manyAt]);
        const EntityDescription *destination = owner->destinationOf(index);
        const RelationshipDescription *inverse = owner->inverseOf(index);
        const QString element = newAlias();
        QString from;
        if (inverse && !inverse->toMany) {
            from = QStringLiteral("FROM %1 %2 WHERE %2.%3 = %4")
                       .arg(sqlnames::table(destination), element, sqlnames::relationshipColumn(inverse->name), ownerKey->sql);
        } else {
            const sqlnames::Join join = sqlnames::joinFor(owner, index);
            const QString link = newAlias();
            from = QStringLiteral("FROM %1 %2 JOIN %3 %4 ON %4.pk = %2.%5 WHERE %2.%6 = %7")
                       .arg(join.table, link, sqlnames::table(destination), element,
                            join.ownerSide ? QStringLiteral("dst") : QStringLiteral("src"),
                            join.ownerSide ? QStringLiteral("src") : QStringLiteral("dst"), ownerKey->sql);
        }
        const auto operand = path(segments, manyAt + 1, element, destination);
        if (!operand)
            return std::nullopt;
        const bool all = c.modifier == ComparisonNode::All;
        const auto condition = compare(*operand, op, c.options, right.constant, all);
        if (!condition)
            return std::nullopt;
        if (c.modifier == ComparisonNode::Any && !twoValued && inverse && !inverse->toMany) {
            // The owners of the matching elements, gathered once from the
            // elements' table (an index on the condition serves), instead of
            // a search of each row's elements. A nil owner key makes this
            // unknown rather than false, which reads the same except under
            // NOT: there (twoValued) the EXISTS form below is kept.
            const QString inverseKey = element + QLatin1Char('.') + sqlnames::relationshipColumn(inverse->name);
            return QStringLiteral("%1 IN (SELECT %2 FROM %3 %4 WHERE %2 IS NOT NULL AND (%5))")
                .arg(ownerKey->sql, inverseKey, sqlnames::table(destination), element, *condition);
        }
        switch (c.modifier) {
        case ComparisonNode::Any:
            return QStringLiteral("EXISTS (SELECT 1 %1 AND (%2))").arg(from, *condition);
        case ComparisonNode::None:
            return QStringLiteral("NOT EXISTS (SELECT 1 %1 AND (%2))").arg(from, *condition);
        case ComparisonNode::All:
            return QStringLiteral("NOT EXISTS (SELECT 1 %1 AND NOT (%2))").arg(from, *condition);
        case ComparisonNode::Direct:
            break;
        }
        return std::nullopt;
    }

    QString m_store;
    int m_aliases = 0;
};

} // namespace

SqlCondition translatePredicate(const Predicate &predicate, const EntityDescription *entity,
                                const QString &storeIdentifier)
{
    SqlCondition result;
    if (!predicate.isValid() || !entity)
        return result;
    const PredicateNode &root = *predicate.root();
    Translator translator(storeIdentifier);
    if (const auto whole = translator.node(root, false, QStringLiteral("t0"), entity)) {
        result.sql = *whole;
        result.bindings = translator.bindings;
        return result;
    }
    result.exact = false;
    if (root.kind != PredicateNode::And)
        return result;
    // Send the conjuncts SQL can take; the caller checks the rest in memory.
    QStringList parts;
    for (const auto &sub : root.subpredicates) {
        Translator part(storeIdentifier);
        if (const auto sql = part.node(*sub, false, QStringLiteral("t0"), entity)) {
            // Each part numbers its aliases from t1 again: harmless, since
            // an alias is only seen inside the subquery that declares it.
            parts << QLatin1Char('(') + *sql + QLatin1Char(')');
            result.bindings += part.bindings;
        }
    }
    result.sql = parts.join(QStringLiteral(" AND "));
    return result;
}

QString translateSortDescriptors(const QList<SortDescriptor> &descriptors, const EntityDescription *entity)
{
    QStringList terms;
    for (const SortDescriptor &descriptor : descriptors) {
        const AttributeDescription *attribute = entity->attribute(descriptor.key);
        if (!attribute || attribute->transient || descriptor.comparison != SortDescriptor::Default
            || attribute->type == AttributeType::Binary || attribute->type == AttributeType::Transformable)
            return QString();
        terms << QStringLiteral("t0.") + sqlnames::attributeColumn(descriptor.key)
                + (descriptor.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    return terms.isEmpty() ? QStringLiteral("") : terms.join(QStringLiteral(", "));
}

} // namespace platform
