#include "WABSHCalendarController.h"

#include "WABCalendarBrowser.h"

WABSHCalendarController::~WABSHCalendarController() = default;

void WABSHCalendarController::setColorForTableView(const QColor &color)
{
    m_appearance.setColorForTableView(madeBrowser(), color);
}

void WABSHCalendarController::setRowSizeForTableView(const QString &sizeCode)
{
    m_appearance.setRowSizeForTableView(madeBrowser(), sizeCode);
}

void WABSHCalendarController::setColorForDetailView(const QColor &color)
{
    m_appearance.setColorForDetailView(madeBrowser(), color);
}

void WABSHCalendarController::updateDetailsViewWidth()
{
    m_appearance.updateDetailsViewWidth(madeBrowser());
}
