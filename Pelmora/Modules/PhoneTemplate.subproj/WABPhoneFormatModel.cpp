#include "WABPhoneFormatModel.h"

#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>

namespace {

struct Digits
{
    QString digits;
    bool plus = false;
};

Digits digitsOf(const QString &number)
{
    Digits out;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.digits += c;
        else if (c == QLatin1Char('+'))
            out.plus = true;
    }
    return out;
}

bool isSlot(QChar c) { return c == QLatin1Char('#') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

QVariantMap loadOfferedFormats()
{
    QFile file(QStringLiteral(":/PhoneTemplate/phoneFormats.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::PropertyList::read(file.readAll()).toMap();
}

} // namespace

WABPhoneFormatModel::WABPhoneFormatModel(const QVariantMap &formatsByLength, QObject *parent)
    : QObject(parent)
    , m_byLength(formatsByLength)
{
    formattersChanged();
}

WABPhoneFormatModel *WABPhoneFormatModel::sharedInstance()
{
    static WABPhoneFormatModel *instance = new WABPhoneFormatModel(loadOfferedFormats());
    return instance;
}

void WABPhoneFormatModel::formattersChanged()
{
    m_formats.clear();
    const QVariantList records =
        platform::UserDefaults::standardUserDefaults().objectForKey(defaultsKey).toList();
    for (const QVariant &record : records)
        m_formats << record.toMap().value(formatKey).toString();
}

std::optional<QString> WABPhoneFormatModel::apply(const QString &format, const QString &number)
{
    const Digits in = digitsOf(number);
    int slotCount = 0;
    bool fixed = false;
    for (const QChar c : format) {
        if (isSlot(c)) {
            ++slotCount;
            fixed = fixed || c != QLatin1Char('#');
        }
    }
    if (slotCount != in.digits.size() || format.contains(QLatin1Char('+')) != in.plus)
        return std::nullopt;
    QString out;
    int next = 0;
    for (const QChar c : format) {
        if (!isSlot(c)) {
            out += c;
            continue;
        }
        const QChar digit = in.digits.at(next++);
        if (fixed && c != QLatin1Char('#') && c != digit)
            return std::nullopt;
        out += digit;
    }
    return out;
}

QString WABPhoneFormatModel::autoFormatPhoneNumber(const QString &number) const
{
    for (const QString &format : m_formats)
        if (std::optional<QString> laidOut = apply(format, number))
            return *laidOut;
    return number;
}

QStringList WABPhoneFormatModel::findFormatsMatchingNumber(const QString &number) const
{
    const Digits in = digitsOf(number);
    if (in.digits.size() >= 14)
        return {};
    const QVariantList byLength = m_byLength.value(in.plus ? QStringLiteral("plus") : QStringLiteral("noPlus")).toList();
    if (in.digits.size() >= byLength.size())
        return {};
    QStringList found;
    for (const QVariant &entry : byLength.at(in.digits.size()).toList()) {
        const QString text = entry.toString();
        const QString format = text.left(qMax(0, int(text.size()) - 4));
        QString sample;
        int next = 0;
        bool fits = true;
        for (const QChar c : format) {
            if (isSlot(c)) {
                // The list holds formats of this length: a slot always has its digit.
                const QChar digit = next < in.digits.size() ? in.digits.at(next) : QLatin1Char('0');
                ++next;
                if (c != QLatin1Char('#') && c != digit)
                    fits = false;
                sample += c == QLatin1Char('#') ? digit : c;
            } else {
                sample += c;
            }
        }
        if (fits)
            found << QStringLiteral("%1 %2%3").arg(format.size(), 2, 10, QLatin1Char('0')).arg(text, sample);
    }
    return found;
}

QString WABPhoneFormatModel::sampleForFormat(const QString &format)
{
    QString sample;
    int counter = 0;
    for (const QChar c : format) {
        if (c == QLatin1Char('#')) {
            sample += QChar(QLatin1Char('0').unicode() + counter);
            counter = (counter + 1) % 10;
        } else {
            sample += c;
        }
    }
    return sample;
}

QVariantMap WABPhoneFormatModel::recordFromSearchResult(const QString &line)
{
    const int length = line.left(3).trimmed().toInt();
    return {{formatKey, line.mid(3, length)}, {sampleKey, line.mid(length + 7)}};
}

namespace {

void registerPhoneFormatModel()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneFormatModel"),
                                           [] { return WABPhoneFormatModel::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABPhoneFormatModel, registerPhoneFormatModel)
