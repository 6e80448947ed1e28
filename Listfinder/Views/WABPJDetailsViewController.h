#pragma once

#include "WABContactDetailsViewController.h"

// The read-only details pane beside the results: the card of one result,
// or the messages for none and for several. Results are never edited, and
// carry no rating or categories, so those rows stay hidden.
class WABPJDetailsViewController : public WABContactDetailsViewController
{
    Q_OBJECT
public:
    explicit WABPJDetailsViewController(QObject *parent = nullptr);
    void editContact() override {}
    void bindDetailsViewToObject(const WCKPersonPtr &contact) override;
};
