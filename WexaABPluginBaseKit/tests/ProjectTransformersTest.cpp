#include "ProjectBrowserFixture.h"
#include "WABProjectStatusArrayController.h"
#include "WABProjectValueTransformers.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectStatusTransformers, TextsWarningsAndTheStatusList)
{
    WABProjectStatusValueTransformer status;
    WABWarningStatusValueTransformer warning;
    const struct
    {
        int code;
        const char *text;
        bool warningHidden;
    } cases[] = {
        {0, "Not Started Yet", false}, {1, "Delayed", true},  {2, "Delegated", false}, {4, "Completed", true},
        {8, "In Progress", false},     {16, "On Hold", true}, {32, "Cancelled", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(status.transformedValue(c.code).toString(), QString::fromLatin1(c.text)) << c.code;
        EXPECT_EQ(warning.transformedValue(c.code).toBool(), c.warningHidden) << c.code;
    }
    EXPECT_FALSE(status.transformedValue(64).isValid()) << "a code without a text";
    EXPECT_FALSE(warning.transformedValue(QVariant()).toBool()) << "a missing status counts as 0";

    const QVariantList entries = WABProjectStatusArrayController::statusEntries();
    QList<int> order;
    for (const QVariant &entry : entries)
        order << entry.toMap().value(QStringLiteral("value")).toInt();
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 16, 4, 8, 32}));
    EXPECT_EQ(entries.at(3).toMap().value(QStringLiteral("displayValue")).toString(), QStringLiteral("On Hold"));
    // Reverse: a status entry gives back its code.
    EXPECT_EQ(status.reverseTransformedValue(entries.at(3)).toInt(), 16);
}

TEST(ProjectOverdueTransformer, WholeDaysOnAFixedClock)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    WABProjectOverdueValueTransformer transformer([now] { return now; });
    const struct
    {
        qint64 secondsFromNow;
        const char *text;
    } cases[] = {
        {36 * 3600, "Project due in 1 day"},
        {4 * 3600, ""},
        {-4 * 3600, ""},
        {-36 * 3600, "Project overdue since 1 day"},
        {5 * 86400 + 60, "Project due in 5 days"},
        {2 * 86400 - 60, "Project due in 1 day"},
        {-3 * 86400 - 60, "Project overdue since 3 days"},
        {-2 * 86400, "Project overdue since 2 days"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(transformer.transformedValue(now.addSecs(c.secondsFromNow)).toString(),
                  QString::fromLatin1(c.text))
            << c.secondsFromNow;
    }
    EXPECT_FALSE(transformer.transformedValue(QVariant()).isValid());
}

using ProjectProcessTransformer = ProjectBrowserFixture;

TEST_F(ProjectProcessTransformer, NameDomainAndStepCount)
{
    const struct
    {
        const char *name;
        const char *domain;
        bool isDefault;
        int steps;
        const char *text;
    } cases[] = {
        {"Design", "Web", false, 4, "Design (Web) - 4 steps"},
        {"Design", "", false, 1, "Design - 1 step"},
        {"Whatever", "", true, 0, "No Defined Process - No step"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABProjectProcessValueTransformer::processDescription(QString::fromLatin1(c.name),
                                                                        QString::fromLatin1(c.domain), c.isDefault,
                                                                        c.steps),
                  QString::fromLatin1(c.text));
    }

    WABProject *project = newProject(QStringLiteral("Site"));
    ASSERT_TRUE(project->process());
    project->process()->setName(QStringLiteral("Design"));
    project->process()->setDomain(QStringLiteral("Web"));
    project->process()->setIsDefaultProcess(false);
    for (const char *step : {"Brief", "Mock-ups", "Build"})
        addStep(project, QString::fromLatin1(step));
    WABProjectProcessValueTransformer transformer;
    EXPECT_EQ(transformer.transformedValue(QVariant::fromValue<QObject *>(project->process())).toString(),
              QStringLiteral("Design (Web) - 3 steps"));
    EXPECT_FALSE(transformer.transformedValue(QVariant()).isValid());
}

} // namespace
