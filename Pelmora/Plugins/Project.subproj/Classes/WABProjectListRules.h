#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The decisions of the project list as plain functions: the status check
// box and the complete command, the overdue and before-due cells, the status
// line, the status filter and the search.
namespace WABProjectListRules {

// Check-box states of the status column.
enum CheckState { Off = 0, On = 1, Mixed = -1 };

// Status number -> check state: completed is on; in progress is mixed in
// mode 1; anything else (nil included) is off.
int statusFlag(const QVariant &status, qint64 statusMode);
// Check state -> status: on completes, mixed is in progress in mode 1, off is
// not started yet.
int statusForFlag(int flag, qint64 statusMode);
// The state a click gives the check box: on and off alternate; in mode 1 the
// box goes from off to mixed, mixed to on, on to off.
int nextFlag(int flag, qint64 statusMode);

// The status the complete command gives a project of status current.
int nextStatus(int current, qint64 statusMode);

// The image name of the "overdue" cell; empty for none. box is the list's box.
QString overdueImageName(int status, const QDateTime &dtend, int box, const QDateTime &now);
// The text of the "before due" cell; beforedue is whole days to the due date.
QString beforeDueText(int status, int beforedue, bool hasDueDate, int box);

// The line under the list.
QString statusLine(int selected, int listed, bool searching);

// The status filter of a segment (0 all, 1 uncompleted, 2 in progress, 3
// completed); invalid for "all".
platform::Predicate statusFilterPredicate(int segment);

// The search text with its ends trimmed and every run of spaces made one.
QString cleanSearchText(const QString &text);
// The words searched: the whole text as one phrase between double quotes, the
// words of the text otherwise (double quotes dropped after an opening one).
QStringList searchWords(const QString &cleanText);
// Projects whose summary, objective, location, url or note match the words
// (all of them in one field when allWords, any of them otherwise). Every word
// is a constant of the predicate, whatever characters it holds. Invalid for
// an empty text.
platform::Predicate searchPredicate(const QString &text, bool allWords, bool caseSensitive);

// The columns shown, in display order, from the saved identifiers: those the
// list no longer has are dropped, and the title column is always shown
// (where it was saved, else first). Nothing saved shows every column.
QStringList restoredColumns(const QStringList &all, const QStringList &saved);

// Every column but the title may be hidden from the column menu.
bool columnMayHide(const QString &identifier);
// The columns "Reset To Default" shows: all but the note column and the
// custom-field columns.
QStringList defaultShownColumns(const QStringList &all);

// The sort after a click on a column's header sorting by key: a click on
// the first key turns its order round; another key goes first, ascending,
// and its former place is dropped. An empty key leaves the sort alone.
QList<platform::SortDescriptor> sortAfterClick(const QList<platform::SortDescriptor> &current, const QString &key);
// The sort by a column's key (text ignoring case).
platform::SortDescriptor sortDescriptorForKey(const QString &key, bool ascending);
// The category key ("primaryCategoryId") sorts in the category store's order
// of project categories, then by unique id. The array controller orders by
// key values only: it is given the part of the sort before the category key,
// and the projects come to it already in the whole order, which its stable
// sort keeps among equal keys.
bool sortsByCategory(const QList<platform::SortDescriptor> &descriptors);
QList<platform::SortDescriptor> keyValueSortPart(const QList<platform::SortDescriptor> &descriptors);
QVariantList sortedProjects(const QVariantList &projects, const QList<platform::SortDescriptor> &descriptors);
// The list's sort when none is kept: by title ignoring case, then by unique id.
QList<platform::SortDescriptor> defaultSortDescriptors();
// The sort as kept in the user's defaults and read back. The keys worked out
// in memory ("beforedue", "showAttendees.@count") are not kept; read back,
// only the keys of known columns are taken (a custom-field column's key
// whatever its label); an unreadable or empty value gives the default sort.
QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors);
QList<platform::SortDescriptor> restoredSortDescriptors(const QVariant &stored, const QStringList &knownKeys);

// The list's height after its divider was dragged to `proposed` in a split
// view `height` high: at least 100; within 150 points of the bottom the steps
// view collapses (the whole height goes to the list); within 270 points the
// steps view stays 270 high.
int middleSplitPosition(int proposed, int height);
// The steps view below the list at launch, from its kept height (nothing
// kept: 270 high) and the main window's height: a kept height under 260 was
// a hidden steps view; one that leaves the window less than 150 points is
// reset to 270.
struct StepsViewStart
{
    bool shown = true;
    int height = 270;
    bool reset = false;
};
StepsViewStart stepsViewAtStart(const QVariant &kept, int windowHeight);

// What a double click on a row does: nothing on the status column (the
// click was on its check box), else by "ProjectDoubleActionIndex".
enum class DoubleAction { None, Edit, Open, QuickEdit };
DoubleAction doubleAction(const QString &columnIdentifier, qint64 actionIndex);

// A status segment's width from its localized width string ("All_PROJECTS_WIDTH"
// and its fellows): the number it holds; fallback when the table lacks the
// key (the key comes back) or the text is not a positive number.
qreal segmentWidth(const QString &key, const QString &localized, qreal fallback);

// The list's alternate row colour: when "ProjectAlternateRowButtonState" is
// 1 the colour of the four numbers (red, green, blue, alpha, 0...1) of
// "ProjectAlternateRowColor", else none (rows do not alternate). A colour
// that cannot be read gives the shared alternate-row blue.
QColor alternateRowColor(const QVariant &state, const QVariant &storedColor);

// The primary category chosen in the category cell: the id of the project
// category named by the text (its id itself is taken too), "0" for "No
// Category", nothing for a text that names none. names are the project
// categories as (id, name), in the store's order.
std::optional<QString> categoryIdForChoice(const QString &text, const QList<QPair<QString, QString>> &categories,
                                           const QString &noneName);

// How a menu item that reaches the list stands. box is the list's box (0
// active, 1 archive, -1 trash); quickEdited tells that the details pane is
// quick-editing a project of the selection; priority and categoryIds are the
// single selected project's.
struct MenuState
{
    int selected = 0;
    int box = 0;
    bool quickEdited = false;
    int priority = 0;
    QSet<QString> categoryIds;
};
struct MenuItemAnswer
{
    bool enabled = true;
    std::optional<bool> checked; // left alone when unset
    QString titleKey;            // the archive command's title, when set
};
// The answer for an item running selector; tag is a priority item's tag and
// categoryId a category item's category.
MenuItemAnswer menuItemAnswer(const QByteArray &selector, const MenuState &state, int tag = 0,
                              const QString &categoryId = {});

} // namespace WABProjectListRules
