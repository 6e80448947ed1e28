#pragma once

#include "WABCategoryPanelRecord.h"

class QObject;

// The category records of a browser's selection (through its export data
// source answers); none when the browser gives no selection.
QList<WABCategoryPanelRecordPtr> WABGlueSelectedRecords(QObject *browser, qint16 type);
// The browser's responderIsCompatibleWithCategoryPanelProtocol(view) when it
// has that method; yes otherwise.
bool WABGlueResponderIsCompatible(QObject *browser, QObject *view);
