#pragma once

// The decisions of the contact edition panel and its own tabs, as plain
// functions: the tab strip, the lines of each draw mode, the header lines,
// the show-as bits of the person flags, the name-prefix list and its
// completion, name completion candidates, and the web tab's address rules.

#include <QList>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>

// One button of the tab strip: its title key in the strings table and the
// page (and draw mode) it shows.
struct WABKEditionTab
{
    const char *titleKey;
    int page;
};
inline constexpr int WABKEditionTabCount = 9;
// The nine buttons in their order; the custom fields button (the eighth)
// shows page 8 and the note button (the ninth) page 7.
const std::array<WABKEditionTab, WABKEditionTabCount> &wabkEditionTabs();
// The page of a button; -1 out of range.
int wabkEditionPageOfButton(int button);
// The button that shows a page; -1 out of range.
int wabkEditionButtonOfPage(int page);

// The heights, from the bottom edge of the edition view, of the light-grey
// lines a draw mode adds: 326 for every mode but 0 and 5; mode 6 also 149;
// mode 4 also 139 and 124.
QList<int> wabkEditionLightLines(int drawMode);
// Height of the top band of the edition view.
inline constexpr int WABKEditionTopBandHeight = 119;

// Header line 3: the e-mail address, " - ", the phone number; either alone
// when the other is empty.
QString wabkMailAndPhoneLine(const QString &email, const QString &phone);

// The composed name: prefix, first, middle, last, suffix, the non-empty ones
// joined by single spaces (no space added after a part ending in one).
QString wabkComposedName(const QStringList &parts);

// Whether stored picture data is a picture: not when there is none, or when
// it is the text an absent value was once written as. The bytes of a real
// image are never searched for words.
bool wabkDataHoldsPicture(const QByteArray &data);

// The person flags: the contact shows as a company when its show-as bits
// (mask 7) equal 1.
bool wabkFlagsShowAsCompany(qint64 flags);
// The flags with only the show-as bits changed, every other bit kept.
qint64 wabkFlagsWithShowAsCompany(qint64 flags, bool company);

// Sorts without regard to case, after the user's locale.
int wabkCaseInsensitiveCompare(const QString &a, const QString &b);
void wabkSortCaseInsensitive(QStringList &list);

// The prefixes the prefix field offers: the fixed ones and those used in the
// address book, each once, sorted without regard to case.
QStringList wabkPrefixList(const QStringList &fixed, const QStringList &used);
// The prefix field's completion of a typed text over the sorted prefixes:
// the typed text when a prefix equals it (ignoring case) or none begins with
// it, else the first prefix that begins with it. edits tells whether the
// window is marked edited (every case but a completion).
struct WABKPrefixCompletion
{
    QString text;
    bool marksEdited = true;
};
WABKPrefixCompletion wabkCompletedPrefix(const QString &typed, const QStringList &sortedPrefixes);

// The values a name field offers while typing: each value once, without empty
// ones and the text typed, sorted without regard to case.
QStringList wabkNameCompletionCandidates(const QStringList &values, const QString &typed);
// Whether the completion list opens: with autofill on and two values or more.
inline bool wabkCompletionListOpens(int candidates, bool autofill) { return autofill && candidates >= 2; }

// The web tab's title: the format ("%@ %@'s home") filled with the first and
// the last name; with only one of them, that name alone in their place; with
// neither, the text for nobody.
QString wabkWebTabTitle(const QString &format, const QString &nobody, const QString &first, const QString &last);

// The web tab's link: http, https and mailto addresses open as typed, a text
// without a scheme opens with "http://" in front; anything else (file:,
// other schemes) and an empty text give an empty URL.
QUrl wabkWebLinkURL(const QString &text);
