#pragma once

// The decisions of the contact details pane and the contact windows, kept
// apart from the widgets so they can be checked on their own.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

namespace WABContactBrowser {

// The details pane's pages.
enum class Page { None, Details, Multi };
// "none" for no contact, "details" for one, "multi" for several.
Page pageForSelectionCount(qsizetype count);

// Birthday menu: the item order the "DateActionIndex" default refers to.
enum class DateAction { RememberAsRecurringEvent, LargeType, CopyDate, Nothing };
inline constexpr int kRememberItemIndex = 0;
inline constexpr int kLargeTypeItemIndex = 1;
inline constexpr int kCopyDateItemIndex = 3;
// A negative index remembers the birthday; an index past the menu, or the
// separator, does nothing.
DateAction dateActionForIndex(qint64 index);

// Which category menu items are on: those whose category id the contact
// carries; the first item when none matches (it stands for "No Category").
QList<bool> categoryMenuStates(const QStringList &itemCategoryIds, const QSet<QString> &contactCategoryIds);

// The ticks of a contact window's template menu: item i is on when the
// contact's template attributes hold the i-th of all the attributes.
QList<bool> templateMenuStates(const QStringList &allAttributes, const QStringList &contactAttributes);

// Where new contact windows go. The offsets measure from the screen's left
// and top edges.
struct CascadeState
{
    float deltax = 100;
    float deltay = 100;
    int windowDeltaCount = 0;
};
// The top-left corner of the next window (screen coordinates, y down) and
// the state for the one after. A restart moves the cascade 30 points right;
// once that would push the window past the screen's right edge the shift
// starts over from zero instead of drifting off screen.
QPoint placeWindow(CascadeState &state, const QRect &screen, const QSize &window);

// The picture beside a window's origin text, by origin mode: "local",
// "sharing", "yp" or "wp"; empty for any other mode.
QString originImageNameForMode(const QString &mode);
// The plug-in class that draws an origin picture: "WABRDVController" for
// "All16RDV", "WABPJController" for "yp16" and "wp16"; empty otherwise.
QString originImageOwnerClass(const QString &imageName);

// The ids of the records a contact window list keeps: those of persons.
bool isPersonUniqueId(const QString &uniqueId);

} // namespace WABContactBrowser
