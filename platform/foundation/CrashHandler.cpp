#include "platform/foundation/CrashHandler.h"
#include "platform/foundation/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <ucontext.h>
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
    // "<folder>/<program>_" ready; the handler appends time, pid and ".crash".
    char crashPrefix[argumentSize];
    size_t crashPrefixLength = 0;
    char crashPath[argumentSize + 64];
};

Prepared prepared;
// The reporter's environment, copied when the handler is installed: the
// live one may be in the middle of a change when the crash comes. Never
// freed while installed (a crash may come during the static destructors).
char **reporterEnvironment = nullptr;
char *reporterEnvironmentText = nullptr;
std::atomic<bool> reporterStarted{false};
std::atomic<bool> reportDone{false};
char alternateStack[64 * 1024];

// However the handler gets stuck (a lock the crash left taken, a loader
// lock under the unwinder), the alarm's default action still ends the
// process.
constexpr unsigned handlerTimeLimitSeconds = 10;
// A second thread crashing while the first reports waits this long for the
// first to end the process before it ends it itself.
constexpr int otherThreadWaitMilliseconds = 5000;
// The kernel's signal set: 64 signals on every Linux architecture but MIPS.
constexpr size_t kernelSignalSetSize = (NSIG - 1 + 7) / 8;

void writeTo(int fd, const char *text)
{
    const size_t length = std::strlen(text);
    ssize_t unused = ::write(fd, text, length);
    (void)unused;
}

void writeText(const char *text)
{
    writeTo(STDERR_FILENO, text);
}

// Decimal text of a non-negative number, without the C library.
void formatNumber(long long value, char *out)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 23);
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    out[count] = '\0';
}

void writeNumber(int fd, long long value)
{
    char text[24];
    formatNumber(value, text);
    writeTo(fd, text);
}

// "0x" and the address in 16 hexadecimal digits, without the C library.
void writeAddress(int fd, std::uintptr_t value)
{
    char text[2 + 2 * sizeof value + 1];
    text[0] = '0';
    text[1] = 'x';
    for (size_t i = 0; i < 2 * sizeof value; ++i)
        text[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof value - 1 - i))) & 0xf];
    text[sizeof text - 1] = '\0';
    writeTo(fd, text);
}

// Where the signal stopped the crashed thread: the instruction, and the
// return address a call through a bad pointer leaves (on the stack on x86,
// in the link register on ARM), which no unwinder reaches from a pc that
// lies in no code.
struct Interrupted
{
    bool known = false; // false without a context to read them from
    std::uintptr_t pc = 0;
    std::uintptr_t callerGuess = 0;
};

// Reads one word of this process without faulting on an unmapped address:
// the kernel answers EFAULT where a plain load would crash the handler.
std::uintptr_t readWord(std::uintptr_t address)
{
    std::uintptr_t word = 0;
    struct iovec local = { &word, sizeof word };
    struct iovec remote = { reinterpret_cast<void *>(address), sizeof word };
    if (::syscall(SYS_process_vm_readv, long(getpid()), &local, 1L, &remote, 1L, 0L) != long(sizeof word))
        return 0;
    return word;
}

Interrupted interruptedAt(const void *context)
{
    Interrupted at;
    if (!context)
        return at;
    const auto *uc = static_cast<const ucontext_t *>(context);
    at.known = true;
#if defined(__x86_64__)
    at.pc = std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    at.callerGuess = readWord(std::uintptr_t(uc->uc_mcontext.gregs[REG_RSP]));
#elif defined(__i386__)
    at.pc = std::uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
    at.callerGuess = readWord(std::uintptr_t(uc->uc_mcontext.gregs[REG_ESP]));
#elif defined(__aarch64__)
    at.pc = std::uintptr_t(uc->uc_mcontext.pc);
    at.callerGuess = std::uintptr_t(uc->uc_mcontext.regs[30]);
#else
    at.known = false;
    (void)uc;
#endif
    return at;
}

