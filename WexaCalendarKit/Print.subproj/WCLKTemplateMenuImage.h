#pragma once

#include <QImage>
#include <QString>

// The 16-point picture of a print template in the template pop-up, after its
// entity ("CEDayTemplate", "CEWeekTemplate", "CEMonthTemplate",
// "CECardTemplate", "CEListTemplate"): a sheet showing one day column, a
// week's columns, a month grid, a card or list lines. A template changed
// since its last save wears an orange pencil in the lower right corner.
// Null for another entity.
QImage WCLKTemplateMenuImage(const QString &entityName, bool modified);
