#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QVariant>

#include <QComboBox>
class QLabel;

// A file dialog (never the desktop's own, so it can carry widgets) with an
// accessory view under the file browser: the few choices an export or an
// import needs. The panels below build their controls in it; their callers
// fill the pop-ups they own, run the dialog and read the choices before
// cleaning the accessory view up.
class WABAccessoryFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit WABAccessoryFileDialog(QWidget *parent = nullptr);
    ~WABAccessoryFileDialog() override;

    QWidget *accessoryView() const { return m_accessoryView; }

    // A frame of the strings table, given as "{{x, y}, {w, h}}" measured from
    // the bottom left of a view of the given height, turned into the view's
    // own top-left coordinates; empty when the text does not parse.
    static QRect frameFromString(const QString &text, int viewHeight);
    static QRect storedFrame(const QString &key, int viewHeight);
    static QString text(const QString &key);

protected:
    // A new empty accessory view, 400 points wide and of the given height;
    // it stretches with the dialog.
    QWidget *makeAccessoryView(int height);
    // Puts the view under the file browser; it stays the dialog's.
    void installAccessoryView();
    // Deletes the accessory view with every control in it.
    void removeAccessoryView();

    // A right-aligned (or left-aligned) label owned by the accessory view.
    QLabel *addLabel(const QString &key, const QRect &frame, Qt::Alignment alignment = Qt::AlignRight);
    // The encoding pop-up with its label, "Automatic" chosen; `raise` moves
    // both up (as the data-type row sits above it).
    QComboBox *addEncodingControls(int raise = 0);
    // The separating-character combo box and its label, "," preset.
    QComboBox *addCharacterControls(const QRect &labelFrame, const QRect &boxFrame);

    QPointer<QWidget> m_accessoryView;
};

// The chosen item's represented object; none when nothing is chosen.
QVariant WABRepresentedObject(const QComboBox *popUp);
