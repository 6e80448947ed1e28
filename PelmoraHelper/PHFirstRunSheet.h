#pragma once

#include <QDialog>
#include <QString>

namespace platform {
class UserDefaults;
}

// The help shown the first time the Day Board or the quick task panel comes
// up: which keys bring them up, and a button to change those keys. Once it
// has been dismissed (either button) it is shown no more, for either.
class PHFirstRunSheet : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *boardKey = "PHSunslateWindowFirstAppearance";
    static constexpr const char *quickEntryKey = "PHTaskQuickEntryWindowFirstAppearance";

    // Whether the help is still due under that key (a key never set: due).
    static bool isDue(const platform::UserDefaults &defaults, const char *key);
    // The help with the texts of the board's and the quick task's
    // combinations in place of "{sunslate.combo}" and "{taskQE.combo}".
    static QString text(const QString &boardCombo, const QString &taskCombo);

    PHFirstRunSheet(platform::UserDefaults &defaults, const QString &boardCombo, const QString &taskCombo,
                    QWidget *parent = nullptr);

Q_SIGNALS:
    void changeKeysRequested();
};
