#pragma once

#include <QString>

// What the filter list reads of one of its group rows.
struct WABFilterRow
{
    // The row's kind and sort key: 10 header, 9 the all row, 4 smart filter,
    // 2 category, 0 contact, anything else a row of the module's own.
    int order = 0;
    QString reference; // a category's unique id; "p" person, "c" company for contacts
    QString name;
    bool selectable = true;
    bool hasSearchPredicate = false;
};

enum class WABFilterKind { Tasks, Events };

// How a row of the filter list is drawn.
struct WABFilterRowLook
{
    bool groupPattern = false; // header look
    int tabulationWidth = 16;
    bool topAligned = false;
    int topOffset = 0;
    bool bold = false;
    QString imageName; // empty: none
    bool showSecondAction = false; // the contact rows' small button
    bool showFindButton = false;   // rows that hold a search
    bool operator==(const WABFilterRowLook &) const = default;
};

WABFilterRowLook WABFilterRowLookFor(const WABFilterRow &row, int index, WABFilterKind kind,
                                     const QString &allImageName);
// 20 points, except a header below the first row: 24.
int WABFilterRowHeight(bool selectable, int index);
