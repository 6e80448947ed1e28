#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The dictionary forms of projects, processes and steps come back from the
// clipboard, where any program can put data: before one is loaded it is
// checked against the fixed schema below, with limits. Only the listed keys
// are ever read; unique ids of projects, processes, steps, custom fields and
// roles must be canonical unique ids.
//
// Dictionary forms also answer a few of the questions the objects answer, so
// code can read a form and a stored object alike.
namespace WABProjectForms {

// Limits of a form taken from outside.
constexpr int maximumSteps = 1000;
constexpr int maximumResourcesPerKey = 10000;

// Empty when the form may be loaded, else what is wrong with it.
QString problemWithProjectForm(const QVariantMap &form);
QString problemWithProcessForm(const QVariantMap &form);
QString problemWithStepForm(const QVariantMap &form);

// A project form's process's whole-process step, and its ordinary steps.
QVariantMap entireProcessStep(const QVariantMap &projectForm);
QVariantList steps(const QVariantMap &projectForm);
// A process form's steps (already in chain order), first and last.
QVariantList orderedSteps(const QVariantMap &processForm);
QVariantMap firstStep(const QVariantMap &processForm);
QVariantMap lastStep(const QVariantMap &processForm);
// A step form's summary with " (<percent> %)" when it carries a percentage.
QString stepSummary(const QVariantMap &stepForm);

} // namespace WABProjectForms
