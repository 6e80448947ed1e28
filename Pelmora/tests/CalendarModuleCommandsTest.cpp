// The commands the tasks and events module controllers pass on to their
// selected source, the same over both kinds: the calendar's moves with their
// sender (or without it to a source that takes none) and the period commands
// named after the kind.

#include "WABEventController.h"
#include "WABTaskController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A local source that writes down the commands it receives.
class CalendarModuleCommandsSource : public QObject
{
    Q_OBJECT

public:
    QStringList heard;

public Q_SLOTS:
    void nextYear(QObject *sender) { heard << QStringLiteral("nextYear %1").arg(sender ? sender->objectName() : "-"); }
    void previousMonth(QObject *sender)
    {
        heard << QStringLiteral("previousMonth %1").arg(sender ? sender->objectName() : "-");
    }
    // Takes no sender: the command reaches it all the same.
    void todayActivated() { heard << QStringLiteral("todayActivated"); }
    void allEventsActivated() { heard << QStringLiteral("allEventsActivated"); }
    void monthEventsActivated() { heard << QStringLiteral("monthEventsActivated"); }
    void allTasksActivated() { heard << QStringLiteral("allTasksActivated"); }
    void dayTasksActivated() { heard << QStringLiteral("dayTasksActivated"); }
    void searchActivated(QObject *) { heard << QStringLiteral("searchActivated"); }
    void exportAll(QObject *) { heard << QStringLiteral("exportAll"); }
};

struct CalendarModuleEvents
{
    using Module = WABEventController;
    static inline const QString localSource = QStringLiteral("WABEventLocalController");
    static void periodCommands(Module &module)
    {
        module.allEventsActivated();
        module.monthEventsActivated();
    }
    static inline const QStringList periodHeard{QStringLiteral("allEventsActivated"),
                                                QStringLiteral("monthEventsActivated")};
};

struct CalendarModuleTasks
{
    using Module = WABTaskController;
    static inline const QString localSource = QStringLiteral("WABTaskLocalController");
    static void periodCommands(Module &module)
    {
        module.allTasksActivated();
        module.dayTasksActivated();
    }
    static inline const QStringList periodHeard{QStringLiteral("allTasksActivated"),
                                                QStringLiteral("dayTasksActivated")};
};

template <class Kind>
class CalendarModuleCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = platform::ClassRegistry::registrations();
        // Before the views are built the selected source is the local one,
        // found by its class name.
        platform::ClassRegistry::registerClass(Kind::localSource, [this] { return &source; });
        module = std::make_unique<typename Kind::Module>();
        sender.setObjectName(QStringLiteral("menu"));
    }
    void TearDown() override
    {
        module.reset();
        platform::ClassRegistry::setRegistrations(saved);
    }

    platform::ClassRegistry::Registrations saved;
    CalendarModuleCommandsSource source;
    QObject sender;
    std::unique_ptr<typename Kind::Module> module;
};

using CalendarModuleKinds = ::testing::Types<CalendarModuleEvents, CalendarModuleTasks>;
TYPED_TEST_SUITE(CalendarModuleCommands, CalendarModuleKinds);

TYPED_TEST(CalendarModuleCommands, MovesReachTheSelectedSourceWithTheirSenderOrWithout)
{
    this->module->nextYear(&this->sender);
    this->module->previousMonth();
    this->module->todayActivated(&this->sender);
    // A command the source does not answer goes nowhere, quietly.
    this->module->nextMonth(&this->sender);
    EXPECT_EQ(this->source.heard,
              (QStringList{QStringLiteral("nextYear menu"), QStringLiteral("previousMonth -"),
                           QStringLiteral("todayActivated")}));
}

TYPED_TEST(CalendarModuleCommands, PeriodCommandsAreNamedAfterTheKind)
{
    TypeParam::periodCommands(*this->module);
    EXPECT_EQ(this->source.heard, TypeParam::periodHeard);
}

TYPED_TEST(CalendarModuleCommands, NothingShownTakesNoSearchNorExport)
{
    // Before the views are built no source is shown: the search and the
    // exports reach no one (the selected source does not get them).
    this->module->searchActivated(&this->sender);
    this->module->exportAll(&this->sender);
    EXPECT_TRUE(this->source.heard.isEmpty());
}

} // namespace

#include "CalendarModuleCommandsTest.moc"
