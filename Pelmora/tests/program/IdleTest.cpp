// Left alone with records in every module, the program uses (almost) no
// processor time: nothing repaints, polls or spins while nobody works.

#include "ProgramFixture.h"

#include <QThread>

namespace programtest {
namespace {

using Idle = ProgramFixture;

TEST_F(Idle, EachModuleCostsUnderTwoPercentOfACore)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // A record in each module, made the way a person makes one.
    chooseModule(QStringLiteral("Events"));
    menu(QStringLiteral("File > New > New Event"));
    chooseModule(QStringLiteral("Tasks"));
    menu(QStringLiteral("File > New > New Task"));
    chooseModule(QStringLiteral("Projects"));
    menu(QStringLiteral("File > New > New Project"));
    for (const QJsonValue &window : windows()) {
        if (!window.toObject().value(QLatin1String("class")).toString().startsWith(QLatin1String("WABMainWindow")))
            closeWindow(window.toObject().value(QLatin1String("title")).toString());
    }

    for (const QString &module : {QStringLiteral("Contacts"), QStringLiteral("Tasks"), QStringLiteral("Events"),
                                  QStringLiteral("Communications"), QStringLiteral("Projects")}) {
        chooseModule(module);
        sync(1500); // past the delayed updates of a switch
        const double before = cpuSeconds();
        QThread::sleep(5);
        const double used = cpuSeconds() - before;
        EXPECT_LT(used / 5.0, 0.02) << module.toStdString() << " used " << used << " s of processor time in 5 s";
    }
}

} // namespace
} // namespace programtest
