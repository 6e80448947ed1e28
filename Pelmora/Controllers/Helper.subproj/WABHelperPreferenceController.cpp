#include "WABHelperPreferenceController.h"

#include "WABPaneSupport.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/Painting.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace hk = platform::hotkeys;

namespace {

const char *const comboKeys[3] = {hk::sunslateKey, hk::taskQuickEntryKey, hk::eventQuickEntryKey};

// A field that shows a combination and takes the keys pressed in it.
class HotKeyField : public QLineEdit
{
public:
    HotKeyField(WABHelperPreferenceController *owner, int field)
        : m_owner(owner)
        , m_field(field)
    {
        setReadOnly(true);
        setMinimumWidth(180);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
            || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        m_owner->noteKeyBroadcast(m_field, hk::comboFromQtKey(key, int(event->modifiers())));
    }

private:
    WABHelperPreferenceController *m_owner;
    int m_field;
};

} // namespace

struct WABHelperPreferenceController::Private
{
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> view;
    std::array<QLineEdit *, 3> fields{};
    std::array<QToolButton *, 3> clearButtons{};
    QComboBox *followUp = nullptr;
    std::array<KeyCombo, 3> combos{hk::defaultSunslate(), hk::defaultTaskQuickEntry(), hk::defaultEventQuickEntry()};
    bool changed = false;
};

bool WABHelperPreferenceController::assignCombination(std::array<KeyCombo, 3> &combos, int field, const KeyCombo &combo)
{
    if (field < 0 || field > 2)
        return false;
    combos[size_t(field)] = combo;
    for (int other = 0; other < 3; ++other) {
        if (other != field && combos[size_t(other)] == combo)
            combos[size_t(other)] = KeyCombo::clear();
    }
    return true;
}

QColor WABHelperPreferenceController::fieldColour(const KeyCombo &combo)
{
    return combo.isValid() ? QColor(Qt::black) : platform::namedGray();
}

WABHelperPreferenceController *WABHelperPreferenceController::sharedInstance()
{
    static WABHelperPreferenceController *instance = new WABHelperPreferenceController;
    return instance;
}

WABHelperPreferenceController::WABHelperPreferenceController(QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
    d->item.reset(WABPaneSupport::makeIconItem(QStringLiteral("HelperId"), QString(), QString(), QImage()));
}

WABHelperPreferenceController::~WABHelperPreferenceController() = default;

void WABHelperPreferenceController::setupPreferences()
{
    d->item->setCategoryName(QStringLiteral("General"));
    d->item->setTitle(QStringLiteral("Hot Keys"));
    d->item->setImage(WABPaneSupport::paneImage(QStringLiteral("K"), QColor(150, 100, 40)));
}

WPKIconbarPrefItem *WABHelperPreferenceController::iconbarPrefItem()
{
    return d->item.get();
}

QWidget *WABHelperPreferenceController::preferencesClientView()
{
    return d->view.get();
}

void WABHelperPreferenceController::preferencesWillDisplayPreferencesClient(WPKPreferenceClient *)
{
    platform::DistributedNotificationCenter::defaultCenter().postNotification(QString::fromLatin1(hk::disableNotification));
    if (!d->view) {
        d->view = std::make_unique<QWidget>();
        auto *form = new QFormLayout(d->view.get());
        const char *titles[3] = {"Show the day board:", "New task:", "New event:"};
        for (int field = 0; field < 3; ++field) {
            d->fields[size_t(field)] = new HotKeyField(this, field);
            auto *clear = new QToolButton;
            clear->setText(QStringLiteral("\u2715"));
            clear->setAutoRaise(true);
            connect(clear, &QToolButton::clicked, this, [this, field] { clearField(field); });
            d->clearButtons[size_t(field)] = clear;
            auto *row = new QHBoxLayout;
            row->addWidget(d->fields[size_t(field)]);
            row->addWidget(clear);
            form->addRow(QString::fromLatin1(titles[field]), row);
        }
        // The tag is the modifier that, held on OK, keeps the helper's quick
        // entry open for the next one: 0 Command, 1 Option, 2 Control, named
        // by the keys they are on here (as the combinations are).
        d->followUp = new QComboBox;
        d->followUp->addItem(QStringLiteral("Ctrl"), 0);
        d->followUp->addItem(QStringLiteral("Alt"), 1);
        d->followUp->addItem(QStringLiteral("Super"), 2);
        connect(d->followUp, &QComboBox::activated, this, &WABHelperPreferenceController::followUpPopUpActivated);
        form->addRow(QStringLiteral("Follow-up key:"), d->followUp);
        form->addRow(QString(), new QLabel(QStringLiteral("Hold it on OK of a quick entry to keep it open for another one.")));
        form->addRow(QString(), new QLabel(QStringLiteral("Click a field, then press the keys to use.")));
    }
    loadPreferences();
    d->view->setFocus();
}

