#pragma once

// The decisions of the labelled list editors (phones, e-mails, addresses),
// as plain functions over a description of each editor's labels. The
// editors only apply what these answer.

#include "platform/addressbook/ABMultiValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What tells one labelled list editor from another.
struct WABKListEditorFamily
{
    QString property;          // address-book property edited, e.g. kABPhoneProperty
    QString notificationName;  // posted after each change, e.g. "WABKContactPhoneHasChangedNotification"
    QString pasteboardType;    // private pasteboard type, e.g. "WABKInternalPhonePboardType"
    QString pasteboardMime;
    QString columnPrefix;      // "PHONE", "MAIL", "ADR": column identifiers are PREFIX_LABEL/_DESC/_PRIM
    QStringList popupLabels;   // the built-in labels of the full pop-up, in menu order
    QStringList titleOrder;    // labels tried, in order, when a title is turned back into a label
    QStringList workLabels;    // labels of the work group
    QStringList homeLabels;    // labels of the home group
    // A title typed in the custom label sheet that is a built-in label's
    // title becomes that label; off, it is always a label of the user's own.
    bool typedTitlesNameBuiltInLabels = true;
    // Beginning to type in a value cell is already a change (the window is
    // marked edited then, not only when the text is committed).
    bool marksEditedWhenEditingBegins = false;
    // While a cell is being edited the remove button is off; a committed
    // cell (a text or a pop-up choice) turns it on again.
    bool removeWaitsForTheEdit = false;
    // Edit > Delete removes the selected rows (enabled only with a row
    // selected); off, the Edit menu deletes nothing of the list.
    bool editMenuDeletesSelection = false;
    // The tool tips of the add and remove buttons (none when empty).
    QString addToolTip;
    QString removeToolTip;
    bool clearsSelectionOnSave = true; // the addresses keep their selected rows
    // Unticking the primary row: the multi-value editors (phones, e-mails,
    // addresses) clear the mark in the table only, so the stored values
    // keep their primary (it shows again at the next refilter and is
    // saved); the tabs' own lists (dates, web pages) are left without one,
    // as they are when the primary row is removed (the multi-value editors
    // then take their first value as the primary).
    bool untickClearsStoredPrimary = false;
    // A label chosen from the pop-up is the label offered at that place, as
    // it was found (a built-in label keeps its own form); off, the chosen
    // title is turned back into a label through titleOrder. On, the pop-up
    // also offers each distinct label once, so a label of the user's own
    // that reads like a built-in one keeps an item of its own.
    bool choiceStoresOfferedLabel = false;
    // The custom item switch changes the titles offered, and switched off
    // ends the pop-up with "Tool-Free"; the addresses only store it, and
    // their pop-up then simply ends with the titles.
    bool customItemSwitchChangesTitles = true;
    // The values are typed in their cells; off (the dates, picked in a
    // calendar), a value cell never opens a text editor.
    bool valuesAreTyped = true;
};

WABKListEditorFamily wabkPhoneFamily();
WABKListEditorFamily wabkEmailFamily();

// The title shown for a label.
QString wabkTitleForLabel(const QString &label);
QStringList wabkTitlesForLabels(const QStringList &labels);

// The label a chosen or typed title stands for: the first built-in label of
// the family whose title it is, else the title itself (a label of the user's own).
QString wabkLabelForTitle(const WABKListEditorFamily &family, const QString &title);

enum class WABKLabelGroup { Work, Home, Other };
WABKLabelGroup wabkGroupOfLabel(const WABKListEditorFamily &family, const QString &label);
WABKLabelGroup wabkGroupOfTitle(const WABKListEditorFamily &family, const QString &title);
QString wabkFilterLabelOfGroup(WABKLabelGroup group);

// Whether a value with this label shows under the filter label (empty: no
// filter, every row shows; an unknown filter label shows none).
bool wabkRowPassesFilter(const WABKListEditorFamily &family, const QString &label, const QString &filterLabel);

// The shown rows: for each, the index of its value; and the shown row of the
// primary value (-1 when it is not shown).
struct WABKFilteredRows
{
    QList<int> indexes;
    int primaryRow = -1;
};
WABKFilteredRows wabkFilterRows(const WABKListEditorFamily &family, const platform::ABMultiValue &values,
                                const QString &filterLabel);

// What a new title does to its row in an editor with a filter label.
struct WABKLabelChange
{
    enum Kind {
        Unfiltered, // no filter: the row stays where it is
        Stays,      // the title belongs to the filter's group
        MovesOut,   // the row leaves for the target group
        Ignored     // an unknown filter label: nothing more happens
    } kind = Unfiltered;
    QString target; // the group's filter label for MovesOut
};
WABKLabelChange wabkLabelChange(const WABKListEditorFamily &family, const QString &filterLabel,
                                const QString &title);

// The navigation-bar button pulsed when a row moves to the target group
// (2 work, 3 other, 1 home or none).
int wabkNavigationButtonForTarget(const QString &target);

// The private pasteboard payload: an XML property list of an array of strings.
QByteArray wabkEncodeListPayload(const QStringList &values);
QByteArray wabkEncodeItemsPayload(const QVariantList &items);
// Nothing when the data is not an array or holds more than maxCount items.
std::optional<QVariantList> wabkDecodeItemsPayload(const QByteArray &data, qsizetype maxCount = 1000);
// Nothing when the data is not such an array or holds more than maxCount items.
std::optional<QStringList> wabkDecodeListPayload(const QByteArray &data, qsizetype maxCount = 1000);
// The plain text copied beside it: each value followed by a line feed.
QString wabkPlainTextOfList(const QStringList &values);
