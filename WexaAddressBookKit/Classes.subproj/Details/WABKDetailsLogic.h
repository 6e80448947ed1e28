#pragma once

// The decisions of the contact details view, apart from any widget: the
// order in which a group shows its entries, the labels its menus offer, what
// a click does for each action-index setting, the texts the actions make,
// and the geometry of the identity row and of the address fields.

#include "platform/addressbook/ABMultiValue.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <optional>

namespace WABKDetails {

// ---- multi-value groups

// How a group reorders its entries before showing them.
enum class Ordering {
    None,               // as stored
    WorkHomeOther,      // e-mails, web pages, addresses, dates
    PhoneLabels,        // phones
    ByValue,            // related names
    ByLabel,            // custom fields
};

// The stored indexes of the entries in the order the group shows them, top
// first. The reordering is computed on a copy: the stored list, its
// identifiers and its primary entry are never touched. Rows are stacked
// directly behind the group, so the last entry of the (reordered) list is
// shown first: the primary entry on top, then the others.
QList<int> displayOrder(const platform::ABMultiValue &list, Ordering ordering);

// The labels a group's menus offer, each once and in this order: the
// group's defaults, those its entries use, those of the label source.
QStringList offeredLabels(const QStringList &defaults, const QStringList &used, const QStringList &stored);

// The default labels of each group.
QStringList emailLabels();
QStringList phoneLabels();
QStringList urlLabels();
QStringList addressLabels();
QStringList relatedNameLabels();
QStringList chatLabels();

// E-mail check while typing: an "@" and none of space, comma, semicolon.
bool emailAcceptableWhileTyping(const QString &value);
// The alert text for a refused e-mail at the end of editing; nullopt when the
// value is accepted (it holds an "@").
std::optional<QString> emailRefusal(const QString &value);

// ---- plain clicks

enum class Action {
    None,
    NewMessage,
    LargeType,
    Copy,
    Dial,
    Fax,
    OpenWebSite,
    MapOf,
    WebMap,
    MailingLabel,
    RememberAsTask,
    OpenServiceUrl,    // "service://name"
    ChatText,          // AIM conversation / Skype chat
    ChatAudio,
    ChatVideo,
    MountIDisk,        // kept in the menu, never available
    StartChat,
};

Action mailAction(qint64 index);
Action phoneAction(qint64 index);
Action urlAction(qint64 index);
Action addressAction(qint64 index);
Action dateAction(qint64 index);
Action customFieldAction(qint64 index);
// By the clicked account's service: "aim", "skype" or any other.
Action chatAction(const QString &service, qint64 index);

// ---- texts and addresses of the actions

// The address of a web page: the text after the last "/ABPerson/" as an
// http address; a value with a scheme opens only for http, https and mailto;
// a value without one gets "http://" in front. nullopt when refused or
// invalid.
std::optional<QUrl> webPageUrl(const QString &value);
// The text a web page is copied and shown in large type as: the value as
// typed, or "http://" and the text after the last "/ABPerson/"; nullopt
// when that makes no valid address. Whatever its scheme: copying opens
// nothing.
std::optional<QString> webPageText(const QString &value);
// "service://name" with the name percent-encoded; empty for an empty name.
QUrl chatUrl(const QString &service, const QString &screenName);
// The query text of a web map search for an address.
QString webMapQuery(const QVariantMap &address);
QUrl webMapUrl(const QVariantMap &address, const QString &host);
// The display name, a line feed and the formatted address, one leading
// blank removed.
QString mailingLabel(const QString &displayName, const QString &formattedAddress);
QString withoutLeadingBlank(const QString &text);

// Whole years from the birthday to today, both taken at their calendar day.
int ageOn(const QDate &birthday, const QDate &today);
// "<short date> - <age> years old"; empty for an invalid date.
QString birthdayText(const QDate &birthday, const QDate &today);

// One company test everywhere: the show-as bits of the person flags equal 1.
bool isCompanyFlags(qint64 flags);
// The flags with the show-as bits replaced; other bits kept.
qint64 flagsWithCompany(qint64 flags, bool company);

// ---- template of the read-only card

// The keys of the rows the template decides, with the attribute of each.
const QList<QPair<QString, QString>> &templateRows();
// The row keys a template hides; a missing list hides them all.
QSet<QString> rowsHiddenByTemplate(const std::optional<QStringList> &attributes);
// The attribute list the sender of a template change gives (its
// localAttributes); none when the sender gives no list.
std::optional<QStringList> templateAttributesOfSender(const QVariant &sender);

// ---- identity row

enum IdentityField {
    Prefix, FirstName, MiddleName, LastName, Suffix,
    JobTitle, UnitOne, UnitTwo, UnitThree, Company,
    IdentityFieldCount
};

struct IdentityFieldInfo
{
    qreal width = 0;
    qreal height = 17;
    bool hidden = false;
};

struct IdentityLayout
{
    // Top-left of each field in the row (y grows downwards).
    std::array<QPointF, IdentityFieldCount> origins;
    qreal contentHeight = 0;
    // At least 75.
    qreal rowHeight = 75;
};

// The field's template attribute; empty for the fields the template never hides.
QString identityTemplateAttribute(IdentityField field);
// Whether a field shows: always in edit mode; outside it when not empty and
// admitted by the template (no template admits all).
bool identityFieldVisible(IdentityField field, bool edited, bool empty, const std::optional<QStringList> &attributes);
IdentityLayout identityLayout(const std::array<IdentityFieldInfo, IdentityFieldCount> &fields, qreal rowWidth,
                              bool company, bool sticker, qreal x0 = 71);
// The keyboard order of the fields.
QList<IdentityField> identityKeyOrder(bool company);

// ---- address fields

enum AddressField { Street, City, ZIP, State, Country, AddressFieldCount };

struct AddressFieldInfo
{
    qreal width = 0;
    qreal height = 20;
    bool hidden = false;
};

struct AddressLayout
{
    // Bottom-left of each field measured from the row's bottom (y upward);
    // a field the format does not name keeps no origin.
    std::array<std::optional<QPointF>, AddressFieldCount> origins;
    qreal rowHeight = 0;
    QList<AddressField> keyOrder;
    // The layout's name for a known format, empty for one laid out by its
    // own lines.
    QString method;
};

// The lines of a format, top first (known formats by their table, others
// by their own words); nullopt for a format naming no field.
struct AddressLines
{
    QList<QList<AddressField>> lines;
    QString method;
    bool cityAboveStateSplit = false;
};
std::optional<AddressLines> addressLinesForFormat(const QString &format);

// Lays the fields out: x the left edge of the fields, room the width of one
// line, popupHeight the country pop-up's height.
std::optional<AddressLayout> addressLayout(const QString &format,
                                           const std::array<AddressFieldInfo, AddressFieldCount> &fields,
                                           qreal x, qreal room, qreal popupHeight);

} // namespace WABKDetails
