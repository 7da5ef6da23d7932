// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/lists.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "shell/commandline.h"
#include "shell/displayfallback.h"
#include "shellfixture.h"
#include "testhelpers.h"

#include <algorithm>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <Qsci/qsciscintilla.h>
#include <QScopeGuard>
#include <vector>

#ifdef Q_OS_UNIX
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QTemporaryDir>

Q_DECLARE_METATYPE(shell::PathKind)

namespace {

using namespace testpictures;

// The first bytes of a placeable Windows metafile: its key, then a frame and a plain header.
QByteArray metafileHead()
{
    QByteArray head("\xD7\xCD\xC6\x9A", 4);
    head.append(18, '\0');
    head.append(QByteArray("\x01\x00\x09\x00\x00\x03", 6));
    head.append(12, '\0');
    return head;
}

// A whole one-pixel GIF: Qt's readers read GIF but can't write it.
QByteArray onePixelGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                      35);
}

QByteArray pictureBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readCommandLine_givesPathsOrTheError_data();
    void readCommandLine_givesPathsOrTheError();
    void displayFallback_endsTheChoiceWindowless_data();
    void displayFallback_endsTheChoiceWindowless();
    void pathKind_byNameOrContent_data();
    void pathKind_byNameOrContent();

    void textFile_opensAsIfPickedAndOpened();
    void picture_isShownInTheImageViewer_data();
    void picture_isShownInTheImageViewer();
    void folder_opensInTheFileManager();
    void missingPath_isToldAndNothingElseChanges();
    void unopenableFiles_getThePanelsMessageAndTheRestStillOpens();
    void severalPaths_eachGoesWhereItBelongs();
    void namedPipe_isNeverReadAndGetsTheEditorsMessage();
    void exactName_opensThatFileAndNotItsNamesake_data();
    void exactName_opensThatFileAndNotItsNamesake();
    void relativePath_inAWorkingFolderTooDeepToName_isRefused();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QVERIFY(writeBytes(path(name), bytes));
    }
    static bool shown(ShellFixture& shell, const QString& name)
    {
        QWidget* control = shell.control(name);
        return control && control->isVisibleTo(&shell.form);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void CommandLineTest::initTestCase()
{
    shell::nameApplication();
}

void CommandLineTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    write(QStringLiteral("notes.txt"), "First line\nSecond line\n");
    write(QStringLiteral("README"), "Plain words, no name ending.\n");
    write(QStringLiteral(".hidden"), "Hidden notes\n");
    write(QStringLiteral("quarters.bmp"), pictureBytes(quarters({80, 60}), "bmp"));
    write(QStringLiteral("beach.jpg"), pictureBytes(quarters({160, 120}), "jpeg"));
    write(QStringLiteral("BEACH.JPEG"), pictureBytes(quarters({160, 120}), "jpeg"));
    write(QStringLiteral("camera-shot"), pictureBytes(quarters({160, 120}), "jpeg"));
    write(QStringLiteral("small.ico"), pictureBytes(quarters({16, 16}), "ico"));
    write(QStringLiteral("dot.gif"), onePixelGif());
    write(QStringLiteral("drawing.wmf"), metafileHead());
    write(QStringLiteral("drawing-without-name"), metafileHead());
    write(QStringLiteral("photo.png"), pictureBytes(quarters({8, 8}), "png"));
    write(QStringLiteral("letter.jpg"), "Not a picture at all.\n");
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Albums")));
    QVERIFY(QFile::link(path(QStringLiteral("gone.txt")), path(QStringLiteral("broken-link"))));
}

void CommandLineTest::readCommandLine_givesPathsOrTheError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("error");

    const QString program = QStringLiteral("fiveinone");
    QTest::newRow("nothing") << QStringList{program} << QStringList{} << QString();
    QTest::newRow("files in order")
        << QStringList{program, QStringLiteral("b.jpg"), QStringLiteral("a.txt")}
        << QStringList{QStringLiteral("b.jpg"), QStringLiteral("a.txt")} << QString();
    QTest::newRow("names with blanks") << QStringList{program, QStringLiteral("my notes.txt")}
                                       << QStringList{QStringLiteral("my notes.txt")} << QString();
    QTest::newRow("a dash name after --")
        << QStringList{program, QStringLiteral("--"), QStringLiteral("-notes.txt")}
        << QStringList{QStringLiteral("-notes.txt")} << QString();
    QTest::newRow("unknown long option")
        << QStringList{program, QStringLiteral("--bogus"), QStringLiteral("a.txt")} << QStringList{}
        << QStringLiteral("Unknown option 'bogus'.");
    // One dash starts a long option, as Qt's own -reverse or -style do.
    QTest::newRow("unknown single-dash word")
        << QStringList{program, QStringLiteral("-rv")} << QStringList{}
        << QStringLiteral("Unknown option 'rv'.");
}

