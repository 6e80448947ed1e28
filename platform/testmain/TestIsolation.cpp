#include "TestIsolation.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>

#include <ctime>
#include <vector>

namespace testsupport {

namespace {

struct SavedState {
    platform::UserDefaults::Snapshot defaults;
    platform::ClassRegistry::Registrations classes;
    QList<QPointer<QWidget>> windows;
    QProcessEnvironment environment;
};

QList<QPointer<QWidget>> visibleWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

// Puts the process environment back as it was: variables the test set are
// removed, those it changed or removed are set again. The programs a later
// test starts inherit it.
void restoreEnvironment(const QProcessEnvironment &saved)
{
    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    bool zoneChanged = false;
    const auto changed = [&zoneChanged](const QString &name) {
        zoneChanged = zoneChanged || name == QLatin1String("TZ");
    };
    for (const QString &name : now.keys()) {
        if (!saved.contains(name)) {
            qunsetenv(name.toLocal8Bit().constData());
            changed(name);
        }
    }
    for (const QString &name : saved.keys()) {
        const QString value = saved.value(name);
        if (!now.contains(name) || now.value(name) != value) {
            qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
            changed(name);
        }
    }
    if (zoneChanged)
        tzset();
}

} // namespace

struct TestIsolation::Private {
    // One level for the suite, one for the test running in it.
    std::vector<SavedState> saved;

    void save()
    {
        saved.push_back({platform::UserDefaults::standardUserDefaults().snapshot(),
                         platform::ClassRegistry::registrations(), visibleWindows(),
                         QProcessEnvironment::systemEnvironment()});
    }

    void restore()
    {
        if (saved.empty())
            return;
        const SavedState state = std::move(saved.back());
        saved.pop_back();
        // What the test queued for the main thread (announcements of work
        // it waited for, queued calls) is delivered now, not into the next
        // test; then what it let go of is deleted, before what it may still
        // reach is reset.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &window : visibleWindows()) {
            if (window && !state.windows.contains(window))
                window->hide();
        }
        // A test that clicked or typed with a modifier (a click with Option)
        // leaves the application believing the key is still held; the
        // next test would read it as held. A key released with none clears it.
        if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
            QWidget receiver;
            QTest::keyRelease(&receiver, Qt::Key_Alt, Qt::NoModifier);
        }
        platform::ClassRegistry::setRegistrations(state.classes);
        // The settings a test made are put back, the program's registered
        // defaults kept: an object made once per process (the tasks list)
        // registers its defaults as it is made and reads them in every later
        // test, as it does in the program, where registrations last.
        platform::UserDefaults::standardUserDefaults().restore(state.defaults,
                                                               platform::UserDefaults::Registrations::Kept);
        restoreEnvironment(state.environment);
    }
};

TestIsolation::TestIsolation()
    : d(std::make_unique<Private>())
{
}

TestIsolation::~TestIsolation() = default;

void TestIsolation::OnTestSuiteStart(const ::testing::TestSuite &)
{
    d->save();
}

void TestIsolation::OnTestSuiteEnd(const ::testing::TestSuite &)
{
    d->restore();
}

void TestIsolation::OnTestStart(const ::testing::TestInfo &)
{
    d->save();
}

void TestIsolation::OnTestEnd(const ::testing::TestInfo &)
{
    d->restore();
}

} // namespace testsupport
