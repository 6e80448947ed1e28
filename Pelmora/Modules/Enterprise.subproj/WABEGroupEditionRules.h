#pragma once

#include "WCKPerson.h"

class WCKOrganizationGroup;

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

// The decisions of the enterprise group editor and of its windows, as plain
// functions: template list titles, the member search, the choice of record
// categories and the placement of new card windows.
namespace WABEGroupEditionRules {

// The title of a row added to a template list: base when no row has it,
// else base + " #" + the smallest number from 1 that no row has yet.
QString newTemplateTitle(const QStringList &existing, const QString &base);
// A template list's titles as its pop-up shows them after "None":
// sorted by the localized, case-insensitive comparison.
QStringList sortedTemplateTitles(const QStringList &titles);

// The member search: whether the new text only narrows the previous one
// (it begins with it, case ignored), so that the current result can be
// filtered further instead of starting again from all contacts.
bool searchNarrows(const QString &previous, const QString &text);
// The contacts whose flat text form contains the text, case ignored, in order.
QList<WCKPersonPtr> filterContacts(const QList<WCKPersonPtr> &contacts, const QString &text);
// The contacts sorted by full name.
QList<WCKPersonPtr> sortedByFullName(QList<WCKPersonPtr> contacts);

// The record categories chosen for a group and its primary one; noCategory
// is the id of "No Category", which is chosen alone or not at all.
struct CategoryChoice
{
    QSet<QString> chosen;
    QString primary;
};
// Choosing an item of the pop-up.
CategoryChoice chooseCategory(CategoryChoice choice, const QString &id, const QString &noCategory);
// Ticking and unticking a category's box in the category sheet.
CategoryChoice tickCategory(CategoryChoice choice, const QString &id, bool on, const QString &noCategory);
// The set-primary button.
CategoryChoice setPrimaryCategory(CategoryChoice choice, const QString &id, const QString &noCategory);
// Writes the choice into the group's categories: "No Category" is stored
// as no category at all.
void storeCategoryChoice(WCKOrganizationGroup &group, const CategoryChoice &choice, const QString &noCategory);

// Where new card windows go: 20 points right of and below the previous
// one, from 100 points off the screen's top-left corner; a window that no
// longer fits starts the cascade again at 100, 30 points further right for
// every restart.
struct Cascade
{
    double deltaX = 100;
    double deltaY = 100;
    int restarts = 0;
    // The top-left corner of a new window of the size on the screen.
    QPoint place(const QSize &window, const QRect &screen);
};

} // namespace WABEGroupEditionRules