void WABHelperPreferenceController::loadPreferences()
{
    if (d->changed)
        return;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.synchronize();
    // Removing and adding the helper's domain again reads what it wrote since.
    defaults.removeSuiteNamed(QString::fromLatin1(hk::helperDefaultsDomain));
    defaults.addSuiteNamed(QString::fromLatin1(hk::helperDefaultsDomain));
    const KeyCombo fallbacks[3] = {hk::defaultSunslate(), hk::defaultTaskQuickEntry(), hk::defaultEventQuickEntry()};
    for (int field = 0; field < 3; ++field) {
        const QVariant stored = defaults.objectForKey(QString::fromLatin1(comboKeys[field]));
        d->combos[size_t(field)] = stored.isValid() ? KeyCombo::fromPlist(stored) : fallbacks[field];
    }
    if (d->followUp) {
        // Any other value means Command to the helper.
        const int index = d->followUp->findData(int(defaults.integerForKey(QString::fromLatin1(hk::followUpKey))));
        d->followUp->setCurrentIndex(std::max(index, 0));
    }
    refreshContents();
}

void WABHelperPreferenceController::refreshContents()
{
    for (int field = 0; field < 3; ++field) {
        QLineEdit *text = d->fields[size_t(field)];
        if (!text)
            continue;
        const KeyCombo &combo = d->combos[size_t(field)];
        text->setText(combo.displayString());
        QPalette palette = text->palette();
        palette.setColor(QPalette::Text, fieldColour(combo));
        text->setPalette(palette);
        d->clearButtons[size_t(field)]->setVisible(!combo.isClear());
        if (text->hasFocus())
            text->selectAll();
    }
}

void WABHelperPreferenceController::noteKeyBroadcast(int field, const KeyCombo &combo)
{
    platform::log(QStringLiteral("WABHelperPreferenceController noteKeyBroadcast"));
    if (assignCombination(d->combos, field, combo))
        d->changed = true;
    else
        WABPaneSupport::beep();
    refreshContents();
}

void WABHelperPreferenceController::clearField(int field)
{
    if (field < 0 || field > 2)
        return;
    d->combos[size_t(field)] = KeyCombo::clear();
    d->changed = true;
    refreshContents();
}

void WABHelperPreferenceController::followUpPopUpActivated()
{
    d->changed = true;
}

void WABHelperPreferenceController::savePreferences()
{
    if (d->view)
        d->view->setFocus();
    auto &center = platform::DistributedNotificationCenter::defaultCenter();
    if (!d->changed) {
        center.postNotification(QString::fromLatin1(hk::enableNotification));
        return;
    }
    QVariantMap info;
    for (int field = 0; field < 3; ++field)
        info.insert(QString::fromLatin1(comboKeys[field]), d->combos[size_t(field)].plist());
    info.insert(QString::fromLatin1(hk::followUpKey), d->followUp ? d->followUp->currentData().toInt() : 0);
    center.postNotification(QString::fromLatin1(hk::changedNotification), info);
    d->changed = false;
}

const std::array<WABHelperPreferenceController::KeyCombo, 3> &WABHelperPreferenceController::combinations() const
{
    return d->combos;
}

bool WABHelperPreferenceController::somethingReallyChanged() const { return d->changed; }
QLineEdit *WABHelperPreferenceController::comboField(int field) const { return d->fields.at(size_t(field)); }
QToolButton *WABHelperPreferenceController::clearButton(int field) const { return d->clearButtons.at(size_t(field)); }
QComboBox *WABHelperPreferenceController::followUpPopUp() const { return d->followUp; }
