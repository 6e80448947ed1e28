#pragma once

#include "WABKContactPrintPages.h"
#include "WABKPrintStyleController.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QMenu;
class WABKColorWell;
class WABKPictureChooser;
class QPlainTextEdit;
class WABKFontSizeComboBox;

// The "Envelopes" style: the envelope size and the unit its measures are
// shown in, the sender and recipient blocks, their texts and sizes, and
// quarter turns.
class WABKEnveloppePrintController : public WABKPrintStyleController
{
    Q_OBJECT
public:
    WABKEnveloppePrintController();

    WABKContactPrintPages::EnvelopeSettings settings() const;
    // Chooses a size entry by group and name; false when there is none.
    bool chooseSize(const QString &group, const QString &name);
    QVariantMap selectedEnveloppeTemplateAttributes() const { return m_size; }
    int units() const;
    void setUnits(int units);
    // Left, top, width, height of the two blocks in the shown unit.
    WABKPrintGeometry::EnvelopeBlocks blocks() const;
    int rotateCount() const { return m_rotateCount; }

    QComboBox *layoutPopUpButton() const { return m_sizes; }
    // The size pop-up's menu: one item per group of sizes, its sizes in a
    // submenu, the chosen one ticked.
    void fillSizeMenu(QMenu *menu) const;
    QPlainTextEdit *recipientTextView() const { return m_recipient; }
    QPlainTextEdit *senderTextView() const { return m_sender; }
    QCheckBox *printMeSwitchButton() const { return m_printMe; }
    QFontComboBox *enveloppeFontNamePopUpButton() const { return m_senderFamily; }
    QFontComboBox *enveloppeRecipientFontNamePopUpButton() const { return m_recipientFamily; }
    WABKColorWell *enveloppeFontColorWell() const { return m_senderColor; }
    WABKColorWell *enveloppeRecipientFontColorWell() const { return m_recipientColor; }
    WABKPictureChooser *enveloppeImageChooser() const { return m_picture; }
    // The sender picture; an empty path removes it.
    bool setSenderImagePath(const QString &path);

    void reloadWidgetsFromObject(platform::ManagedObject *templateObject) override;
    void saveSettingsToObject(platform::ManagedObject *templateObject) override;

public Q_SLOTS:
    void rotateEnveloppeCW();
    void rotateEnveloppeCCW();

private:
    void sizeChosen();
    // The sender's controls work only while the sender is printed.
    void enableSender();
    void fillDefaults();

    QVariantMap m_size;
    int m_rotateCount = 0;
    QComboBox *m_sizes = nullptr, *m_unit = nullptr;
    QList<QDoubleSpinBox *> m_positions; // sender l, t, w, h; recipient l, t, w, h
    QCheckBox *m_printMe = nullptr;
    QLineEdit *m_width = nullptr, *m_height = nullptr; // the envelope's measures, shown
    QPlainTextEdit *m_sender = nullptr, *m_recipient = nullptr;
    WABKFontSizeComboBox *m_senderSize = nullptr, *m_recipientSize = nullptr;
    QFontComboBox *m_senderFamily = nullptr, *m_recipientFamily = nullptr;
    WABKColorWell *m_senderColor = nullptr, *m_recipientColor = nullptr;
    WABKPictureChooser *m_picture = nullptr;
};
