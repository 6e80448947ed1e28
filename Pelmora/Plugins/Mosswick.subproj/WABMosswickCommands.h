#pragma once

#include "WABSHMenuRules.h"

#include <QStringList>

class WBRKTodo;

// The decisions of the shared-tasks browser's commands, as plain functions
// of what the browser shows: menu validation, the status line and search.
namespace WABMosswickCommands {

// The task actions of the shared menu rules; labels, like every change,
// need a peer that allows editing.
const WABSHMenuRules::Actions &actions();

WABSHMenuRules::ItemState validateMenuItem(const QString &action, const WABSHMenuRules::BrowserState &state,
    const QString &categoryId = QString(), int tag = -1);

// "%1 task%2 of %3%4", "%1 task%2%3" or "No task".
QString statusLineText(int selectedCount, int listedCount, bool searchActive);

// The words of a search text: trimmed, runs of blanks made one; a text in
// double quotes is one word, quotes are dropped, else it splits at blanks.
QStringList searchWords(const QString &text);

// The searched fields of a task.
struct SearchedTask
{
    QString summary;
    QString location;
    QString url;
    QString note;
};

// Whether one of the fields holds every word (allWords) or any word. Words
// are compared as plain text, never read as a pattern or a format.
bool matchesSearch(const SearchedTask &task, const QStringList &words, bool allWords, bool caseSensitive);

// Task status codes.
enum Status { Completed = 10031, NeedsAction = 10032, Cancelled = 10033, InProcess = 10034, NoStatus = 10037 };

// What completing a task (the menu command, Return or Space) makes of its
// status: in three-state mode none -> in process -> completed -> none, in
// two-state mode completed <-> none.
struct Completion
{
    int status = NoStatus;
    bool completedNow = false; // else the completed date is cleared
    bool fullPercent = false;  // percent complete becomes 100
};
Completion nextCompletion(int status, bool threeStateMode);
// Gives the task its next completion (status, completed date, percent).
void applyNextCompletion(WBRKTodo *task, bool threeStateMode);

// Whether a task may be completed from the table or the keys: not by a
// read-only peer, not while the details pane edits it, and never an
// invitation or a generated occurrence.
bool mayComplete(bool peerIsEditable, bool quickEdited, bool isInvitation, bool isGeneratedOccurrence);

} // namespace WABMosswickCommands
