// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "platform/application.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/regularfile.h"
#include "translations.h"

#include <array>
#include <cstdio>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#ifndef Q_OS_WIN
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Their descriptions are in the language installed when they are made.
struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("shell", "Show this help and exit.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("shell", "Show the program's version and exit.")};
};

// "-reverse" and "-stylesheet" are Qt's own options, not the letters -r -e -v ... run
// together, so a single dash starts a long option as it does for Qt.
void describe(QCommandLineParser& parser, const Options& options)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    //: %1 is the program's name, which stays as it is.
    parser.setApplicationDescription(
        QCoreApplication::translate("shell", "%1: a text editor, a statistics calculator, a file "
                                             "manager, an image viewer and a calendar in one "
                                             "window.")
            .arg(platform::applicationTitle()));
    parser.addOption(options.help);
    parser.addOption(options.version);
    //: The name of the argument in the help's first line, and in the list of arguments.
    const QString file = QCoreApplication::translate("shell", "FILE");
    parser.addPositionalArgument(
        file,
        QCoreApplication::translate("shell", "A file or folder to open: a folder in the file "
                                             "manager, a BMP, ICO, WMF, GIF or JPEG picture in "
                                             "the image viewer, any other file in the text "
                                             "editor."),
        QStringLiteral("[%1...]").arg(file));
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The MIME types of the pictures the image viewer shows, by their canonical names.
bool isShownPicture(const QMimeType& type)
{
    static const std::array<QString, 5> pictureTypes{
        QStringLiteral("image/bmp"), QStringLiteral("image/vnd.microsoft.icon"),
        QStringLiteral("image/wmf"), QStringLiteral("image/gif"), QStringLiteral("image/jpeg")};
    for (const QString& picture : pictureTypes) {
        if (type.inherits(picture))
            return true;
    }
    return false;
}

} // namespace

namespace shell {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("fiveinone"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FIVEINONE_VERSION));
}

std::optional<int> answerWithoutWindow(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // Unknown options are no reason to refuse help: Qt's own are among them here.
    parser.parse(arguments);
    if (!parser.isSet(options.help) && !parser.isSet(options.version))
        return std::nullopt;

    // The help text names the program as it was started, which it takes from the application,
    // and is described again once the user's language is installed.
    QCoreApplication application(argc, argv);
    if (parser.isSet(options.help)) {
        installTranslations(application);
        QCommandLineParser translated;
        const Options translatedOptions;
        describe(translated, translatedOptions);
        print(stdout, translated.helpText());
    } else {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    }
    return 0;
}

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    if (!parser.parse(arguments))
        return {{}, parser.errorText()};
    return {parser.positionalArguments(), {}};
}

#ifdef Q_OS_WIN

ResolvedPath resolvePath(const QString& path)
{
    return {QFileInfo(path).absoluteFilePath(), {}};
}

#else

// Qt's own working folder is read into a buffer of the system's path limit, and is empty when
// the folder is deeper: a relative path would then be taken from "/". The C library's getcwd
// walks up from the folder itself, at any depth and with the name's exact bytes.
ResolvedPath resolvePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return {path, {}};
    char* const folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) {
        //: %1 is the system's reason, a fragment without a full stop.
        return {path, QCoreApplication::translate(
                          "shell", "The working folder can't be found (%1), so no path "
                                   "relative to it can be opened.")
                          .arg(platform::systemReason(errno))};
    }
    const QByteArray absolute = QByteArray(folder) + '/' + platform::encodeFileName(path);
    std::free(folder);
    if (absolute.size() >= PATH_MAX) {
        const QLocale locale;
        //: %1 and %2 are numbers of bytes.
        return {path, QCoreApplication::translate(
                          "shell", "The working folder lies deeper than the system can name in "
                                   "a path (%1 bytes with the file's name, of at most %2), so "
                                   "no path relative to it can be opened. Start the program "
                                   "from a folder higher up.")
                          .arg(locale.toString(absolute.size()), locale.toString(PATH_MAX - 1))};
    }
    return {platform::decodeFileName(absolute), {}};
}

#endif

// The file is looked at by its exact bytes: a name that is not UTF-8 is that file, not the
// namesake the locale's conversion would make of it.
PathKind pathKind(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo file(path);
    if (!file.exists())
        return PathKind::Missing;
    if (file.isDir())
        return PathKind::Folder;
    if (!file.isFile())
        return PathKind::Document;
#else
    struct stat status = {};
    if (path.isEmpty() || ::stat(platform::encodeFileName(path).constData(), &status) != 0)
        return PathKind::Missing;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    if (!S_ISREG(status.st_mode))
        return PathKind::Document;
#endif
    const QMimeDatabase types;
    if (isShownPicture(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)))
        return PathKind::Picture;
    QFile file;
    if (!platform::openRegularFile(path, file, {}) && isShownPicture(types.mimeTypeForData(&file)))
        return PathKind::Picture;
    return PathKind::Document;
}

QString missingPathLine(const QString& path)
{
    //: %1 is the program's command, fiveinone; %2 the path as given.
    return QCoreApplication::translate("shell", "%1: %2: there is no file or folder of that name")
               .arg(QCoreApplication::applicationName(), platform::shownPath(path)) +
           QLatin1Char('\n');
}

QString refusedPathLine(const QString& path, const QString& refusal)
{
    //: %1 is the program's command, fiveinone; %2 the path as given; %3 why it is refused.
    return QCoreApplication::translate("shell", "%1: %2: %3")
               .arg(QCoreApplication::applicationName(), platform::shownPath(path), refusal) +
           QLatin1Char('\n');
}

QString refusalLines(const QString& error)
{
    //: %1 is the program's command, fiveinone; %2 what is wrong with the command line.
    return QCoreApplication::translate("shell", "%1: %2\nTry '%1 --help'.")
               .arg(QCoreApplication::applicationName(), error) +
           QLatin1Char('\n');
}

} // namespace shell