// Makes the interrupted state read as if the call to the bad address had
// returned at once to its caller (x86: the return address popped; ARM: the
// pc set to the link register), or back again when undo is set. The unwinder
// reads the crashed thread's registers from this very context, so with it
// changed it unwinds from the caller on. False where that is not known.
bool returnToCaller(void *context, const Interrupted &at, bool undo)
{
    auto *uc = static_cast<ucontext_t *>(context);
#if defined(__x86_64__)
    uc->uc_mcontext.gregs[REG_RIP] = greg_t(undo ? at.pc : at.callerGuess);
    uc->uc_mcontext.gregs[REG_RSP] += undo ? -greg_t(sizeof(void *)) : greg_t(sizeof(void *));
    return true;
#elif defined(__i386__)
    uc->uc_mcontext.gregs[REG_EIP] = greg_t(undo ? at.pc : at.callerGuess);
    uc->uc_mcontext.gregs[REG_ESP] += undo ? -greg_t(sizeof(void *)) : greg_t(sizeof(void *));
    return true;
#elif defined(__aarch64__)
    uc->uc_mcontext.pc = undo ? at.pc : at.callerGuess;
    return true;
#else
    (void)uc;
    (void)at;
    (void)undo;
    return false;
#endif
}

// The index of address among the frames backtrace() gave, or -1.
int frameIndex(void *const *frames, int count, std::uintptr_t address)
{
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<std::uintptr_t>(frames[i]) == address)
            return i;
    }
    return -1;
}

// The crashed thread's frames, one "#<n> 0x<address>" a line, from the
// instruction the signal stopped on outwards. backtrace() runs on the
// crashed thread (the handler does) and passes the signal frame, so the
// frames before the interrupted pc are the handler's own and are left out.
// When the unwinder stops short of that pc (the pc lies in no code, mostly
// a call through a freed or bad pointer), the pc is written alone and the
// unwinding starts again from the return address that call left: the
// caller's frame is marked as a guess, the ones after it are its callers.
void writeFrames(int fd, void *context)
{
    constexpr int maxFrames = 128;
    void *frames[maxFrames];
    const Interrupted at = interruptedAt(context);
    int number = 0;
    auto writeFrame = [&](std::uintptr_t address, const char *note) {
        writeTo(fd, "#");
        writeNumber(fd, number++);
        writeTo(fd, " ");
        writeAddress(fd, address);
        writeTo(fd, note);
        writeTo(fd, "\n");
    };
    auto writeAfter = [&](int count, int first, const char *firstNote) {
        for (int i = first; i < count; ++i)
            writeFrame(reinterpret_cast<std::uintptr_t>(frames[i]), i == first ? firstNote : "");
    };
    if (!at.known) {
        writeAfter(
            backtrace(frames, maxFrames), 0, ""); // no context to go by: every frame, the handler's too
        return;
    }
    // The pc goes first, before any unwinding: an unwinder that faults on
    // what the crash left (a library unloaded under it) still leaves it.
    writeFrame(at.pc, "");
    int count = backtrace(frames, maxFrames);
    const int interrupted = frameIndex(frames, count, at.pc);
    if (interrupted >= 0) {
        writeAfter(count, interrupted + 1, "");
        return;
    }
    if (at.callerGuess == 0)
        return;
    int caller = -1;
    if (returnToCaller(context, at, false)) {
        count = backtrace(frames, maxFrames);
        returnToCaller(context, at, true);
        caller = frameIndex(frames, count, at.callerGuess);
    }
    if (caller >= 0)
        writeAfter(count, caller, " (guessed)");
    else
        writeFrame(at.callerGuess, " (guessed)");
}

// Appends text at *end of buffer (capacity bytes), always terminated.
void append(char *buffer, size_t capacity, size_t *end, const char *text)
{
    while (*text && *end + 1 < capacity)
        buffer[(*end)++] = *text++;
    buffer[*end] = '\0';
}

