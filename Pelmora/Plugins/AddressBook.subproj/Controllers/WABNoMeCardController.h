#pragma once

#include "WCKPerson.h"

#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <memory>

class QDialog;
class WABKPeoplePicker;

// The question asked at start when the contact store has no "me" card: the
// user picks their own card from the people picker, has a new one made, or
// answers later. Nothing needs a restart, and "Later" leaves the program as
// usable as before (an empty book included); it is remembered, so the
// question is not put again at the next starts. Reached by the class name
// "WABNoMeCardController".
class WABNoMeCardController : public QObject
{
    Q_OBJECT

public:
    // The user default set by "Later".
    static constexpr const char *answeredLaterKey = "WABNoMeCardAnsweredLater";

    explicit WABNoMeCardController(QObject *parent = nullptr);
    ~WABNoMeCardController() override;

    // Whether the store lacks a "me" card.
    static bool isNeeded();
    // Shows the question (on the main window) when it is needed and was not
    // answered "Later" before.
    Q_INVOKABLE bool askIfNeeded();
    // Shows the question when the store lacks a "me" card, also after an
    // earlier "Later" (the user asked for their card).
    Q_INVOKABLE bool ask();

    QDialog *noMeCardWindow();
    QPushButton *myCardButton() const { return m_myCard; }
    WABKPeoplePicker *picker() const { return m_picker.get(); }

    // "This Is My Card": the picker's last selected contact becomes "me".
    bool myCardButtonActivated();
    // "Create My Card": a new contact becomes "me" and opens for editing.
    WCKPersonPtr createMyCardActivated();
    // "Later".
    void laterButtonActivated();
    void contactSelectionChanged();

private:
    bool makeMe(const WCKPersonPtr &person);

    std::unique_ptr<WABKPeoplePicker> m_picker;
    QPointer<QDialog> m_window;
    QPointer<QPushButton> m_myCard;
};
