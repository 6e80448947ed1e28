// The filter list of the shared events browser: its contact rows.

#include "BrowserFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/ContactRowButtons.h"

#include "WABHalvernBrowserController.h"
#include "WABHalvernFilterController.h"
#include "WABHalvernModel.h"

#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKRemoteEventManager.h"

// A peer's event with Ann, Acme and a stranger invited, shown in a browser
// of its own (no connection needed): the person and company rows carry the
// button that opens their contact, the stranger's "Unknown person" row none.
TEST(HalvernSourceList, TheRowButtonOfPersonAndCompanyRowsOpensTheirContact)
{
    testDefaults().setInteger(0, WABHalvernDefaults::periodIndex);
    testDefaults().setBool(true, WABHalvernDefaults::showAttendeesFilter);
    LocalContacts contacts;
    WABHalvernModel model;
    const QString calendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n"
                                            "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20300506T090000Z\r\n"
                                            "DTEND:20300506T100000Z\r\nSUMMARY:Review\r\n%1END:VEVENT\r\n"
                                            "END:VCALENDAR\r\n")
                                 .arg(LocalContacts::attendeeLines());
    ASSERT_TRUE(model.eventManager()->loadFromData(calendar.toUtf8(), WBRKDayWindows::noExpansion()));
    WBRKEvent *review = model.eventManager()->findSourceEventWithUniqueId(QStringLiteral("e1"));
    ASSERT_NE(review, nullptr);
    contacts.identify(review->attendees());

    WABHalvernBrowserController browser;
    browser.applicationIsStarting();
    browser.showPeer(&model, true, false);
    settle();
    expectPeerContactRows(browser.halvernFilterController(), contacts, QStringLiteral("shared-events-source-list-contact-buttons"));
}
