#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

class WCMKCoreRecord;

// The decisions of the communication edition view, as plain functions.
namespace WCMKEditionRules {

// The sender of an incoming communication: the current one while that person
// stays concerned; otherwise, when there is none, the first person of the
// list in the order the people were added. Never chosen by name order.
QString chooseSender(const QString &currentSender, const QStringList &concernedInAdditionOrder);

// Seconds from start to end on one day; an end before the start is on the
// next day (23:30:00 to 00:15:10 lasts 45:10).
int durationSeconds(const QTime &start, const QTime &end);
// The end shown for a start and a length (wrapping past midnight).
QTime endTime(const QTime &start, int seconds);
// "hh:mm:ss" of a length in whole seconds (3725 gives "01:02:05").
QString durationText(int seconds);

// Whether a search for text may narrow the previous result of previous: a
// plain, case-blind prefix test ("*" and "?" are literal).
bool searchNarrows(const QString &previous, const QString &text);
// Whether a contact's flat text holds the searched text, ignoring case.
bool searchMatches(const QString &flatText, const QString &text);

// The categories as edited: the ticked set and the primary one. The "No
// Category" entry is known by its id.
struct CategoryState
{
    QSet<QString> ids;
    QString primary;
    bool operator==(const CategoryState &) const = default;
};
// Picking one category in the pop-up.
void pickCategory(CategoryState &state, const QString &id, const QString &noCategory);
// Ticking and clearing a check box of the category panel.
void tickCategory(CategoryState &state, const QString &id, const QString &noCategory);
void clearCategory(CategoryState &state, const QString &id, const QString &noCategory);
// After the category store changed: the user's edits are kept, categories
// that no longer exist leave; an emptied set falls back on "No Category".
CategoryState afterCategoriesChanged(const CategoryState &state, const QSet<QString> &existing,
                                     const QString &noCategory);

// The numbers offered while a number is typed: those that begin with the
// text and differ from it, each once, sorted as the user's language sorts
// texts, ignoring case. The list opens for two or more.
QStringList numberCandidates(const QString &typed, const QStringList &numbers);
inline constexpr int kMaxVisibleCandidates = 20;

// Records grouped by their class name, each group in the order met.
QHash<QString, QList<WCMKCoreRecord *>> groupByClassName(const QList<WCMKCoreRecord *> &records);

// The size shown beside an attached file: "%0.1f KB" up to 1000 KB, then
// "%0.1f MB"; nothing for an empty file.
QString fileSizeText(qint64 bytes);

} // namespace WCMKEditionRules
