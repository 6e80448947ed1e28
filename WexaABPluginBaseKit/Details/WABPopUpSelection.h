#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class WTKDetailsPopUpButton;

// The selected object of a details pop-up as a bindable property: setting
// it selects the item whose data equals the value; the user's choice of an
// item announces the item's data (and only then, so a binding writes back
// what the user chose and never what it set itself). Child of its pop-up.
class WABPopUpSelection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant selectedObject READ selectedObject WRITE setSelectedObject NOTIFY selectedObjectChosen)
public:
    explicit WABPopUpSelection(WTKDetailsPopUpButton *popUp);

    // The adapter of the pop-up, made on first use.
    static WABPopUpSelection *of(WTKDetailsPopUpButton *popUp);

    QVariant selectedObject() const;
    void setSelectedObject(const QVariant &value);

Q_SIGNALS:
    void selectedObjectChosen();

private:
    QPointer<WTKDetailsPopUpButton> m_popUp;
};
