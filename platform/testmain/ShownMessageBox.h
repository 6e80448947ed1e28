#pragma once

// The message box on screen, for tests that let the real dialog come up to
// see where it stands and what it says.

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

inline QMessageBox *shownMessageBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            return box;
    return nullptr;
}
