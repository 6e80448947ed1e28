#pragma once

// The layouts of the address sheet's six fields, one per group of address
// formats. Frames are in points, origin at the bottom left of the fields'
// area, y upwards (x, bottom y, width, height).

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class WABKAddressEditField { Street, ZIP, State, City, Region, Country };
inline constexpr int WABKAddressEditFieldCount = 6;

struct WABKAddressEditLayout
{
    QString identifier;
    std::array<std::optional<QRect>, WABKAddressEditFieldCount> frames;
    QList<WABKAddressEditField> keyLoop; // top line to bottom line, left to right
    WABKAddressEditField loopBack = WABKAddressEditField::Street; // where Tab goes from the last of the loop
};

// The layout of a format text (compared whole); nothing for a format no
// layout lists, which leaves the fields where they are.
std::optional<WABKAddressEditLayout> wabkAddressEditLayout(const QString &format);
// Every format text a layout lists.
QStringList wabkAddressEditFormats();

// Which fields a format shows: those whose word it contains.
std::array<bool, WABKAddressEditFieldCount> wabkAddressFieldsShown(const QString &format);
QString wabkAddressFieldWord(WABKAddressEditField field);
// The address key a field edits ("Region" for the region).
QString wabkAddressFieldKey(WABKAddressEditField field);

// Autofill: the values that begin with text (case-sensitive) and differ from
// it, each once, sorted without regard to case.
QStringList wabkAutofillCandidates(const QStringList &values, const QString &text);
