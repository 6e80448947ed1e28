#include "WABAppearanceController.h"

#include "WABAppearanceApplier.h"
#include "WABAppearanceView.h"
#include "WABModuleRegistration.h"
#include "WABServices.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QMainWindow>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using platform::defaults;

WABAppearanceController *appearanceInstance = nullptr;

void registerAppearancePane()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAppearanceController"),
                                           [] { return WABAppearanceController::sharedInstance(); });
}

QImage paneIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A palette: a rounded board with four paint spots.
    p.setPen(QPen(QColor(120, 92, 60), 1.2));
    p.setBrush(QColor(226, 196, 150));
    p.drawEllipse(QRectF(2, 5, 28, 22));
    p.setPen(Qt::NoPen);
    const QColor spots[] = {QColor(220, 50, 50), QColor(50, 110, 220), QColor(60, 170, 80), QColor(240, 200, 40)};
    const QPointF places[] = {{10, 11}, {17, 9}, {23, 13}, {22, 20}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(spots[i]);
        p.drawEllipse(places[i], 3, 3);
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(10, 20), 3, 3);
    return image;
}

} // namespace

PELMORA_REGISTER_MODULE(WABAppearanceController, registerAppearancePane)

WABAppearanceController *WABAppearanceController::sharedInstance()
{
    if (!appearanceInstance)
        appearanceInstance = new WABAppearanceController;
    return appearanceInstance;
}

WABAppearanceController::WABAppearanceController() = default;

WABAppearanceController::~WABAppearanceController()
{
    if (appearanceInstance == this)
        appearanceInstance = nullptr;
}

void WABAppearanceController::setupPreferences()
{
    if (m_view)
        return;
    const QString title = platform::localizedString(QStringLiteral("Appearance"), QStringLiteral("NV4Strings"));
    m_item = std::make_unique<WPKIconbarPrefItem>(title);
    m_item->setTitle(title);
    m_item->setCategoryName(platform::localizedString(QStringLiteral("General"), QStringLiteral("NV4Strings")));
    m_item->setImage(paneIcon());

    m_view = std::make_unique<WABAppearanceView>();
    WABAppearanceView *view = m_view.get();
    connect(view, &WABAppearanceView::changed, this, [this] { m_hasBeenChanged = true; });
    connect(view, &WABAppearanceView::alternateRowToggled, this, [this] { m_hasBeenChanged = true; });
    connect(view, &WABAppearanceView::labelSwitchToggled, this,
            [this](WABAppearanceView::LabelSwitch which, bool on) { labelSwitchToggled(which, on); });
    connect(view, &WABAppearanceView::brightnessMoved, this, [this](double level) {
        defaults().setDouble(level, QStringLiteral("WABLabelControllerColorBrightness"));
        refreshExample();
        redrawMainWindow();
    });
    connect(view, &WABAppearanceView::checkBoxStyleChosen, this, [this](int item) {
        defaults().setInteger(WABAppearanceSettings::storedForCheckBoxItem(item),
                              QStringLiteral("TaskCheckBoxButtonMode"));
        m_hasBeenChanged = true;
    });

    // The factory values only before anything of this pane was stored: the
    // label switches are stored as soon as the factory values are shown, so
    // a later start loads what the user chose instead of resetting it.
    if (defaults().objectForKey(QStringLiteral("AppearanceIndex")).isValid()
        || defaults().objectForKey(WABAppearanceView::labelKey(WABAppearanceView::ColorText)).isValid())
        loadPreferences();
    else
        defaultsActivated(nullptr);
}

WPKIconbarPrefItem *WABAppearanceController::iconbarPrefItem()
{
    setupPreferences();
    return m_item.get();
}

QWidget *WABAppearanceController::preferencesClientView()
{
    setupPreferences();
    return m_view.get();
}

WABAppearanceView *WABAppearanceController::view() const
{
    return m_view.get();
}

void WABAppearanceController::loadPreferences()
{
    if (!m_view)
        return;
    const WABAppearance stored = WABAppearanceSettings::load(defaults());
    m_view->setAppearance(stored);
    // The check-box style goes back at once in its mapped form.
    defaults().setInteger(WABAppearanceSettings::storedForCheckBoxItem(stored.checkBoxItem),
                          QStringLiteral("TaskCheckBoxButtonMode"));
    showLabelSettings();
    // The first save after loading stores and applies everything.
    m_hasBeenChanged = true;
}

void WABAppearanceController::defaultsActivated(QObject *)
{
    if (!m_view)
        setupPreferences();
    m_view->setAppearance(WABAppearanceSettings::factory());
    defaults().setInteger(WABAppearanceSettings::storedForCheckBoxItem(0), QStringLiteral("TaskCheckBoxButtonMode"));
    WABAppearanceSettings::storeLabelFactoryValues(defaults());
    showLabelSettings();
    m_hasBeenChanged = true;
}

void WABAppearanceController::savePreferences()
{
    if (!m_hasBeenChanged || !m_view)
        return;
    const WABAppearance chosen = m_view->appearance();
    m_widthChanged = WABAppearanceSettings::store(chosen, defaults());
    WABAppearanceApplier::applySaved(chosen, m_widthChanged, defaults());
    m_hasBeenChanged = false;
}

void WABAppearanceController::displayPreferencesTab(int index)
{
    setupPreferences();
    if (index >= 0 && index < m_view->tabs()->count())
        m_view->tabs()->setCurrentIndex(index);
}

void WABAppearanceController::applyAppearance()
{
    WABAppearanceApplier::applyStored(defaults());
}

void WABAppearanceController::showLabelSettings()
{
    for (int which = 0; which < 5; ++which) {
        const auto label = WABAppearanceView::LabelSwitch(which);
        m_view->setLabelSwitch(label, defaults().boolForKey(WABAppearanceView::labelKey(label)));
    }
    m_view->setBrightness(defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
    refreshExample();
}

void WABAppearanceController::labelSwitchToggled(int which, bool on)
{
    defaults().setBool(on, WABAppearanceView::labelKey(WABAppearanceView::LabelSwitch(which)));
    refreshExample();
    redrawMainWindow();
}

void WABAppearanceController::refreshExample()
{
    if (!m_view)
        return;
    m_view->refreshExample(defaults().boolForKey(QStringLiteral("WABLabelControllerColorText")),
                           defaults().boolForKey(QStringLiteral("WABLabelControllerColorIcon")),
                           defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground")),
                           defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
}

void WABAppearanceController::redrawMainWindow()
{
    // The lists read the label keys as they draw: redrawing the main window
    // recolours them at once.
    QMainWindow *window = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    if (window)
        window->update();
    if (window && window->centralWidget()) {
        const QList<QWidget *> children = window->centralWidget()->findChildren<QWidget *>();
        for (QWidget *child : children)
            child->update();
    }
}
