#include "WABBrowserAppearance.h"

#include "WABCalendarBrowser.h"
#include "WABEventBasicController.h"

void WABBrowserAppearance::setColorForTableView(WABCalendarBrowser *browser, const QColor &color)
{
    m_rowColor = color;
    if (browser)
        browser->setColorForTableView(color);
}

void WABBrowserAppearance::setRowSizeForTableView(WABCalendarBrowser *browser, const QString &sizeCode)
{
    m_rowSize = sizeCode;
    if (browser)
        browser->setRowSizeForTableView(sizeCode);
}

void WABBrowserAppearance::setColorForDetailView(WABCalendarBrowser *browser, const QColor &color)
{
    m_detailsColor = color;
    if (browser)
        browser->setColorForDetailView(color);
}

void WABBrowserAppearance::setColorForToday(WABCalendarBrowser *browser, const QColor &color)
{
    m_todayColor = color;
    if (auto *events = qobject_cast<WABEventBasicController *>(browser))
        events->setColorForToday(color);
}

void WABBrowserAppearance::updateDetailsViewWidth(WABCalendarBrowser *browser)
{
    // A browser made later takes its width from the defaults when it adds
    // its details pane.
    if (browser)
        browser->updateDetailsViewWidth();
}

void WABBrowserAppearance::applyTo(WABCalendarBrowser *browser) const
{
    if (!browser)
        return;
    if (m_rowColor)
        browser->setColorForTableView(*m_rowColor);
    if (m_rowSize)
        browser->setRowSizeForTableView(*m_rowSize);
    if (m_detailsColor)
        browser->setColorForDetailView(*m_detailsColor);
    if (auto *events = qobject_cast<WABEventBasicController *>(browser); events && m_todayColor)
        events->setColorForToday(*m_todayColor);
}
