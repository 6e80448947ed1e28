// What the details pane of the events module asks before a quick edit: a
// subscribed event is read-only, an occurrence of a series asks how to
// edit it, a source of occurrences warns first, and a detached occurrence
// or an event whose rule is "FREQ=NONE" edits without a word. Every
// refusal leaves the edit button off.

#include "EventsModulePaneFixture.h"

#include "WABEventDetailsViewController.h"
#include "WABMetalOnOffButton.h"

#include <gtest/gtest.h>

namespace {

class EventsModuleQuickEditCheck : public EventsModulePane
{
protected:
    void TearDown() override
    {
        if (WABEventDetailsViewController *details = pane ? pane->detailsController() : nullptr)
            details->abortEditing();
        EventsModulePane::TearDown();
    }
};

TEST_F(EventsModuleQuickEditCheck, EachKindOfEventIsAskedAboutAsItNeeds)
{
    WBRKEvent *plain = add(QStringLiteral("Plan"), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    WBRKEvent *subscribed = add(QStringLiteral("Holiday"), QDateTime(QDate(2026, 3, 6), QTime(12, 0)));
    subscribe(subscribed);
    WBRKEvent *noRule = add(QStringLiteral("Once"), QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    noRule->setRecurrence(QStringLiteral("FREQ=NONE"));
    WBRKEvent *source = addSeries(QStringLiteral("Stretch"));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *detached = store()->detachFromSource(occurrenceOn(source, 4));
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(detached->isIcsDetached());

    const QString recurring = QStringLiteral("Editing a recurring event");
    const QString sourceWarning = QStringLiteral("Changing an event \"source\" of occurrences");
    struct Case
    {
        const char *name;
        WBRKEvent *event;
        std::optional<int> answer; // the button chosen in the alert, if one shows
        QStringList alerts;
        bool edits;
    };
    const Case cases[] = {
        {"a plain event", plain, std::nullopt, {}, true},
        {"a subscribed event", subscribed, std::nullopt, {QStringLiteral("Read-only Event")}, false},
        {"an occurrence, only this one", occurrenceOn(source, 3), 0, {recurring}, true},
        {"an occurrence, cancelled", occurrenceOn(source, 3), 1, {recurring}, false},
        {"a source of occurrences, OK", source, 0, {sourceWarning}, true},
        {"a source of occurrences, cancelled", source, 1, {sourceWarning}, false},
        {"an event whose rule is FREQ=NONE", noRule, std::nullopt, {}, true},
        {"a detached occurrence", detached, std::nullopt, {}, true},
    };
    WABEventDetailsViewController *details = pane->detailsController();
    ASSERT_NE(details, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.event, nullptr);
        alerts.clear();
        answers.clear();
        if (c.answer)
            answers.enqueue({*c.answer, false});
        details->selectionChanged({c.event});
        details->quickEdit();
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(details->isQuickEditing() && details->editedOwner() != nullptr, c.edits);
        ASSERT_NE(details->editButton(), nullptr);
        EXPECT_EQ(details->editButton()->state(), c.edits) << "the button tells whether the pane edits";
        details->abortEditing();
        EXPECT_EQ(details->editButton()->state(), false);
    }
}

} // namespace
