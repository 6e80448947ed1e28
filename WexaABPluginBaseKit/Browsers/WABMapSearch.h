#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

// Shows a task's or an event's location on the optional maps component
// ("WABMapController", found by class name): the main window turns to its
// contacts first, then the component gets searchMapAddress(QVariantMap)
// with the location under the street key. Without the component nothing
// happens. Answers whether the component was asked.
bool WABSearchMapAddress(const QString &location);

// The one-entry address the component is given.
QVariantMap WABMapAddress(const QString &location);

// The marker button of a location row: shows the row's text on the map.
void WABSearchMapForLocationRow(QWidget *markerButton);
