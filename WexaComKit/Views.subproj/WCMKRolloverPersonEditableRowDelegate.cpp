#include "WCMKRolloverPersonEditableRowDelegate.h"

WCMKRolloverPersonEditableRowDelegate::~WCMKRolloverPersonEditableRowDelegate() = default;

void WCMKRolloverPersonEditableRowDelegate::updatePerson(const QVariant &, WCMKRolloverPersonEditableRowView *) {}

void WCMKRolloverPersonEditableRowDelegate::updateEmail(const QString &, WCMKRolloverPersonEditableRowView *) {}

void WCMKRolloverPersonEditableRowDelegate::createRowViewFromRowView(WCMKRolloverPersonEditableRowView *) {}

void WCMKRolloverPersonEditableRowDelegate::deleteRowViewFromRowView(WCMKRolloverPersonEditableRowView *) {}
