// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace shell {

// The application object can't be made without a display, and only it knows Qt's own options
// (-style, -reverse, -display, ...) and takes them out of the command line, so that a mistake on
// the line can only be told once it is made. So that such a line is refused with exit status 1
// also where no display is, and a good one ends with a reason instead of an abort, Qt's
// windowless platform is the last choice of platform while the object is made, and what the
// window system says meanwhile is held back until the line is known to be good.
class DisplayFallback
{
public:
    // Before the application object is made, with the arguments it will be given.
    DisplayFallback(int argc, char* argv[]);
    ~DisplayFallback();
    DisplayFallback(const DisplayFallback&) = delete;
    DisplayFallback& operator=(const DisplayFallback&) = delete;

    // Once the application object is made: its messages go their usual way again.
    void applicationMade();

    // Whether the window system could not be reached, so that the program runs without a
    // window: a good command line then ends the program, as it can't show its window.
    bool hasNoDisplay() const;

    // Writes what was held back to standard error: the window system's own reasons.
    static void releaseHeldMessages();

private:
    static void holdMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message);

    bool m_armed = false;         // the windowless platform is the last choice
    bool m_holding = false;       // messages are held back
    QByteArray m_chosenPlatforms; // QT_QPA_PLATFORM as it was, given back once the object is made
    bool m_platformsWereChosen = false;
    QtMessageHandler m_previousHandler = nullptr;
};

// The platforms to try in turn when the windowless one is the last choice: those chosen by
// QT_QPA_PLATFORM (the window system's default when it is empty), then "offscreen".
QString platformsEndingWindowless(const QString& chosen);

// The line standard error gets when a good command line finds no display to show the window on.
QString noDisplayLine();

} // namespace shell
