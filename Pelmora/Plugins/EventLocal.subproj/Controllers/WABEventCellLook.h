#pragma once

#include <QColor>
#include <QString>

#include <optional>

class WABCategory;
class WABCategoryController;
class WBRKEvent;

// How a row of an event table is coloured and what its flag and type
// columns show: the appearance preferences decide whether rows, texts and
// icons take the event's colour. An event's colour is its subscription's
// (subscribed calendars have no category) or its primary category's.
namespace WABEventCellLook {

struct Settings
{
    bool colorBackground = false; // "WABLabelControllerColorBackground"
    double brightness = 0;        // "WABLabelControllerColorBrightness"
    bool colorIcon = false;       // "WABLabelControllerColorIcon"
    bool colorText = false;       // "WABLabelControllerColorText"
    static Settings fromUserDefaults();
};

struct Colour
{
    QColor color;            // invalid: none
    bool subscribed = false; // of a subscribed calendar
    bool noCategory = true;  // local, without a category of events
    // The category the categories column names and pictures: the event's
    // own, or the "No Category" entry for a local event without one.
    QString categoryName;
    const WABCategory *category = nullptr;
};
Colour colourOf(const WBRKEvent *event, const WABCategoryController *categories);

// The row's background: the colour lightened by the brightness; none (the
// table's own) with colouring off, for a local event without category and
// for a subscribed event without a colour.
std::optional<QColor> rowBackground(const Colour &colour, const Settings &settings);
// The text colour: grey while the event is quick edited; the event's
// colour (darkened when it is light) with text colouring on; else black.
QColor textColor(const Colour &colour, bool quickEdited, const Settings &settings);
// The colour the flag and type icons take: none for a local event without
// category, or with icon colouring off.
QColor iconColor(const Colour &colour, const Settings &settings);

// The type family shown in the type image column, from the event's type
// (its first matching type token); empty for none.
QString typeFamily(const QString &type);

} // namespace WABEventCellLook