// The crash file: only open, write, read and close, all safe in a handler.
void writeCrashFile(int signalNumber, const siginfo_t *info, void *context)
{
    if (prepared.crashPrefixLength == 0)
        return;
    char number[24];
    size_t end = 0;
    const long long now = static_cast<long long>(time(nullptr));
    append(prepared.crashPath, sizeof prepared.crashPath, &end, prepared.crashPrefix);
    formatNumber(now, number);
    append(prepared.crashPath, sizeof prepared.crashPath, &end, number);
    append(prepared.crashPath, sizeof prepared.crashPath, &end, "_");
    formatNumber(getpid(), number);
    append(prepared.crashPath, sizeof prepared.crashPath, &end, number);
    append(prepared.crashPath, sizeof prepared.crashPath, &end, ".crash");
    const int fd = open(prepared.crashPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeTo(fd, "Process: ");
    writeTo(fd, prepared.storage[6]);
    writeTo(fd, " [");
    writeNumber(fd, getpid());
    writeTo(fd, "]\nSignal: ");
    writeTo(fd, signalName(signalNumber));
    writeTo(fd, " (");
    writeNumber(fd, signalNumber);
    writeTo(fd, ")\nTime: ");
    writeNumber(fd, now);
    writeTo(fd, " seconds since 1970\nThread: ");
    writeNumber(fd, ::syscall(SYS_gettid));
    if (info
        && (signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGILL
            || signalNumber == SIGFPE)) {
        writeTo(fd, "\nFault address: ");
        writeAddress(fd, reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    writeTo(fd, "\n\nFrames:\n");
    writeFrames(fd, context);
    writeTo(fd, "\nMemory map:\n");
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char block[4096];
        ssize_t got;
        while ((got = read(maps, block, sizeof block)) > 0) {
            ssize_t unused = ::write(fd, block, size_t(got));
            (void)unused;
        }
        close(maps);
    }
    close(fd);
}

void restoreDefaultAction(int signalNumber)
{
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signalNumber, &standard, nullptr);
}

// Starts the reporter with the prepared argument vector and environment.
// The child is made with the raw system call, not the C library's fork(),
// which first runs the atfork handlers and takes the allocator's and
// stdio's locks: a crash inside malloc (or while another thread holds its
// lock) would leave the handler waiting on them for good. The child is a
// copy of this memory that only makes system calls before it executes.
void startReporter()
{
    const long child = ::syscall(SYS_clone, long(SIGCHLD), 0L, 0L, 0L, 0L);
    if (child != 0)
        return;
    // The reporter starts with no signal blocked (the crash's is, in this
    // handler) and every action at its default. A zero kernel sigaction is
    // SIG_DFL with no flags and an empty mask on every architecture.
    const unsigned long long noSignals[2] = {0, 0};
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, noSignals, nullptr, kernelSignalSetSize);
    const unsigned long long defaultAction[8] = {};
    for (int s = 1; s < NSIG; ++s)
        ::syscall(SYS_rt_sigaction, s, defaultAction, nullptr, kernelSignalSetSize);
    ::syscall(SYS_execve, prepared.argv[0], prepared.argv, reporterEnvironment);
    ::syscall(SYS_exit_group, 127);
}

// A thread that crashes while another one reports: the reporter is
// started once, so this one waits for the first to end the process.
void waitForReport()
{
    struct timespec step = {0, 10 * 1000 * 1000};
    for (int waited = 0; waited < otherThreadWaitMilliseconds && !reportDone.load(); waited += 10)
        nanosleep(&step, nullptr);
}

// Only async-signal-safe calls from here on: no allocation, no locks, no
// Qt; everything it reads was prepared at installation.
void catcher(int signalNumber, siginfo_t *info, void *context)
{
    restoreDefaultAction(SIGALRM);
    alarm(handlerTimeLimitSeconds);
    writeText("!!! Pelmora Just Crashed !!!\n");

    // The signal gets its default action back, so raising it again below
    // ends the process as the signal would have.
    restoreDefaultAction(signalNumber);

    if (!reporterStarted.exchange(true)) {
        writeCrashFile(signalNumber, info, context);
        if (!prepared.hasReporter) {
            writeText("Pelmora has crashed but was unable to launch its Crash Catcher Application, please "
                      "report this bug to Norvale !\n");
        } else {
            formatNumber(signalNumber, prepared.storage[prepared.signalSlot]);
            startReporter();
        }
        reportDone.store(true);
    } else {
        waitForReport();
    }
    // The signal is blocked while its handler runs: it is delivered, with
    // its default action, as soon as the handler returns.
    raise(signalNumber);
}

