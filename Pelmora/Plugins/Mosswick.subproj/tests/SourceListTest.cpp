// The filter list of the shared tasks browser: its contact rows.

#include "BrowserFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/ContactRowButtons.h"

#include "WABMosswickBrowserController.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickModel.h"

#include "WABMosswickDefaults.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"

// A peer's task with Ann, Acme and a stranger invited, shown in a browser
// of its own (no connection needed): the person and company rows carry the
// button that opens their contact, the stranger's "Unknown person" row none.
TEST(MosswickSourceList, TheRowButtonOfPersonAndCompanyRowsOpensTheirContact)
{
    testDefaults().setBool(true, WABMosswickDefaults::showAttendeesFilter);
    LocalContacts contacts;
    WABMosswickModel model;
    const QString calendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n"
                                            "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Review\r\n%1END:VTODO\r\n"
                                            "END:VCALENDAR\r\n")
                                 .arg(LocalContacts::attendeeLines());
    ASSERT_TRUE(model.todoManager()->loadFromData(calendar.toUtf8(), WBRKDayWindows::noExpansion()));
    WBRKTodo *review = model.todoManager()->findSourceTaskWithUniqueId(QStringLiteral("t1"));
    ASSERT_NE(review, nullptr);
    contacts.identify(review->attendees());

    WABMosswickBrowserController browser;
    browser.applicationIsStarting();
    browser.showPeer(&model, true, false);
    settle();
    expectPeerContactRows(browser.mosswickFilterController(), contacts, QStringLiteral("shared-tasks-source-list-contact-buttons"));
}
