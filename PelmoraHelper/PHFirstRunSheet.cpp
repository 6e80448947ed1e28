#include "PHFirstRunSheet.h"

#include "PHStrings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ApplicationIcon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

bool PHFirstRunSheet::isDue(const platform::UserDefaults &defaults, const char *key)
{
    const QString name = QString::fromLatin1(key);
    return !defaults.objectForKey(name).isValid() || defaults.boolForKey(name);
}

QString PHFirstRunSheet::text(const QString &boardCombo, const QString &taskCombo)
{
    QString help = PHLocalized("FIRST_RUN_HELP",
                               "Pelmora Helper runs beside Pelmora from the start of your session.\n\n"
                               "Press {sunslate.combo} to show or hide the Day Board: today's events, birthdays "
                               "and tasks, a clock and the weather.\n\n"
                               "Press {taskQE.combo} to type a new task from anywhere.");
    return help.replace(QStringLiteral("{sunslate.combo}"), boardCombo).replace(QStringLiteral("{taskQE.combo}"), taskCombo);
}

PHFirstRunSheet::PHFirstRunSheet(platform::UserDefaults &defaults, const QString &boardCombo, const QString &taskCombo,
                                 QWidget *parent)
    : QDialog(parent, parent ? Qt::Sheet : Qt::Dialog)
{
    // The Day Board and the quick task panel float above every window; the
    // word on their keys comes up in front of them, not under them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(PHLocalized("Welcome to Pelmora Helper"));
    auto *help = new QLabel(text(boardCombo, taskCombo));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignJustify);
    auto *buttons = new QDialogButtonBox;
    QPushButton *change = buttons->addButton(PHLocalized("Change Keys..."), QDialogButtonBox::ActionRole);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Pelmora's icon beside the text: the helper is Pelmora's own.
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("applicationIcon"));
    icon->setPixmap(platform::applicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(help, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(change, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT changeKeysRequested();
    });
    // Dismissed once, by either button or by closing it: never again.
    connect(this, &QDialog::finished, this, [&defaults] {
        defaults.setBool(false, QString::fromLatin1(boardKey));
        defaults.setBool(false, QString::fromLatin1(quickEntryKey));
        defaults.synchronize();
    });
}