void CommandLineTest::readCommandLine_givesPathsOrTheError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, paths);
    QFETCH(QString, error);
    const shell::CommandLine line = shell::readCommandLine(arguments);
    QCOMPARE(line.error, error);
    QCOMPARE(line.paths, paths);
}

void CommandLineTest::displayFallback_endsTheChoiceWindowless_data()
{
    QTest::addColumn<QByteArray>("chosen"); // QT_QPA_PLATFORM; "unset" for none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("whileMade"); // the variable while the object is made

    const QStringList plain{QStringLiteral("fiveinone"), QStringLiteral("--bogus")};
    QTest::newRow("nothing chosen") << QByteArray("unset") << plain << QByteArray("xcb;offscreen");
    QTest::newRow("Wayland chosen")
        << QByteArray("wayland") << plain << QByteArray("wayland;offscreen");
    QTest::newRow("X11 before Wayland")
        << QByteArray("xcb;wayland") << plain << QByteArray("xcb;wayland;offscreen");
    // What the user chose is left alone: the windowless platform itself, or one named on the
    // command line, which Qt takes over the variable.
    QTest::newRow("windowless chosen")
        << QByteArray("offscreen") << plain << QByteArray("offscreen");
    QTest::newRow("platform named on the line")
        << QByteArray("unset")
        << QStringList{QStringLiteral("fiveinone"), QStringLiteral("-platform"),
                       QStringLiteral("xcb"), QStringLiteral("--bogus")}
        << QByteArray("unset");
}

// The variable is changed only while the application object is made, and given back after.
void CommandLineTest::displayFallback_endsTheChoiceWindowless()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, whileMade);
    const QByteArray before = qgetenv("QT_QPA_PLATFORM");
    const auto restore = qScopeGuard([before] { qputenv("QT_QPA_PLATFORM", before); });
    const auto variable = [] {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM")
                                                            : QByteArray("unset");
    };
    if (chosen == "unset")
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", chosen);
    std::vector<QByteArray> bytes;
    for (const QString& argument : std::as_const(arguments))
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    shell::DisplayFallback fallback(static_cast<int>(bytes.size()), argv.data());
    QCOMPARE(variable(), whileMade);
    fallback.applicationMade();
    QCOMPARE(variable(), chosen);
    // Here the application runs windowless: that tells of a missing display only where the
    // windowless platform was added as the last choice.
    QCOMPARE(fallback.hasNoDisplay(), whileMade.endsWith(";offscreen"));
}

void CommandLineTest::pathKind_byNameOrContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<shell::PathKind>("kind");

    using shell::PathKind;
    QTest::newRow("text file") << "notes.txt" << PathKind::Document;
    QTest::newRow("text without name ending") << "README" << PathKind::Document;
    QTest::newRow("hidden text file") << ".hidden" << PathKind::Document;
    QTest::newRow("bmp") << "quarters.bmp" << PathKind::Picture;
    QTest::newRow("jpg") << "beach.jpg" << PathKind::Picture;
    QTest::newRow("jpeg in capitals") << "BEACH.JPEG" << PathKind::Picture;
    QTest::newRow("jpeg by content alone") << "camera-shot" << PathKind::Picture;
    QTest::newRow("ico") << "small.ico" << PathKind::Picture;
    QTest::newRow("gif") << "dot.gif" << PathKind::Picture;
    QTest::newRow("wmf") << "drawing.wmf" << PathKind::Picture;
    QTest::newRow("wmf by content alone") << "drawing-without-name" << PathKind::Picture;
    // The viewer shows five kinds; any other file is a document.
    QTest::newRow("png") << "photo.png" << PathKind::Document;
    // Its name makes it a picture; the viewer then says it can't be shown.
    QTest::newRow("text named as a picture") << "letter.jpg" << PathKind::Picture;
    QTest::newRow("folder") << "Albums" << PathKind::Folder;
    QTest::newRow("missing") << "nowhere.txt" << PathKind::Missing;
    QTest::newRow("broken link") << "broken-link" << PathKind::Missing;
}

