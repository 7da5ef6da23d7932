// SPDX-License-Identifier: GPL-3.0-or-later
// Refusing a bad command line with exit status 1 whether or not a display is there.
#include "displayfallback.h"

#include "platform/filenames.h"

#include <cstdio>
#include <QCoreApplication>
#include <QGuiApplication>

namespace shell {

namespace {

const QString windowless = QStringLiteral("offscreen");

// What the application object said while it was made, formatted as Qt's own handler writes it.
QStringList& heldMessages()
{
    static QStringList messages;
    return messages;
}

// Qt takes "-platform" and "--platform" alike; a platform named there overrides the variable.
bool namesPlatform(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            return true;
    }
    return false;
}

} // namespace

QString platformsEndingWindowless(const QString& chosen)
{
    // Qt's window system on Linux when the variable names none.
    const QString platforms = chosen.isEmpty() ? QStringLiteral("xcb") : chosen;
    return platforms + QLatin1Char(';') + windowless;
}

DisplayFallback::DisplayFallback(int argc, char* argv[])
{
#ifdef Q_OS_LINUX
    const QStringList arguments = platform::decodeArguments(argc, argv);
    m_platformsWereChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    m_chosenPlatforms = qgetenv("QT_QPA_PLATFORM");
    const QString chosen = QString::fromLocal8Bit(m_chosenPlatforms);
    if (namesPlatform(arguments) || chosen.contains(windowless))
        return;
    m_armed = true;
    qputenv("QT_QPA_PLATFORM", platformsEndingWindowless(chosen).toLocal8Bit());
    heldMessages().clear();
    m_previousHandler = qInstallMessageHandler(holdMessage);
    m_holding = true;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

DisplayFallback::~DisplayFallback()
{
    applicationMade();
}

void DisplayFallback::applicationMade()
{
    if (!m_holding)
        return;
    m_holding = false;
    qInstallMessageHandler(m_previousHandler);
    if (m_platformsWereChosen)
        qputenv("QT_QPA_PLATFORM", m_chosenPlatforms);
    else
        qunsetenv("QT_QPA_PLATFORM");
}

bool DisplayFallback::hasNoDisplay() const
{
    return m_armed && QGuiApplication::platformName() == windowless;
}

void DisplayFallback::releaseHeldMessages()
{
    for (const QString& line : std::as_const(heldMessages()))
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    heldMessages().clear();
}

void DisplayFallback::holdMessage(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message)
{
    heldMessages().append(qFormatLogMessage(type, context, message));
    // Not even the windowless platform could be had: the program ends here, with its reasons.
    if (type == QtFatalMsg)
        releaseHeldMessages();
}

QString noDisplayLine()
{
    //: %1 is the program's command, fiveinone.
    return QCoreApplication::translate("shell", "%1: there is no display to show the window on")
               .arg(QCoreApplication::applicationName()) +
           QLatin1Char('\n');
}

} // namespace shell
