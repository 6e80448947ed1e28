#include "WABPJFormLogic.h"

#include "WABPJStrings.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/PropertyList.h"

#include <QCollator>
#include <QFile>

#include <optional>

#include <algorithm>

namespace WABPJFormLogic {

namespace {

void sortCaseInsensitively(QStringList &names)
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

} // namespace

QString firstLabel(qint64 kind) { return kind == 0 ? yp("First Name:") : yp("Business:"); }
QString secondLabel(qint64 kind) { return kind == 0 ? yp("Last Name:") : yp("Activity:"); }
bool firstRequired(qint64 kind) { return kind != 0; }
bool secondRequired(qint64 kind) { return kind == 0; }

QList<Field> refusedFields(qint64 kind, const Texts &texts, bool countryHasStates)
{
    QList<Field> refused;
    if (texts.city.isEmpty() && !countryHasStates)
        refused.append(Field::City);
    if (kind == 0 && texts.second.isEmpty())
        refused.append(Field::Second);
    else if (kind != 0 && texts.first.isEmpty())
        refused.append(Field::First);
    return refused;
}

QList<Country> countries(const QVariantMap &countriesInfo, const std::optional<QStringList> &covered)
{
    QStringList names = countriesInfo.keys();
    sortCaseInsensitively(names);
    QList<Country> out;
    for (const QString &name : names) {
        const QVariantMap info = countriesInfo.value(name).toMap();
        const QString code = info.value(QStringLiteral("code")).toString();
        if (covered && !covered->contains(code))
            continue;
        out.append({name, code, info.value(QStringLiteral("statesList")).toMap()});
    }
    if (out.isEmpty())
        out.append({yp("United States"), QStringLiteral("us"), {}});
    return out;
}

QVariantMap countriesInfoDict()
{
    static const QVariantMap dict = [] {
        QFile file(QStringLiteral(":/Listfinder/countriesInfoDict.plist"));
        if (!file.open(QIODevice::ReadOnly))
            return QVariantMap();
        return platform::PropertyList::read(file.readAll()).toMap();
    }();
    return dict;
}

QStringList sortedStateNames(const QVariantMap &states)
{
    QStringList names = states.keys();
    sortCaseInsensitively(names);
    return names;
}

int indexOfCode(const QList<Country> &countries, const QString &code)
{
    for (int i = 0; i < countries.size(); ++i) {
        if (countries.at(i).code == code)
            return i;
    }
    return 0;
}

} // namespace WABPJFormLogic