void CommandLineTest::pathKind_byNameOrContent()
{
    QFETCH(QString, name);
    QFETCH(shell::PathKind, kind);
    QCOMPARE(shell::pathKind(path(name)), kind);
}

void CommandLineTest::textFile_opensAsIfPickedAndOpened()
{
    ShellFixture shell;
    shell.form.show();
    shell.run(QStringLiteral("ST"));
    shell.form.openPaths({path(QStringLiteral("notes.txt"))});

    QVERIFY(shown(shell, QStringLiteral("Frame2")));
    QVERIFY(!shown(shell, QStringLiteral("Frame4")));
    auto* folders = shell.form.findChild<lists::DirList*>(QStringLiteral("Dir1"));
    auto* files = shell.form.findChild<lists::FileList*>(QStringLiteral("File1"));
    QCOMPARE(folders->path(), QDir::toNativeSeparators(m_folder->path()));
    QCOMPARE(files->fileName(), QStringLiteral("notes.txt"));
    QCOMPARE(shell.form.findChild<QLineEdit*>(QStringLiteral("Text4"))->text(),
             path(QStringLiteral("notes.txt")));
    QCOMPARE(shell.form.findChild<QsciScintilla*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("First line\nSecond line\n"));
    QVERIFY(shown(shell, QStringLiteral("Command9")));
    QVERIFY(shell.dialogs.messages().isEmpty());
}

void CommandLineTest::picture_isShownInTheImageViewer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected"); // in the viewer's file list

    QTest::newRow("listed jpg") << "beach.jpg"
                                << "beach.jpg";
    QTest::newRow("listed bmp") << "quarters.bmp"
                                << "quarters.bmp";
    // The list's pattern leaves these out; they are shown with no file selected.
    QTest::newRow("jpeg") << "BEACH.JPEG"
                          << "";
    QTest::newRow("jpeg without name ending") << "camera-shot"
                                              << "";
}

void CommandLineTest::picture_isShownInTheImageViewer()
{
    QFETCH(QString, name);
    QFETCH(QString, selected);
    ShellFixture shell;
    shell.form.show();
    shell.form.openPaths({path(name)});
    waitForLongWork(shell.form);

    QVERIFY(shown(shell, QStringLiteral("frmImage")));
    QVERIFY(!shown(shell, QStringLiteral("Frame2")));
    QVERIFY(!shown(shell, QStringLiteral("Command9")));
    auto* files = shell.form.findChild<lists::FileList*>(QStringLiteral("filImage"));
    QCOMPARE(files->path(), QDir::toNativeSeparators(m_folder->path()));
    QCOMPARE(files->fileName(), selected);
    QCOMPARE(shell.form.findChild<QLabel*>(QStringLiteral("lblImage"))->text(), path(name));
    // Drawn stretched over the box: its top left quarter is red, its bottom right yellow.
    auto* box = shell.form.findChild<QLabel*>(QStringLiteral("imgImage"));
    const QImage image = box->pixmap().toImage();
    QCOMPARE(image.size(), box->contentsRect().size() * box->devicePixelRatioF());
    const auto close = [](QRgb actual, QRgb expected) {
        return qAbs(qRed(actual) - qRed(expected)) < 40 &&
               qAbs(qGreen(actual) - qGreen(expected)) < 40 &&
               qAbs(qBlue(actual) - qBlue(expected)) < 40;
    };
    QVERIFY(close(image.pixel(image.width() / 4, image.height() / 4), red));
    QVERIFY(close(image.pixel(image.width() * 3 / 4, image.height() * 3 / 4), yellow));
    QVERIFY(shell.dialogs.messages().isEmpty());
}

void CommandLineTest::folder_opensInTheFileManager()
{
    ShellFixture shell;
    shell.form.show();
    shell.form.openPaths({path(QStringLiteral("Albums"))});

    QVERIFY(shown(shell, QStringLiteral("Frame5")));
    QVERIFY(!shown(shell, QStringLiteral("Frame2")));
    const QString folder = QDir::toNativeSeparators(path(QStringLiteral("Albums")));
    QCOMPARE(shell.form.findChild<lists::DirList*>(QStringLiteral("Dir2"))->path(), folder);
    QCOMPARE(shell.form.findChild<lists::FileList*>(QStringLiteral("File2"))->path(), folder);
    QVERIFY(shell.dialogs.messages().isEmpty());
}