// Copies the current environment for the reporter.
void prepareEnvironment()
{
    size_t count = 0;
    size_t bytes = 0;
    for (char **entry = environ; entry && *entry; ++entry) {
        ++count;
        bytes += std::strlen(*entry) + 1;
    }
    auto *vector = new char *[count + 1];
    auto *text = new char[bytes + 1];
    char *at = text;
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(environ[i]) + 1;
        std::memcpy(at, environ[i], length);
        vector[i] = at;
        at += length;
    }
    vector[count] = nullptr;
    char **oldVector = reporterEnvironment;
    char *oldText = reporterEnvironmentText;
    reporterEnvironment = vector;
    reporterEnvironmentText = text;
    delete[] oldVector;
    delete[] oldText;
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

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGQUIT: return "SIGQUIT";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGSEGV: return "SIGSEGV";
    case SIGSYS: return "SIGSYS";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    default: return "signal";
    }
}

QString defaultCrashFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Pelmora");
}

QList<int> fatalSignals()
{
    return {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGXCPU, SIGXFSZ};
}

bool install(const QString &reporterPath, const QStringList &extraArguments, const QString &crashFolder)
{
    prepared.hasReporter = false;
    prepared.crashPrefixLength = 0;
    const QString program = ownProgramPath();
    // The program's name and path sit in the argument storage either way:
    // the crash file names them.
    copyArgument(6, QFile::encodeName(program));
    if (!crashFolder.isEmpty() && QDir().mkpath(crashFolder)) {
        QFile::setPermissions(crashFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray prefix = QFile::encodeName(crashFolder + QLatin1Char('/') + QFileInfo(program).fileName())
            + '_';
        if (prefix.size() < argumentSize) {
            std::memcpy(prepared.crashPrefix, prefix.constData(), size_t(prefix.size()));
            prepared.crashPrefix[prefix.size()] = '\0';
            prepared.crashPrefixLength = size_t(prefix.size());
        }
    }
    // The first backtrace loads what it needs; in the handler it must not.
    void *frames[4];
    backtrace(frames, 4);

    const QFileInfo reporter(reporterPath);
    if (!reporterPath.isEmpty() && reporter.isFile() && reporter.isExecutable()) {
        QList<QByteArray> arguments{QFile::encodeName(reporter.absoluteFilePath()),
                                    QByteArrayLiteral("--pid"),
                                    QByteArray::number(::getpid()),
                                    QByteArrayLiteral("--signal"),
                                    QByteArray(15, '0'),
                                    QByteArrayLiteral("--program"),
                                    QFile::encodeName(program),
                                    QByteArrayLiteral("--crash-folder"),
                                    QFile::encodeName(crashFolder)};
        for (const QString &extra : extraArguments)
            arguments.append(extra.toUtf8());
        bool fits = true;
        for (int i = 0; i < arguments.size(); ++i)
            fits = fits && copyArgument(i, arguments.at(i));
        if (fits) {
            prepareEnvironment();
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
        action.sa_sigaction = catcher;
        action.sa_flags = SA_ONSTACK | SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ok = sigaction(signalNumber, &action, nullptr) == 0 && ok;
    }
    return ok;
}

QString findReporter(const QString &programPath)
{
    const QString reporter
        = InstallLayout(QFileInfo(programPath).absolutePath()).internalProgram(QStringLiteral("WexaCrashCatcher"));
    return reporter.isEmpty() ? QString() : QFileInfo(reporter).canonicalFilePath();
}

} // namespace platform::crash
