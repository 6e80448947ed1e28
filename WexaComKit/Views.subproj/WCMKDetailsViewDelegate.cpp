#include "WCMKDetailsViewDelegate.h"

WCMKDetailsViewDelegate::~WCMKDetailsViewDelegate() = default;

void WCMKDetailsViewDelegate::showMessageActivated(QObject *) {}
