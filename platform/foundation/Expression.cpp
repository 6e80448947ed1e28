#include "platform/foundation/Expression.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/PredicateInternal.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace platform {

Expression Expression::constantValue(const QVariant &value)
{
    Expression e;
    e.kind = Constant;
    e.constant = value;
    return e;
}

Expression Expression::keyPath(const QString &path)
{
    Expression e;
    e.kind = KeyPath;
    e.name = path;
    return e;
}

Expression Expression::variable(const QString &name)
{
    Expression e;
    e.kind = Variable;
    e.name = name;
    return e;
}

Expression Expression::function(const QString &name, const QList<Expression> &arguments)
{
    Expression e;
    e.kind = Function;
    e.name = name;
    e.arguments = arguments;
    return e;
}

Expression Expression::aggregate(const QList<Expression> &elements)
{
    Expression e;
    e.kind = Aggregate;
    e.arguments = elements;
    return e;
}

Expression Expression::subquery(const Expression &collection, const QString &variable,
                                std::shared_ptr<const PredicateNode> predicate)
{
    Expression e;
    e.kind = Subquery;
    e.arguments = {collection};
    e.name = variable;
    e.predicate = std::move(predicate);
    return e;
}

Expression Expression::self()
{
    Expression e;
    e.kind = Self;
    return e;
}

namespace {

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0: out += QLatin1String("\\0"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString numberText(double value)
{
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QLatin1String(".0");
    return text;
}

QString constantFormat(const QVariant &value)
{
    if (isNil(value))
        return QStringLiteral("nil");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar:
        return value.toString();
    case QMetaType::QString:
    case QMetaType::QChar:
        return quoted(value.toString());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime moment = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                    : value.toDateTime();
        return QStringLiteral("CAST(%1, \"NSDate\")")
            .arg(QString::number(detail::referenceSecondsFromDate(moment), 'f', 3));
    }
    default:
        break;
    }
    if (isKeyValueCollection(value)) {
        QStringList parts;
        for (const QVariant &element : value.toList())
            parts << constantFormat(element);
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    // Objects and maps have no literal form: written so that reading the text
    // back fails instead of quietly meaning something else.
    return QStringLiteral("<%1>").arg(QLatin1String(value.typeName()));
}

QString keyPathFormat(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('.'));
    for (QString &part : parts)
        if (detail::isReservedWord(part))
            part.prepend(QLatin1Char('#'));
    return parts.join(QLatin1Char('.'));
}

} // namespace

QString Expression::expressionFormat() const
{
    switch (kind) {
    case Constant:
        return constantFormat(constant);
    case KeyPath:
        return keyPathFormat(name);
    case Variable:
        return QLatin1Char('$') + name;
    case Self:
        return QStringLiteral("SELF");
    case Aggregate: {
        QStringList parts;
        for (const Expression &e : arguments)
            parts << e.expressionFormat();
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    case Subquery:
        return QStringLiteral("SUBQUERY(%1, $%2, %3)")
            .arg(arguments.value(0).expressionFormat(), name,
                 predicate ? detail::nodeFormat(*predicate) : QStringLiteral("TRUEPREDICATE"));
    case Function:
        if (name == QLatin1String("valueForKeyPath") && arguments.size() == 2)
            return arguments.at(0).expressionFormat() + QLatin1Char('.')
                   + keyPathFormat(arguments.at(1).constant.toString());
        if (name == QLatin1String("CAST") && arguments.size() == 2)
            return QStringLiteral("CAST(%1, %2)")
                .arg(arguments.at(0).expressionFormat(), arguments.at(1).expressionFormat());
        {
            QStringList parts;
            for (const Expression &e : arguments)
                parts << e.expressionFormat();
            return name + QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
        }
    }
    return {};
}

namespace detail {

namespace {
QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}
} // namespace

QDateTime dateFromReferenceSeconds(double seconds)
{
    // Also keeps the conversion to whole milliseconds inside qint64.
    if (!(qAbs(seconds) < 3.0e12))
        return QDateTime();
    return referenceDate().addMSecs(qRound64(seconds * 1000.0));
}

double referenceSecondsFromDate(const QDateTime &date)
{
    return (date.toMSecsSinceEpoch() - referenceDate().toMSecsSinceEpoch()) / 1000.0;
}

} // namespace detail

} // namespace platform
