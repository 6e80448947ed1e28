#pragma once

// The covers of the contact list's cover flow: one per listed person, its
// picture (mode 0; a shared one for persons, another for organisations,
// without a picture) or a drawn business card (mode 1, and mode 2, which
// has no preview of its own here), versioned by the whole modification time.

#include "WCKPerson.h"

#include "platform/ui/ImageFlowView.h"

#include <QImage>
#include <QList>

namespace WABContactCovers {

// "3.6_ContactCoverFlowMode": 0 picture, 1 card, other values as 1.
int displayCoverMode();
void setDisplayCoverMode(int mode);

QString imageVersion(const WCKPerson &person);
QString imageTitle(const WCKPerson &person);
QString imageSubtitle(const WCKPerson &person);
// The picture of the covers of persons (or organisations) without one.
QImage anonymousPicture(bool company);
// The cover of a person, of the given size.
QImage coverImage(const WCKPerson &person, const QSize &size, int mode);
// A business card of the person.
QImage cardImage(const WCKPerson &person, const QSize &size);

// The flow's data source over a list (read at each call; not owned).
platform::ImageFlowView::DataSource dataSource(const QList<WCKPersonPtr> *people);

} // namespace WABContactCovers
