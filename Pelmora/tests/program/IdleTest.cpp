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
    makeSampleRecords({QStringLiteral("Ada")}, 1);

    for (const QString &module : moduleNames()) {
        chooseModule(module);
        syncPast(1500); // past the delayed updates of a switch
        const double before = cpuSeconds();
        // The measured span itself: the processor time used over a stretch of doing nothing.
        QThread::sleep(5);
        const double used = cpuSeconds() - before;
        EXPECT_LT(used / 5.0, 0.02) << module.toStdString() << " used " << used << " s of processor time in 5 s";
    }
}

} // namespace
} // namespace programtest
