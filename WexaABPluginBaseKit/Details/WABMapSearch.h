#pragma once

class QWidget;

// The marker button of a location row: shows the row's text on the map of
// the maps component ("WABMapController"), after switching the main window
// to its contacts. Without the maps component nothing happens.
void WABSearchMapForLocationRow(QWidget *markerButton);
