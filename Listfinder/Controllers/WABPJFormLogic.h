#pragma once

// The decisions of the search form, apart from its widgets: the field
// labels of each kind of search, which field refuses a search, and the
// countries offered.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace WABPJFormLogic {

enum class Field { None, First, Second, Zip, City };

struct Texts
{
    QString first, second, zip, city;
};

// "First Name:"/"Last Name:" (white, 0) or "Business:"/"Activity:" (yellow, 1).
QString firstLabel(qint64 kind);
QString secondLabel(qint64 kind);
// Which mark "(Required)" shows beside the first and second fields.
bool firstRequired(qint64 kind);
bool secondRequired(qint64 kind);

// The fields whose labels turn red, in the order they are checked: City
// when it is empty in a country without states, then Last Name (white) or
// Business (yellow) when empty. Empty: the search may start. The field to
// focus is the last one listed.
QList<Field> refusedFields(qint64 kind, const Texts &texts, bool countryHasStates);

struct Country
{
    QString name;
    QString code;
    QVariantMap states; // state name -> state code; empty without states
};

// The countries of the resource "countriesInfoDict", by name (case-insensitive,
// in the user's locale); when covered is given, only the codes it lists.
// Without any country the list holds the "United States" fallback ("us").
QList<Country> countries(const QVariantMap &countriesInfo, const std::optional<QStringList> &covered);
QVariantMap countriesInfoDict();
// State names sorted case-insensitively.
QStringList sortedStateNames(const QVariantMap &states);
// The index of the country with the code, else 0.
int indexOfCode(const QList<Country> &countries, const QString &code);

} // namespace WABPJFormLogic