void CommandLineTest::missingPath_isToldAndNothingElseChanges()
{
    ShellFixture shell;
    shell.form.show();
    const QString missing = path(QStringLiteral("nowhere.txt"));
    const QString before = shell.form.findChild<QLineEdit*>(QStringLiteral("Text4"))->text();
    shell.dialogs.answerMessage(platform::MessageAnswer::Ok);
    shell.form.openPaths({missing});

    QCOMPARE(shell.dialogs.messages().size(), 1);
    QCOMPARE(shell.dialogs.messages().at(0).text,
             QStringLiteral("The file could not be opened.\n\n%1\n\nThere is no file or folder "
                            "of that name.")
                 .arg(QDir::toNativeSeparators(missing)));
    QVERIFY(shown(shell, QStringLiteral("Frame2")));
    QCOMPARE(shell.form.findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), before);
    QVERIFY(!shown(shell, QStringLiteral("Command9")));
    QCOMPARE(shell::missingPathLine(QStringLiteral("no/such.txt")),
             QStringLiteral("fiveinone: no/such.txt: there is no file or folder of that name\n"));
}

// Each panel's own message box, and the window goes on to the next path.
void CommandLineTest::unopenableFiles_getThePanelsMessageAndTheRestStillOpens()
{
    ShellFixture shell;
    shell.form.show();
    shell.dialogs.answerMessage(platform::MessageAnswer::Ok);
    shell.dialogs.answerMessage(platform::MessageAnswer::Ok);
    shell.form.openPaths({path(QStringLiteral("letter.jpg")), path(QStringLiteral(".hidden")),
                          path(QStringLiteral("README"))});
    waitForLongWork(shell.form);

    // The picture is drawn off the window's thread, so its message may come after the
    // document's.
    QCOMPARE(shell.dialogs.messages().size(), 2);
    const auto saidOnce = [this, &shell](const QString& action, const QString& name) {
        const QString shownPath = QDir::toNativeSeparators(path(name));
        const QString opening =
            action + QStringLiteral("\n\n") + shownPath + QStringLiteral("\n\n");
        return std::count_if(shell.dialogs.messages().begin(), shell.dialogs.messages().end(),
                             [&opening](const auto& message) {
                                 return message.text.startsWith(opening);
                             }) == 1;
    };
    QVERIFY(
        saidOnce(QStringLiteral("The picture could not be shown."), QStringLiteral("letter.jpg")));
    QVERIFY(
        saidOnce(QStringLiteral("The document could not be opened."), QStringLiteral(".hidden")));
    QVERIFY(shell.form.findChild<QLabel*>(QStringLiteral("imgImage"))->pixmap().isNull());
    QVERIFY(shown(shell, QStringLiteral("Frame2")));
    QCOMPARE(shell.form.findChild<QsciScintilla*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("Plain words, no name ending.\n"));
    QVERIFY(shown(shell, QStringLiteral("Command9")));
}

void CommandLineTest::severalPaths_eachGoesWhereItBelongs()
{
    ShellFixture shell;
    shell.form.show();
    shell.form.openPaths({path(QStringLiteral("notes.txt")), path(QStringLiteral("Albums")),
                          path(QStringLiteral("beach.jpg"))});
    waitForLongWork(shell.form);

    QVERIFY(shown(shell, QStringLiteral("frmImage")));
    QVERIFY(!shown(shell, QStringLiteral("Frame5")));
    QVERIFY(!shown(shell, QStringLiteral("Frame2")));
    QCOMPARE(shell.form.findChild<QsciScintilla*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("First line\nSecond line\n"));
    QCOMPARE(shell.form.findChild<lists::DirList*>(QStringLiteral("Dir2"))->path(),
             QDir::toNativeSeparators(path(QStringLiteral("Albums"))));
    QCOMPARE(shell.form.findChild<QLabel*>(QStringLiteral("lblImage"))->text(),
             path(QStringLiteral("beach.jpg")));
    QVERIFY(shell.dialogs.messages().isEmpty());
}

