#include "WTKTextFieldTransformers.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QRegularExpression>

#include <optional>

QVariant WTKTextFieldTransformer::transformedValue(const QVariant &value) const
{
    if (platform::isKeyValueCollection(value)) {
        const QVariantList list = value.toList();
        if (!list.isEmpty())
            return list.first();
    }
    return QString();
}

QVariant WTKTextFieldTransformer::reverseTransformedValue(const QVariant &value) const
{
    return QVariantList{value.isValid() ? value : QVariant(QString())};
}

namespace {

// The integer a value gives as a number would: numbers as they are, a string
// by its leading whole number (0 when it has none); other values give none.
std::optional<qint64> integerValueOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
        const QRegularExpressionMatch match = leading.match(value.toString());
        return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
    }
    bool isNumber = false;
    const qint64 level = value.toLongLong(&isNumber);
    if (isNumber && value.canConvert<double>() && value.typeId() != QMetaType::QByteArray)
        return level;
    return std::nullopt;
}

} // namespace

QString wtkPriorityLabel(qint64 level)
{
    static const char *const keys[] = {"Lowest Priority", "Low Priority", "Normal Priority", "High Priority",
                                       "Highest Priority"};
    const QString key = level >= 1 && level <= 5 ? QString::fromLatin1(keys[level - 1]) : QStringLiteral("None");
    return platform::localizedString(key, QStringLiteral("WTKStrings"));
}

void WTKNumberTextFieldTransformer::setTextField(QLabel *field)
{
    m_textField = field;
}

QLabel *WTKNumberTextFieldTransformer::textField() const
{
    return m_textField;
}

void WTKNumberTextFieldTransformer::showLabel(qint64 level) const
{
    if (m_textField)
        m_textField->setText(wtkPriorityLabel(level));
}

QVariant WTKNumberTextFieldTransformer::transformedValue(const QVariant &value) const
{
    const QVariantList list = platform::isKeyValueCollection(value) ? value.toList() : QVariantList();
    if (!list.isEmpty()) {
        if (const std::optional<qint64> level = integerValueOf(list.last()))
            showLabel(*level);
        return list.first();
    }
    return 0;
}

QVariant WTKNumberTextFieldTransformer::reverseTransformedValue(const QVariant &value) const
{
    if (!value.isValid()) {
        showLabel(0);
        return QVariantList{0};
    }
    // Read as the forward way reads it: a string by its leading number.
    showLabel(integerValueOf(value).value_or(0));
    return QVariantList{value};
}

void wtkRegisterTextFieldTransformers()
{
    platform::ValueTransformer::setValueTransformerForName(std::make_shared<WTKTextFieldTransformer>(),
                                                           QStringLiteral("WTKTextFieldTransformer"));
    platform::ValueTransformer::setValueTransformerFactoryForName(
        [] { return std::shared_ptr<platform::ValueTransformer>(std::make_shared<WTKNumberTextFieldTransformer>()); },
        QStringLiteral("WTKNumberTextFieldTransformer"));
}

// The toolkit's transformers are there before any binding asks for them.
Q_CONSTRUCTOR_FUNCTION(wtkRegisterTextFieldTransformers)
