// The predicate parser: any text either parses or is refused with a reason;
// a parsed predicate's format parses again into a predicate with the same
// format that answers the same for a sample object.

#include "FuzzSupport.h"

#include "platform/foundation/Predicate.h"

#include <QDateTime>

using namespace platform;

namespace {

const QVariantMap &sampleObject()
{
    static const QVariantMap object {
        { QStringLiteral("name"), QStringLiteral("Ann Émile") },
        { QStringLiteral("age"), 41 },
        { QStringLiteral("score"), 2.5 },
        { QStringLiteral("tags"), QVariantList { QStringLiteral("a"), QStringLiteral("b") } },
        { QStringLiteral("when"), QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC) },
        { QStringLiteral("children"),
            QVariantList { QVariantMap {
                { QStringLiteral("name"), QStringLiteral("x") }, { QStringLiteral("age"), 3 } } } },
    };
    return object;
}

// Values for %@, %K, %d and %f, in this order, so seeds can use them.
const QVariantList &arguments()
{
    static const QVariantList values { QStringLiteral("Ann"), QStringLiteral("name"), 7, 1.5,
        QVariantList { 1, QStringLiteral("b") } };
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0; // the parser's speed on huge texts belongs to a benchmark
    const QString format = QString::fromUtf8(fuzz::bytes(data, size));
    QString error;
    const Predicate predicate = Predicate::predicateWithFormat(format, arguments(), &error);
    if (!predicate.isValid()) {
        fuzz::check(!error.isEmpty(), "a refused predicate gives no reason", [&] { return QString(format); });
        return 0;
    }
    const QString written = predicate.predicateFormat();
    QString againError;
    const Predicate again = Predicate::predicateWithFormat(written, {}, &againError);
    fuzz::check(again.isValid(), "a predicate's format does not parse", [&] {
        return QString(format + QLatin1String("\n--\n") + written + QLatin1String("\n--\n") + againError);
    });
    fuzz::check(again.predicateFormat() == written, "a predicate's format changes when parsed again", [&] {
        return QString(
            format + QLatin1String("\n--\n") + written + QLatin1String("\n--\n") + again.predicateFormat());
    });
    fuzz::check(predicate.evaluateWithObject(sampleObject()) == again.evaluateWithObject(sampleObject()),
        "a predicate parsed from its format answers differently",
        [&] { return QString(format + QLatin1String("\n--\n") + written); });
    return 0;
}