// Reading a pipe with no writer would wait for ever.
void CommandLineTest::namedPipe_isNeverReadAndGetsTheEditorsMessage()
{
#ifdef Q_OS_UNIX
    const QString pipe = path(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(shell::pathKind(pipe), shell::PathKind::Document);
    ShellFixture shell;
    shell.form.show();
    shell.dialogs.answerMessage(platform::MessageAnswer::Ok);
    shell.form.openPaths({pipe});
    QCOMPARE(shell.dialogs.messages().size(), 1);
    QVERIFY2(shell.dialogs.messages().at(0).text.startsWith(
                 QStringLiteral("The document could not be opened.")),
             qPrintable(shell.dialogs.messages().at(0).text));
    QVERIFY(!shown(shell, QStringLiteral("Command9")));
#else
    QSKIP("Named pipes are made this way on Unix only.");
#endif
}

void CommandLineTest::exactName_opensThatFileAndNotItsNamesake_data()
{
    QTest::addColumn<bool>("relative"); // to the working folder, itself named by raw bytes
    QTest::newRow("absolute path") << false;
    QTest::newRow("relative path") << true;
}

// argv as the system hands it over: the byte 0xFF stands in the name, beside a namesake whose
// U+FFFD is what the locale's conversion would make of it.
void CommandLineTest::exactName_opensThatFileAndNotItsNamesake()
{
    QFETCH(bool, relative);
    const QByteArray folder = exactPath(m_folder->path(), rawName("dir"));
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QVERIFY(writeBytesExactly(folder + '/' + rawName("caf", ".txt"), "raw\n"));
    QVERIFY(writeBytesExactly(folder + '/' + namesakeName("caf", ".txt"), "namesake\n"));
    const QByteArray argument =
        relative ? rawName("caf", ".txt") : folder + '/' + rawName("caf", ".txt");
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(back >= 0 && ::chdir(folder.constData()) == 0);
    const char* const argv[] = {"fiveinone", argument.constData()};
    const shell::CommandLine line = shell::readCommandLine(platform::decodeArguments(2, argv));
    ShellFixture shell;
    shell.form.show();

    shell.form.openPaths(line.paths);

    const shell::ResolvedPath resolved = shell::resolvePath(line.paths.value(0));
    const bool returned = ::fchdir(back) == 0;
    ::close(back);
    QVERIFY(returned);
    QCOMPARE(line.paths.size(), 1);
    QCOMPARE(platform::encodeFileName(resolved.path), folder + '/' + rawName("caf", ".txt"));
    QCOMPARE(shell.form.findChild<QsciScintilla*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("raw\n"));
    QCOMPARE(
        platform::encodeFileName(shell.form.findChild<QLineEdit*>(QStringLiteral("Text4"))->text()),
        folder + '/' + rawName("caf", ".txt"));
    QVERIFY(shell.dialogs.messages().isEmpty());
    removeTreeExactly(platform::decodeFileName(folder));
}

// Deeper than the system can name in a path, the working folder has no name that a relative
// path could be joined to: the path is refused, never taken from another folder ("/").
void CommandLineTest::relativePath_inAWorkingFolderTooDeepToName_isRefused()
{
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(back >= 0);
    QVERIFY(QDir::setCurrent(m_folder->path()));
    const QByteArray step(200, 'd');
    int depth = 0;
    while (depth * (step.size() + 1) <= PATH_MAX + 200 && ::mkdir(step.constData(), 0755) == 0 &&
           ::chdir(step.constData()) == 0)
        ++depth;
    const bool deep = depth * (step.size() + 1) > PATH_MAX;
    const bool written = writeBytesExactly("notes.txt", "deep notes\n");
    const shell::ResolvedPath resolved = shell::resolvePath(QStringLiteral("notes.txt"));
    ShellFixture shell;
    shell.form.show();
    shell.dialogs.answerMessage(platform::MessageAnswer::Ok);
    shell.form.openPaths({QStringLiteral("notes.txt")});
    // Back out of the deep folders step by step: no path names them.
    ::unlink("notes.txt");
    for (; depth > 0; --depth) {
        if (::chdir("..") != 0 || ::rmdir(step.constData()) != 0)
            break;
    }
    const bool returned = ::fchdir(back) == 0;
    ::close(back);
    QVERIFY(returned);
    QVERIFY(deep && written);

    QVERIFY(!resolved.refusal.isEmpty());
    QCOMPARE(shell.dialogs.messages().size(), 1);
    QCOMPARE(shell.dialogs.messages().at(0).text,
             QStringLiteral("The file could not be opened.\n\nnotes.txt\n\n") +
                 platform::asSentence(resolved.refusal));
    QVERIFY(shell.form.findChild<QsciScintilla*>(QStringLiteral("Text1"))->text().isEmpty());
    QVERIFY(!shown(shell, QStringLiteral("Command9")));
    QCOMPARE(shell::refusedPathLine(QStringLiteral("notes.txt"), resolved.refusal),
             QStringLiteral("fiveinone: notes.txt: ") + resolved.refusal + QLatin1Char('\n'));
}

QTEST_MAIN(CommandLineTest)
#include "test_commandline.moc"
