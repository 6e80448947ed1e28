#include "TerraplanController.h"

TerraplanController::TerraplanController()
{
    initialise(QStringLiteral("Terraplan Plug-In"), QStringLiteral("TerraplanCache.data"));
}

std::optional<QStringList> TerraplanController::geocode(const QVariantMap &address, MapFailure *)
{
    return getYahooLatitudeLongitudeForAddress(address);
}

std::optional<QUrl> TerraplanController::getURLForPerson(const platform::ABPersonPtr &person, const QVariantMap &address,
                                                         int mode, const QSizeF &size, MapFailure *failure)
{
    return pageUrl(person, address, mode, size,
                   {QStringLiteral("/yahooMapDisplay.php"), QStringLiteral("/yahooMapDisplayNeighbor.php"),
                    {QStringLiteral("Display mode problem"), QStringLiteral("Cannot find the display mode to display the map")},
                    false},
                   failure);
}
