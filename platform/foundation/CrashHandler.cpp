#include "platform/foundation/CrashHandler.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

extern char **environ;

namespace platform::crash {

namespace {

constexpr int maxArguments = 32;
constexpr int argumentSize = 4096;

// All of it is filled before the handler can run; the handler only reads it,
// except the signal number, which it writes into its own buffer.
struct Prepared
{
    char storage[maxArguments][argumentSize];
    char *argv[maxArguments + 1];
    int signalSlot = -1; // index of the argument that receives the signal number
    bool hasReporter = false;
};

Prepared prepared;
std::atomic<bool> reporterStarted{false};
char alternateStack[64 * 1024];

void writeText(const char *text)
{
    const size_t length = std::strlen(text);
    ssize_t unused = ::write(STDERR_FILENO, text, length);
    (void)unused;
}

// Decimal text of a small non-negative number, without the C library.
void formatNumber(int value, char *out)
{
    char digits[16];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 15);
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    out[count] = '\0';
}

void catcher(int signalNumber)
{
    writeText("!!! Pelmora Just Crashed !!!\n");

    // The signal gets its default action back, so raising it again below
    // ends the process as the signal would have.
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signalNumber, &standard, nullptr);

    if (!reporterStarted.exchange(true)) {
        if (!prepared.hasReporter) {
            writeText("Pelmora has crashed but was unable to launch its Crash Catcher Application, please "
                      "report this bug to Norvale !\n");
        } else {
            formatNumber(signalNumber, prepared.storage[prepared.signalSlot]);
            const pid_t child = fork();
            if (child == 0) {
                // The reporter must not inherit the crashed program's handlers.
                for (int s = 1; s < NSIG; ++s)
                    signal(s, SIG_DFL);
                execve(prepared.argv[0], prepared.argv, environ);
                _exit(127);
            }
        }
    }
    // The signal is blocked while its handler runs: it is delivered, with
    // its default action, as soon as the handler returns.
    raise(signalNumber);
}

bool copyArgument(int index, const QByteArray &value)
{
    if (index >= maxArguments || value.size() >= argumentSize)
        return false;
    std::memcpy(prepared.storage[index], value.constData(), size_t(value.size()));
    prepared.storage[index][value.size()] = '\0';
    prepared.argv[index] = prepared.storage[index];
    return true;
}

QString ownProgramPath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

QList<int> fatalSignals()
{
    return {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGXCPU, SIGXFSZ};
}

bool install(const QString &reporterPath, const QStringList &extraArguments)
{
    prepared.hasReporter = false;
    const QFileInfo reporter(reporterPath);
    if (!reporterPath.isEmpty() && reporter.isFile() && reporter.isExecutable()) {
        QList<QByteArray> arguments{QFile::encodeName(reporter.absoluteFilePath()),
                                    QByteArrayLiteral("--pid"),
                                    QByteArray::number(::getpid()),
                                    QByteArrayLiteral("--signal"),
                                    QByteArray(15, '0'),
                                    QByteArrayLiteral("--program"),
                                    QFile::encodeName(ownProgramPath())};
        for (const QString &extra : extraArguments)
            arguments.append(extra.toUtf8());
        bool fits = true;
        for (int i = 0; i < arguments.size(); ++i)
            fits = fits && copyArgument(i, arguments.at(i));
        if (fits) {
            prepared.argv[arguments.size()] = nullptr;
            prepared.signalSlot = 4;
            prepared.hasReporter = true;
        }
    }

    // A stack overflow still reaches the handler.
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    bool ok = true;
    for (const int signalNumber : fatalSignals()) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = catcher;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ok = sigaction(signalNumber, &action, nullptr) == 0 && ok;
    }
    return ok;
}

QString findReporter(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    for (const QString &candidate : {folder + QStringLiteral("/WexaCrashCatcher"),
                                     folder + QStringLiteral("/../lib/pelmora/WexaCrashCatcher")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

} // namespace platform::crash
