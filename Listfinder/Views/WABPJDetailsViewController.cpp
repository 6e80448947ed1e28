#include "WABPJDetailsViewController.h"

#include "WABMetalOnOffButton.h"

WABPJDetailsViewController::WABPJDetailsViewController(QObject *parent)
    : WABContactDetailsViewController(parent)
{
    if (editButton())
        editButton()->hide();
}
