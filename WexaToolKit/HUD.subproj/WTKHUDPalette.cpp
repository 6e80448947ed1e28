#include "WTKHUDPalette.h"

QPalette wtkHUDPalette(const QPalette &base)
{
    QPalette hud = base;
    const QColor panel(38, 38, 40);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        hud.setColor(role, panel);
    hud.setColor(QPalette::AlternateBase, QColor(46, 46, 48));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        hud.setColor(role, QColor(235, 235, 235));
    hud.setColor(QPalette::Highlight, QColor(80, 110, 170));
    hud.setColor(QPalette::HighlightedText, Qt::white);
    hud.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return hud;
}
