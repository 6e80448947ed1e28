#include "MenuMnemonics.h"

#include <QAction>
#include <QActionEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include <algorithm>

namespace platform {

namespace {

// Where a text's mnemonic mark stands (the '&' before its letter), or -1.
qsizetype mnemonicMark(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i; // an escaped ampersand
            continue;
        }
        if (text.at(i + 1).isLetterOrNumber())
            return i;
    }
    return -1;
}

// The letter of a few commands whose mnemonic convention does not take
// their first letter.
QChar conventionalLetter(const QString &shown)
{
    static const struct
    {
        const char *text;
        char letter;
    } conventions[] = {{"Cut", 't'}, {"Select All", 'A'}, {"Preferences", 'e'}, {"Save As", 'A'}};
    QString bare = shown;
    while (bare.endsWith(QChar(0x2026)) || bare.endsWith(QLatin1Char('.')))
        bare.chop(1);
    for (const auto &convention : conventions)
        if (bare == QLatin1String(convention.text))
            return QLatin1Char(convention.letter);
    return {};
}

// The text without its mark, escaped ampersands kept.
QString withoutMnemonicMark(const QString &text)
{
    const qsizetype mark = mnemonicMark(text);
    return mark < 0 ? text : text.left(mark) + text.mid(mark + 1);
}

bool isMnemonicHost(const QAction *action)
{
    return action && !action->isSeparator() && !action->text().isEmpty();
}

QString takenLetters(const QWidget *host, const QAction *except)
{
    QString taken;
    for (const QAction *other : host->actions())
        if (other != except && isMnemonicHost(other))
            if (const QChar letter = mnemonicOf(other->text()); !letter.isNull())
                taken += letter;
    return taken;
}

class MnemonicKeeper : public QObject
{
public:
    explicit MnemonicKeeper(QWidget *host)
        : QObject(host)
        , m_host(host)
    {
        host->installEventFilter(this);
        for (QAction *action : host->actions())
            adopt(action);
    }

    static void keep(QWidget *host)
    {
        static const char kept[] = "pelmoraMnemonicsKept";
        if (!host || host->property(kept).toBool())
            return;
        host->setProperty(kept, true);
        new MnemonicKeeper(host);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_host && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged))
            adopt(static_cast<QActionEvent *>(event)->action());
        return false;
    }

private:
    void adopt(QAction *action)
    {
        if (!isMnemonicHost(action))
            return;
        if (QMenu *submenu = action->menu())
            keep(submenu);
        if (mnemonicMark(action->text()) >= 0)
            return;
        const QString marked = withMnemonic(action->text(), takenLetters(m_host, action));
        if (mnemonicMark(marked) < 0) {
            // No letter left for it: the marks this keeper chose are chosen
            // again, the texts with the fewest letters first.
            reassign();
            return;
        }
        setMarked(action, marked);
    }

    static void setMarked(QAction *action, const QString &marked)
    {
        action->setProperty(kChosen, marked);
        if (marked != action->text())
            action->setText(marked); // sends ActionChanged again: the text now has its mark
    }

    void reassign()
    {
        QList<QAction *> chosen;
        QString taken;
        for (QAction *action : m_host->actions()) {
            if (!isMnemonicHost(action))
                continue;
            if (mnemonicMark(action->text()) < 0 || action->property(kChosen).toString() == action->text())
                chosen << action;
            else
                taken += mnemonicOf(action->text());
        }
        const auto letters = [](const QAction *action) {
            QString distinct;
            for (const QChar c : withoutMnemonic(action->text()).toLower())
                if (c.isLetterOrNumber() && !distinct.contains(c))
                    distinct += c;
            return distinct.size();
        };
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&letters](const QAction *a, const QAction *b) { return letters(a) < letters(b); });
        QList<QString> marked;
        for (QAction *action : std::as_const(chosen)) {
            marked << withMnemonic(withoutMnemonicMark(action->text()), taken);
            if (const QChar letter = mnemonicOf(marked.last()); !letter.isNull())
                taken += letter;
        }
        for (qsizetype i = 0; i < chosen.size(); ++i)
            setMarked(chosen.at(i), marked.at(i));
    }

    static constexpr const char *kChosen = "pelmoraChosenMnemonic";
    QPointer<QWidget> m_host;
};

} // namespace

QString withoutMnemonic(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

QChar mnemonicOf(const QString &text)
{
    const qsizetype mark = mnemonicMark(text);
    return mark < 0 ? QChar() : text.at(mark + 1).toLower();
}

QString withMnemonic(const QString &text, const QString &taken)
{
    if (mnemonicMark(text) >= 0)
        return text;
    // Lone ampersands are texts of their own here ("Smith & Jones").
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        escaped += text.at(i);
        if (text.at(i) == QLatin1Char('&')) {
            escaped += QLatin1Char('&');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                ++i;
        }
    }
    const QString shown = withoutMnemonic(escaped);
    const auto isFree = [&taken](QChar c) { return c.isLetterOrNumber() && !taken.contains(c.toLower()); };

    // Candidate positions in the shown text, best first.
    QList<qsizetype> candidates;
    if (const QChar letter = conventionalLetter(shown); !letter.isNull())
        if (const qsizetype at = shown.indexOf(letter); at >= 0)
            candidates << at;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i).isLetterOrNumber() && (i == 0 || !shown.at(i - 1).isLetterOrNumber()))
            candidates << i;
    for (qsizetype i = 0; i < shown.size(); ++i)
        candidates << i;
    for (const qsizetype at : std::as_const(candidates)) {
        if (!isFree(shown.at(at)))
            continue;
        // The position in the escaped text: every '&' shown is two there.
        qsizetype escapedAt = at;
        for (qsizetype i = 0; i < at; ++i)
            if (shown.at(i) == QLatin1Char('&'))
                ++escapedAt;
        return escaped.left(escapedAt) + QLatin1Char('&') + escaped.mid(escapedAt);
    }
    return escaped;
}

void keepMnemonics(QMenuBar *bar)
{
    MnemonicKeeper::keep(bar);
    // F10 opens the first menu of the bar, as on the desktops of Linux.
    QWidget *window = bar->window();
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setObjectName(QStringLiteral("menuBarKey"));
    QPointer<QMenuBar> shown(bar);
    QObject::connect(f10, &QShortcut::activated, bar, [shown] {
        if (!shown)
            return;
        for (QAction *action : shown->actions()) {
            if (action->isVisible() && action->isEnabled() && action->menu()) {
                shown->setActiveAction(action);
                return;
            }
        }
    });
}

} // namespace platform
