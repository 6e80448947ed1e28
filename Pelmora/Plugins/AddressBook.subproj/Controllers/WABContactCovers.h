#pragma once

// The covers of the contact list's cover flow: one per listed person, its
// picture (mode 0; a shared one for persons, another for organisations,
// without a picture) or a drawn business card (mode 1, and mode 2, which
// has no preview of its own here), versioned by the whole modification time.

#include "WCKPerson.h"

#include "platform/ui/ImageFlowView.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QList>

namespace WABContactCovers {

// "3.6_ContactCoverFlowMode": 0 picture, 1 card, other values as 1.
int displayCoverMode();
void setDisplayCoverMode(int mode);

// The id the flow keeps a cover's image under: in mode 0 every person
// without a picture shares "AnonymousPictureUID" and every organisation
// "AnonymousPictureOrgUID"; otherwise the contact's unique id.
QString imageUID(const WCKPerson &person);
QString imageVersion(const WCKPerson &person);
QString imageTitle(const WCKPerson &person);
QString imageSubtitle(const WCKPerson &person);
// The picture of the covers of persons (or organisations) without one.
QImage anonymousPicture(bool company);
// The cover of a person, of the given size.
QImage coverImage(const WCKPerson &person, const QSize &size, int mode);
// The layout of a business card on its background of `background` size,
// in the background's pixels from its top-left corner: a company card has
// the organization at the top left, address, phone and e-mail below it, the
// name and job title at the right and the picture (or a placeholder) at the
// top right; a person card the picture at the top left, name, organization
// and job title beside it, the address, e-mail and phone at the bottom.
// Fields the contact lacks are left out.
struct CardText
{
    QString field; // "organization", "name", "job", "address", "phone", "email"
    QString text;
    QRect rect;
    QFont font;
    Qt::Alignment alignment;
    bool metalShadow = false; // the organization and name of a company: the toolkit's metal text shadow
};
struct CardLayout
{
    QList<CardText> texts;
    QRect picture;
    bool placeholderPicture = false; // a company without a picture
    bool framedPicture = false;      // a person's picture gets a light grey frame
};
// The card backgrounds of companies and of persons, the program's pictures
// "cardbackgroundCompany" and "cardbackgroundPerson"; a card is laid out on
// the size of its background.
QImage cardBackground(bool company);
QSize cardBackgroundSize(bool company);
CardLayout cardLayout(const WCKPerson &person, const QSize &background);
// A business card of the person, drawn on its background (at the
// background's size) and scaled to the size.
QImage cardImage(const WCKPerson &person, const QSize &size);

// The flow's data source over a list (read at each call; not owned).
platform::ImageFlowView::DataSource dataSource(const QList<WCKPersonPtr> *people);

} // namespace WABContactCovers
