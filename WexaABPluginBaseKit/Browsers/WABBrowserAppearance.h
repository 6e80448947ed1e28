#pragma once

#include <QColor>
#include <QString>

#include <optional>

class WABCalendarBrowser;

// The appearance preferences a plug-in forwards to its browser. The plug-in
// makes its browser on first use, so what arrives before that is kept and
// given to the browser once it exists (applyTo()).
class WABBrowserAppearance
{
public:
    // Each hands the value to the browser when there is one (null: none yet).
    void setColorForTableView(WABCalendarBrowser *browser, const QColor &color);
    void setRowSizeForTableView(WABCalendarBrowser *browser, const QString &sizeCode);
    void setColorForDetailView(WABCalendarBrowser *browser, const QColor &color);
    // Event browsers only.
    void setColorForToday(WABCalendarBrowser *browser, const QColor &color);
    void updateDetailsViewWidth(WABCalendarBrowser *browser);

    // Everything received so far, for a browser just made.
    void applyTo(WABCalendarBrowser *browser) const;

private:
    std::optional<QColor> m_rowColor;
    std::optional<QString> m_rowSize;
    std::optional<QColor> m_detailsColor;
    std::optional<QColor> m_todayColor;
};
