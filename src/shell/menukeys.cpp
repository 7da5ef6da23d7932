// SPDX-License-Identifier: GPL-3.0-or-later
#include "menukeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The application's style, but allowing what some styles allow and others don't: the menu
// bar's own keyboard visits, begun by Alt on its own.
class AltKeyNavigationStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for every bar, kept until the application ends: a widget's style must outlive it.
QStyle* altKeyNavigationStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new AltKeyNavigationStyle(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// F10 does what Alt on its own does: the bar is given Alt pressed and released. Watches the
// keys of the whole application, since they go to whichever control has the focus, and takes
// only those meant for a widget of the bar's window: a dialog keeps its F10.
class F10Key : public QObject
{
public:
    explicit F10Key(QMenuBar& bar) : QObject(&bar), m_bar(bar)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_F10 || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_bar.window())
            return false;
        // The three events in which the bar sees a lone Alt, as the keyboard sends them.
        QKeyEvent shortcutOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        for (QKeyEvent* alt : {&shortcutOverride, &press, &release})
            QCoreApplication::sendEvent(&m_bar, alt);
        return true;
    }

private:
    QMenuBar& m_bar;
};

} // namespace

void installMenuKeys(QMenuBar& bar)
{
    bar.setStyle(altKeyNavigationStyle());
    new F10Key(bar);
    // A clicked entry stays the bar's current one, where its next keyboard visit would start;
    // every visit starts at the first entry.
    QObject::connect(&bar, &QMenuBar::triggered, &bar, [&bar]() { bar.setActiveAction(nullptr); });
}
