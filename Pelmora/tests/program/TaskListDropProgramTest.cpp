// Contacts dragged from the Data Picker onto the task list open a new task
// window with them as attendees; the status segment the list shows presets
// the new task's status.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kTaskDropMain = QStringLiteral("WABMainWindow");

class TaskListDropProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
    }

    // A click in the middle of a segment of the list's status control (the
    // pending invitations' switch, of the same class, has a name).
    void clickStatusSegment(int middle)
    {
        Locator segments{.window = kTaskDropMain, .cls = QStringLiteral("WTKFilterSegmentedControl"), .index = -1};
        const QJsonArray controls = widgets(kTaskDropMain, segments.cls);
        for (int i = 0; i < controls.size(); ++i)
            if (controls.at(i).toObject().value(QLatin1String("name")).toString().isEmpty())
                segments.index = i;
        ASSERT_GE(segments.index, 0);
        click(segments, QPoint(middle, 8));
        sync();
    }

    // Ada dropped from the Data Picker onto the task list; the new task's
    // window is titled, its editing ended, closed and saved. The stored task's status and its
    // attendees' names and addresses.
    void dropAdaAndSave(const QString &title)
    {
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        const QStringList offered = rows({.window = QStringLiteral("Data Picker")});
        ASSERT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [](const QString &row) { return row.contains(QLatin1String("Ada")); }))
            << offered.join(u'|').toStdString();
        const int windowsBefore = int(windowTitles().size());
        drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, taskList());
        sync();
        EXPECT_EVENTUALLY(int(windowTitles().size()) > windowsBefore);
        ASSERT_GT(int(windowTitles().size()), windowsBefore) << windowTitles().join(u'|').toStdString();
        const QString window = QStringLiteral("WTKIconWindow");
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(title);
        key(QStringLiteral("Return"));
        click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        sync();
        closeWindow(title);
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
        sync();
    }

    QList<QVariantList> storedTask(const QString &title)
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT t.a_status, a.a_cn, a.a_email FROM t_CalendarElement t "
                                                      "LEFT JOIN t_Attendee a ON a.r_todo = t.pk WHERE t.a_summary = ?"),
                         {title});
    }
};

// With the completed tasks shown, the dropped contact's task is a completed
// one with the contact as its attendee; with those in process, one in
// process.
TEST_F(TaskListDropProgram, ContactsDroppedOnTheListOpenANewTaskWithThemAsAttendees)
{
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    showTasks();
    const struct
    {
        int segmentMiddle;
        const char *title;
        int status;
    } cases[] = {
        {325, "Thank Ada", 10031},
        {255, "Ask Ada", 10034},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(clickStatusSegment(c.segmentMiddle));
        ASSERT_NO_FATAL_FAILURE(dropAdaAndSave(QString::fromUtf8(c.title)));
        QList<QVariantList> stored;
        EXPECT_EVENTUALLY((stored = storedTask(QString::fromUtf8(c.title))).size() == 1);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0][0].toInt(), c.status);
        EXPECT_TRUE(stored[0][1].toString().contains(QLatin1String("Ada"))
                    || stored[0][2].toString().contains(QLatin1String("Ada")))
            << stored[0][1].toString().toStdString() << " " << stored[0][2].toString().toStdString();
    }
}

} // namespace
} // namespace programtest
