#include "platform/ui/Alert.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace platform {

namespace {

QMutex responderLock;
Alert::Responder &responderSlot()
{
    static Alert::Responder responder;
    return responder;
}

// Counts the responders set: an answer still waiting for the event loop
// belongs to the responder of its own count.
quint64 &responderGeneration()
{
    static quint64 generation = 0;
    return generation;
}

Alert::Responder currentResponder(quint64 *generation = nullptr)
{
    QMutexLocker locker(&responderLock);
    if (generation)
        *generation = responderGeneration();
    return responderSlot();
}

QMessageBox::Icon iconFor(AlertRequest::Style style)
{
    switch (style) {
    case AlertRequest::Style::Informational:
        return QMessageBox::Information;
    case AlertRequest::Style::Warning:
        return QMessageBox::Warning;
    case AlertRequest::Style::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

int escapeIndex(const QStringList &buttons, int asked = -1)
{
    if (asked >= 0 && asked < buttons.size())
        return asked;
    const int cancel = buttons.indexOf(QStringLiteral("Cancel"));
    if (cancel >= 0)
        return cancel;
    return buttons.size() >= 3 ? int(buttons.size()) - 1 : -1;
}

// Builds the dialog; the buttons' indexes are kept in their "alertIndex" property.
QMessageBox *makeBox(const AlertRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent ? parent->window() : nullptr);
    box->setIcon(iconFor(request.style));
    box->setText(request.messageText);
    box->setInformativeText(request.informativeText);
    QStringList titles = request.buttons;
    if (titles.isEmpty())
        titles << QStringLiteral("OK");
    const int escape = escapeIndex(titles, request.escapeButton);
    for (int i = 0; i < titles.size(); ++i) {
        QPushButton *button = box->addButton(titles.at(i), QMessageBox::ActionRole);
        button->setProperty("alertIndex", i);
        if (i == 0)
            box->setDefaultButton(button);
        if (i == escape)
            box->setEscapeButton(button);
    }
    if (!request.suppressionText.isEmpty())
        box->setCheckBox(new QCheckBox(request.suppressionText, box));
    if (!request.choices.isEmpty()) {
        // The pop-up goes under the texts, above the buttons (the box has
        // laid out its parts by now).
        auto *row = new QWidget(box);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(request.choicesLabel, row);
        auto *choices = new QComboBox(row);
        choices->setObjectName(QStringLiteral("alertChoices"));
        choices->addItems(request.choices);
        label->setBuddy(choices);
        rowLayout->addWidget(label);
        rowLayout->addWidget(choices);
        rowLayout->addStretch(1);
        auto *grid = qobject_cast<QGridLayout *>(box->layout());
        auto *buttonBox = box->findChild<QDialogButtonBox *>();
        if (grid && buttonBox) {
            const int index = grid->indexOf(buttonBox);
            int at = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &at, &column, &rows, &columns);
            grid->removeWidget(buttonBox);
            grid->addWidget(row, at, 1, 1, grid->columnCount() - 1);
            grid->addWidget(buttonBox, at + 1, column, rows, columns);
        } else if (box->layout()) {
            box->layout()->addWidget(row);
        }
    }
    if (parent)
        box->setWindowModality(Qt::WindowModal);
    return box;
}

AlertAnswer answerOf(const QMessageBox *box)
{
    AlertAnswer answer;
    if (const QAbstractButton *clicked = box->clickedButton()) {
        const QVariant index = clicked->property("alertIndex");
        answer.button = index.isValid() ? index.toInt() : -1;
    }
    answer.suppressed = box->checkBox() && box->checkBox()->isChecked();
    if (const auto *choices = box->findChild<QComboBox *>(QStringLiteral("alertChoices")))
        answer.choice = choices->currentIndex();
    return answer;
}

} // namespace

AlertAnswer Alert::run(const AlertRequest &request, QWidget *parent)
{
    if (const Responder responder = currentResponder())
        return responder(request);
    // The box is a child of the window it is asked over; that window may be
    // closed and deleted while the box waits (the program closing its
    // windows), taking the box with it: the question then counts as its
    // escape button.
    QPointer<QMessageBox> box = makeBox(request, parent);
    box->exec();
    if (!box) {
        // As Escape would: a lone button is its own escape.
        const QStringList titles = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
        const int escape = escapeIndex(titles, request.escapeButton);
        AlertAnswer gone;
        gone.button = escape >= 0 ? escape : (titles.size() == 1 ? 0 : -1);
        return gone;
    }
    const AlertAnswer answer = answerOf(box);
    delete box;
    return answer;
}

void Alert::show(const AlertRequest &request, QWidget *parent,
                 std::function<void(const AlertAnswer &)> done)
{
    quint64 generation = 0;
    if (currentResponder(&generation)) {
        // Answered later on the event loop, as the dialog would be, by the
        // responder that took the alert. One replaced meanwhile (the code
        // that set it has finished, and what it answered with may be gone)
        // leaves the alert unanswered.
        QTimer::singleShot(0, [generation, request, done] {
            quint64 now = 0;
            const Responder responder = currentResponder(&now);
            if (!responder || now != generation)
                return;
            const AlertAnswer answer = responder(request);
            if (done)
                done(answer);
        });
        return;
    }
    QMessageBox *box = makeBox(request, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, done](int) {
        if (done)
            done(answerOf(box));
    });
    if (parent) {
        box->open();
        return;
    }
    // open() makes a dialog window-modal, which blocks nothing when it has
    // no window: an alert asked over none blocks the whole program instead,
    // as one that waits does.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void Alert::setResponder(Responder responder)
{
    QMutexLocker locker(&responderLock);
    responderSlot() = std::move(responder);
    ++responderGeneration();
}

bool Alert::hasResponder()
{
    return bool(currentResponder());
}

AlertAnswer runInformationalAlert(const QString &message, const QString &informative, QWidget *parent)
{
    AlertRequest request;
    request.style = AlertRequest::Style::Informational;
    request.messageText = message;
    request.informativeText = informative;
    return Alert::run(request, parent);
}

} // namespace platform
