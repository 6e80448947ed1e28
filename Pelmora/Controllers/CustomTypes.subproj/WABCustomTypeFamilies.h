#pragma once

#include <QList>
#include <QString>

// The built-in types the Types pane offers, by family (the family pop-up) and
// icon (the icon pop-up), and the decisions of the pane's sheet.
namespace WABCustomTypeFamilies {

struct Icon
{
    QString imageName; // "TypeAllDay"
    QString name;      // "All-day Icon"
    QString token;     // the built-in type token
};

constexpr int familyCount = 8;
QString familyTitle(int family);
// The icons of a family in pop-up order; a family outside 1..7 is family 0.
QList<Icon> icons(int family);
// The token of an icon of a family; the family's first icon's token for an
// index outside the family.
QString token(int family, int icon);
// The family a token belongs to, by its beginning.
int familyOfToken(const QString &token);
// The icon index of a token inside its family, or -1.
int iconOfToken(const QString &token);
// The icon's name as the sheet shows it: “name”.
QString quotedName(const QString &name);
// OK is enabled for a name that is not empty and is no existing label.
bool isAcceptableName(const QString &name, const QStringList &existingLabels);

} // namespace WABCustomTypeFamilies
