#pragma once

// Helpers of the tasks and events module tests: letting queued work run,
// and counting pixels of a colour in a drawn view.

#include "WTKSmartListMaker.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QVariantMap>

namespace calendarmoduletest {

// A few passes of the event loop, for the deferred work of the panes.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

// Pixels of a colour close to `color` in the image.
inline int pixelsNear(const QImage &image, const QColor &color, int tolerance = 40)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green())
                    + qAbs(pixel.blue() - color.blue()) < tolerance)
                ++count;
        }
    return count;
}

// A stored rule row of a smart filter: the criterion's key, the
// comparison's code, and the value and units when given.
inline QVariantMap storedRule(const QString &key, int code, const QVariant &value = {}, const QVariant &units = {})
{
    QVariantMap row{{QStringLiteral("key"), key}, {QStringLiteral("comparison_key"), code}};
    if (value.isValid())
        row.insert(QStringLiteral("value"), value);
    if (units.isValid())
        row.insert(QStringLiteral("units"), units);
    return row;
}

// A choice of a list criterion (a category, a contact) by its unique id.
inline QVariantMap ruleChoice(const QString &uid)
{
    return {{QStringLiteral("title"), QStringLiteral("t")}, {QStringLiteral("uid"), uid}};
}

// A rule row of the smart-filter editor: the criterion's key, the
// comparison's code, the value (none for comparisons without one) and the
// unit of a date span.
inline QVariantMap smartRule(const char *key, int code, const QVariant &value = {}, const QVariant &unit = 0)
{
    QVariantMap map{{QStringLiteral("dataKey"), QString::fromLatin1(key)},
                    {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), code}}},
                    {QStringLiteral("unit"), unit}};
    if (value.isValid())
        map.insert(QStringLiteral("value"), value);
    return map;
}

// The smart-filter editor's OK with these rules and this title, on the
// module's smart-list data source.
template<class Source>
void confirmSmartFilter(Source *source, const QVariantList &rules, int anyOrAll, const QString &title)
{
    source->smartListMaker()->setSmartTitle(title);
    source->setRules({{QStringLiteral("Rules"), rules}, {QStringLiteral("AnyOrAnd"), anyOrAll}});
    source->rulesSet();
}

} // namespace calendarmoduletest
