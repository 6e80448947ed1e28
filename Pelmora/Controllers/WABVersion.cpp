#include "WABVersion.h"

#include "platform/foundation/Log.h"

#include <QStringList>

namespace WABVersion {

namespace {

// The integer a text starts with, after blanks and an optional sign, as a
// version's pieces are read: "1rc" gives 1, a text without digits 0.
int leadingInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    return trimmed.left(end).toInt();
}

} // namespace

Parsed parse(const QString &version)
{
    Parsed parsed;
    QString numbers = version;
    const QStringList betaParts = version.split(QStringLiteral(" beta "));
    if (betaParts.size() == 2) {
        numbers = betaParts.first();
        parsed.beta = true;
        parsed.betaNumber = leadingInteger(betaParts.last());
    }
    // The patch counts only in a version of exactly three pieces.
    const QStringList pieces = numbers.trimmed().split(QLatin1Char('.'));
    parsed.major = leadingInteger(pieces.value(0));
    parsed.minor = leadingInteger(pieces.value(1));
    if (pieces.size() == 3)
        parsed.patch = leadingInteger(pieces.at(2));
    return parsed;
}

int compare(const QString &current, const QString &offered)
{
    const Parsed a = parse(current);
    const Parsed b = parse(offered);
    platform::log(QStringLiteral("compareVersion: %1 (%2.%3.%4 beta %5) to %6 (%7.%8.%9 beta %10)")
                      .arg(current).arg(a.major).arg(a.minor).arg(a.patch).arg(a.betaNumber)
                      .arg(offered).arg(b.major).arg(b.minor).arg(b.patch).arg(b.betaNumber));
    const auto threeWay = [](int x, int y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (int c = threeWay(a.major, b.major))
        return c;
    if (int c = threeWay(a.minor, b.minor))
        return c;
    if (int c = threeWay(a.patch, b.patch))
        return c;
    if (a.beta != b.beta)
        return a.beta ? -1 : 1; // the release is the newer one
    if (a.beta)
        return threeWay(a.betaNumber, b.betaNumber);
    return 0;
}

QString versionNumber(const QString &bundleVersion)
{
    return QString(bundleVersion).remove(QLatin1Char('.'));
}

QString wexaIdentifier(const QString &bundleVersion)
{
    return QStringLiteral("NV-APPL-0-") + versionNumber(bundleVersion);
}

QVariantMap wexaIdentifierDictionary(const QString &identifier)
{
    const QStringList fields = identifier.split(QLatin1Char('-'));
    if (fields.size() != 4) {
        platform::log(QStringLiteral("Invalid WexaIdentifier! (%1)").arg(identifier));
        return {};
    }
    const QVariantMap innermost{{fields.at(2), fields.at(3)}};
    const QVariantMap middle{{fields.at(1), innermost}};
    return QVariantMap{{fields.at(0), middle}, {QStringLiteral("WexaIdentifier"), identifier}};
}

} // namespace WABVersion
