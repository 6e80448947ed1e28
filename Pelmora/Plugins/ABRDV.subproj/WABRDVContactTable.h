#pragma once

// The decisions of the shared contacts table, kept apart from the widget:
// its 22 columns, what a cell shows, the sort a column click leads to, the
// sort itself, type select, and the status line.

#include "WABRDVCategoryController.h"

#include "WCKPerson.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace WABRDVContactTable {

struct Column
{
    QString identifier;
    QString title;
    int minWidth;
    int maxWidth;
};
// The columns, in their order.
const QList<Column> &columns();
// The columns shown at first run, and those a reset of the header menu shows.
QStringList defaultVisibleColumns();
QStringList resetColumns();
// Every column but the type column can be hidden.
bool columnCanHide(const QString &identifier);

// The value a cell holds (text, a date or the rating); none for the image columns.
QVariant cellValue(const WCKPerson &person, const QString &identifier, const WABRDVCategoryController *categories);
// The text a cell shows: the value, the phone number as the program's
// phone formats write it (nothing without them), other dates in the long
// date style, the modification date in its relative short form.
QString cellText(const WCKPerson &person, const QString &identifier, const WABRDVCategoryController *categories);

// The category colours of a row: its text in the primary category's colour
// when the program colours text (black otherwise, and for "No Category"),
// a light colour darkened so it stays readable; its background in that
// colour lightened by `brightness` when the program colours rows, none for
// a contact without a category the peer lists.
QColor textColor(const WCKPerson &person, const WABRDVCategoryController *categories, bool colorText);
// Whether a column writes its text in that colour: not the type column, the
// category column (its picture shows the category) nor the modification
// date, which stay black.
bool columnTakesCategoryTextColor(const QString &identifier);
QColor rowBackground(const WCKPerson &person, const WABRDVCategoryController *categories, bool colorBackground, double brightness);


// The sort: a column and an order (-1 ascending, 1 descending).
struct Sort
{
    QString property = QStringLiteral("displayName");
    int order = -1;
    bool operator==(const Sort &) const = default;
};
// The sort after a click on the column: the same column reverses the
// order, another one sorts by it in the same order, "hasNote" changes nothing.
Sort clickColumn(const Sort &sort, const QString &identifier);
// Sorts the contacts; ties by unique id.
void sortContacts(QList<WCKPersonPtr> &people, const Sort &sort, const WABRDVCategoryController *categories);

// Type select works in the sort column, except on the image, category and rating ones.
bool typeSelectAllowed(const QString &sortProperty);
// The row type select goes to from the selected row, given the sort
// column's texts in row order; -1 for none.
int nextTypeSelectMatch(const QStringList &texts, int selectedRow, const QString &typed, int sortingOrder);

// The search words of a typed text (WABKContactSearchQuery's query and
// words). *stored gets the text as the entry remembers it: without its
// quotes when it begins with one.
QStringList searchWords(const QString &text, QString *stored = nullptr);
// Searches the entry's contacts (in order) for the text. A text that extends
// the previous search looks only through the displayed result, unless it
// adds a word while any word may match. Words match as literal text in a
// contact's flat text, case and accents ignored unless caseSensitive; all
// of them (allWords) or one. An empty text gives the entry's contacts.
// The texts a search looks through, made once per contact and kept until
// the caller's contacts change (clear()).
class SearchTexts
{
public:
    const QString &textOf(const WCKPerson &person, bool caseSensitive);
    void clear();

private:
    QHash<const WCKPerson *, QString> m_plain;
    QHash<const WCKPerson *, QString> m_folded;
};
QList<WCKPersonPtr> search(const QList<WCKPersonPtr> &entryContacts, const QList<WCKPersonPtr> &displayed, const QString &text,
    const QString &previous, bool allWords, bool caseSensitive, QString *stored = nullptr, SearchTexts *texts = nullptr);

// The rows selected after a search shows `displayed`: its only row when it
// found one contact, else the rows of the contacts selected before that are
// still shown (none: no row).
QList<int> rowsSelectedAfterSearch(const QList<WCKPersonPtr> &displayed, const QList<WCKPersonPtr> &selectedBefore);

// "3 contact(s) found".
QString statusLine(qsizetype found);

} // namespace WABRDVContactTable
