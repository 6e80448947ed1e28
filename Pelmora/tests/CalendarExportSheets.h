#pragma once

// The export's save sheet answered in a test: the sheets a command opened
// are closed, and the export the sheet would have run writes into a file
// whose text is answered.

#include "WABCalendarExportController.h"
#include "WABExportPanel.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

inline void closeExportSheets()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *panel = qobject_cast<WABExportPanel *>(widget))
            panel->deleteLater();
    QApplication::processEvents();
}

// The records of `exportType` written as iCalendar into `path`; its text.
inline QString exportedText(WABCalendarExportController &exporter, int exportType, const QString &path)
{
    EXPECT_EQ(exporter.finishExport(true, path, QStringLiteral("ics"), exportType).outcome,
              WABCalendarExportController::Outcome::Written);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
}
