#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// One seam for every alert and question the program puts to the user.
//
// In the program an alert is a window-modal dialog on its parent's window (a
// sheet on the Mac) or an application-modal one without a parent. Tests
// install a responder that answers instead, so no dialog ever opens there.
struct AlertRequest
{
    enum class Style { Informational, Warning, Critical };

    Style style = Style::Warning;
    QString messageText;      // the bold first line
    QString informativeText;  // the explanation below it
    // Button titles, first one the default (Return); empty means one "OK".
    // A button titled "Cancel" (or the last of three or more) answers Escape.
    QStringList buttons;
    // The text of a "do not ask again" check box; empty for none.
    QString suppressionText;
    // The index of the button Escape answers in place of the rule above;
    // -1 keeps the rule.
    int escapeButton = -1;
    // A pop-up of choices under the text, after its label ("Contact: "), the
    // first one chosen at first; none when empty.
    QString choicesLabel;
    QStringList choices;
};

struct AlertAnswer
{
    // The index into the request's buttons of the one pressed (0 for the
    // default); -1 when the alert was dismissed without a choice.
    int button = -1;
    bool suppressed = false;
    // The index into the request's choices of the one chosen; -1 without
    // choices.
    int choice = -1;
};

class Alert
{
public:
    using Responder = std::function<AlertAnswer(const AlertRequest &)>;

    // Shows the alert and waits for the answer. With a parent the dialog is
    // window-modal on the parent's window.
    static AlertAnswer run(const AlertRequest &request, QWidget *parent = nullptr);

    // Shows the alert without waiting; done (when set) gets the answer later,
    // on the main thread. This is the form for alerts raised from a
    // callback, where a nested event loop must not run.
    static void show(const AlertRequest &request, QWidget *parent,
                     std::function<void(const AlertAnswer &)> done = {});

    // Replaces the dialog by a function (tests); an empty one restores the
    // dialog. An alert shown but not yet answered by the one replaced stays
    // unanswered.
    static void setResponder(Responder responder);
    static bool hasResponder();
};

// A shorthand for the common informational alert with one OK button.
AlertAnswer runInformationalAlert(const QString &message, const QString &informative,
                                  QWidget *parent = nullptr);

} // namespace platform
