#pragma once

// Merge keys of contacts: "${contact.firstname}", "${me.phone.mobile.work}",
// "${date.long}" and the label-indexed "${contact.email.label[Work]}" in a
// template text are replaced by the values they name. The keys filled are the
// "value" entries of this library's "MergeKeys" list, in its order; a key the
// list does not hold stays in the text. Each pass fills one prefix and leaves
// the keys of the others for a later pass.
//
// Values from contacts enter plain text as they are. In RTF mode they are
// escaped (backslash and braces, non-ASCII as \uN?) so a contact's text can
// never add RTF control words; styled text (QTextDocument) takes them as
// characters and keeps the styling of the key it replaces.

#include "WCKPerson.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <functional>

class QObject;
class QTextDocument;
class WFKDateFormatter;

// These operations extend the contact kit's WCKPersonMerge namespace; they
// are built into this library.
namespace WCKPersonMerge {

struct MergeOptions
{
    // Answers `QObject *categoryObjectForUniqueId(QString)` whose result has
    // the property "name"; without it "categories" is empty.
    QObject *categoryController = nullptr;
    // Every character of this set in a note becomes a space.
    QString notesCharacterSet;
    // When both are set, every `replace` in a listed key's value becomes
    // `replacement` (label-indexed keys take their entries unchanged).
    QString replace;
    QString replacement;
    // Every value is HTML-escaped (after the replacement), for an HTML body.
    bool escapeHtml = false;
};

// The clock the date and time keys read; an empty function restores the
// system clock.
void setClock(std::function<QDateTime()> clock);
QDateTime now();

// The "MergeKeys" list (entries with "value" and "description"); read once,
// tried again after a failed read.
QVariantList mergeKeyList();
// Its "value" texts in order.
const QStringList &mergeKeys();
// The "RegexMergeKeys" list of label-indexed forms, for the panel.
QVariantList regexMergeKeyList();

// A date value (a QDate, taken at noon, or a QDateTime) by the formatter;
// the empty text for anything else.
QString dateText(const QVariant &value, WFKDateFormatter *formatter);

// "$\{contact.firstname\}" for "${contact.firstname}".
QString escapedKey(const QString &plainKey);
// A value as RTF text: \ { } escaped, non-ASCII as \uN? (UTF-16 units).
QString rtfEscaped(const QString &value);

// The date and time keys (escaped forms first, then plain ones).
QString mergeDatesFromTemplate(const QString &templ);
void mergeDatesFromAttributedTemplate(QTextDocument &document);

// Every listed key under the prefix that the text holds becomes empty.
QString emptyMergeFromTemplate(const QString &templ, const QString &prefix);

// The value of one key for a person (nullptr: no card, every key of the
// prefix is empty). A key without "${"/"$\{" and the prefix is answered
// unchanged; an unknown path under the prefix gives the empty text.
QString mergeForKey(const WCKPerson *person, const QString &key, const QString &prefix,
                    const MergeOptions &options = {});

// The same value as a function of the person, the key looked up once (for
// callers that fill one key for many contacts).
using KeyValue = std::function<QString(const WCKPerson *person)>;
KeyValue keyValueFunction(const QString &key, const QString &prefix, const MergeOptions &options = {});

// The template filled with one person under the prefix; person may be null
// (a pass without a "me" card leaves its keys empty).
QString mergeFromTemplate(const WCKPerson *person, const QString &templ, const QString &prefix, bool rtfMode = false,
                          const MergeOptions &options = {});
// The "${contact." keys filled with every contact of the list: the
// non-empty values joined by ", ". Label-indexed keys are joined the same way.
QString mergeFromTemplate(const QString &templ, const QList<WCKPersonPtr> &contacts, bool rtfMode = false,
                          const MergeOptions &options = {});
// How values are written into the text they enter.
enum class Escaping { None, Rtf, Html };

// The merge every message and document goes through: the date and time
// keys, then the "${contact." keys from the contacts (values joined by ", "
// as in the list merge above), then the "${me." keys from the user's own
// card (without one they become empty). The date keys go first so that a
// contact's text that reads like a date key stays text.
QString mergeTemplate(const QString &templ, const QList<WCKPersonPtr> &contacts, const WCKPerson *me,
                      Escaping escaping = Escaping::None, const MergeOptions &options = {});
// The same for one contact (null: its keys become empty).
QString mergeTemplate(const QString &templ, const WCKPerson *contact, const WCKPerson *me,
                      Escaping escaping = Escaping::None, const MergeOptions &options = {});

// In place, keeping the styling of each replaced key.
void mergeFromAttributedTemplate(const WCKPerson *person, QTextDocument &document, const QString &prefix,
                                 QObject *categoryController = nullptr);

// The label-indexed forms under the prefix, filled in place.
void postProcessStringUsingRegex(QString &text, const WCKPerson *person, const QString &prefix, bool rtfMode = false);

// The names of the groups holding the person, joined by ", ".
QString printGroups(const WCKPerson &person);

// The category store registered under "WABCategoryController", or nullptr.
QObject *defaultCategoryController();

} // namespace WCKPersonMerge
