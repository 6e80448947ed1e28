#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the the program API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// the program itself and its own tests can include it.
//

#include "WABProjectEditionController.h"
#include "WABProjectStepResourceOutlineView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTableWidget>

class WTKCalendarComboBox;
class WTKIdentityImageView;
class WTKStarView;

// The editor's controls, made with its view.
struct WABProjectEditionController::Fields
{
    QLabel *bigTitle = nullptr;
    QLineEdit *summary = nullptr;
    QLineEdit *location = nullptr;
    QLineEdit *url = nullptr;
    // The priority: a level of squares, and its name beside it.
    WTKStarView *priority = nullptr;
    QLabel *priorityText = nullptr;
    QComboBox *status = nullptr;
    QSpinBox *percent = nullptr;
    // Typed (0) or computed from the completed steps (1), and the computed
    // percentage told in words.
    QComboBox *percentMode = nullptr;
    QLabel *percentAutomaticText = nullptr;
    QCheckBox *hasStart = nullptr;
    WTKCalendarComboBox *start = nullptr;
    QCheckBox *hasDue = nullptr;
    WTKCalendarComboBox *due = nullptr;
    // The completion date, shown while the status is Completed.
    WTKCalendarComboBox *completed = nullptr;
    QFormLayout *generalForm = nullptr;
    QSpinBox *duration = nullptr;
    QPlainTextEdit *note = nullptr;
    QToolButton *stampButton = nullptr; // its menu: the time stamps

    // Categories and picture
    QPushButton *category = nullptr;
    QMenu *categoryMenu = nullptr;
    WTKIdentityImageView *picture = nullptr;

    // Steps & Resources
    QPushButton *processButton = nullptr;
    QMenu *processMenu = nullptr;
    QComboBox *steps = nullptr;
    QWidget *stepControls = nullptr;
    QCheckBox *hasStepDue = nullptr;
    WTKCalendarComboBox *stepDue = nullptr;
    QComboBox *stepStatus = nullptr;
    QPointer<WABProjectStepResourceOutlineView> resources;

    // Custom Fields
    QTableWidget *customFields = nullptr;
};
