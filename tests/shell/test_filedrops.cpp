// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window open where they belong, as named on the command line; text
// dropped into the editing box is inserted there as before.
#include "lists/lists.h"
#include "platform/filenames.h"
#include "shell/filedrops.h"
#include "shellfixture.h"
#include "testhelpers.h"

#include <memory>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <Qsci/qsciscintilla.h>
#include <QTemporaryDir>
#include <QWindow>

namespace {

constexpr Qt::DropActions fileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// What a drag's source offers: a file manager's list of file URLs (as the wire carries them,
// percent-escaped bytes), text, or both.
std::unique_ptr<QMimeData> uriList(const QByteArray& lines)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), lines);
    return data;
}

QByteArray fileUrl(const QByteArray& path)
{
    return "file://" + path.toPercentEncoding("/");
}

// A drag's data that counts how often its files are read: from another program, each read is a
// round trip to that program, which the window's thread waits for.
class CountedFiles : public QMimeData
{
public:
    explicit CountedFiles(const QByteArray& lines)
    {
        setData(QStringLiteral("text/uri-list"), lines);
    }
    int reads() const { return m_reads; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == QLatin1String("text/uri-list"))
            ++m_reads;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    mutable int m_reads = 0;
};

// How the window answered a drag.
struct DropAnswer
{
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags the data over the point of the window and drops it there, as the window system hands
// a drag to the window: enter, a move, the drop, each to the window, which passes them on to
// the control under the point that takes drops (or keeps them itself).
DropAnswer dropOn(Form1& form, QWidget* target, const QMimeData& data,
                  Qt::DropActions actions = fileManagerActions,
                  Qt::DropAction proposed = Qt::CopyAction)
{
    QWindow* window = form.windowHandle();
    const QPointF point = target->mapTo(&form, QPointF(target->rect().center()));
    QDragEnterEvent enter(point.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QCoreApplication::sendEvent(window, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return {};
    }
    QDropEvent drop(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(move.dropAction());
    QCoreApplication::sendEvent(window, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

} // namespace

class FileDropsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void droppedFiles_areTheLocalFilesOnly_data();
    void droppedFiles_areTheLocalFilesOnly();
    void fileDrop_opensTheFileWhereverItLands_data();
    void fileDrop_opensTheFileWhereverItLands();
    void fileDrop_opensEachWhereItBelongs();
    void fileDrop_isTakenAsACopyNeverAMove_data();
    void fileDrop_isTakenAsACopyNeverAMove();
    void fileDrop_asksAboutUnsavedTextOnceTheDropIsOver_data();
    void fileDrop_asksAboutUnsavedTextOnceTheDropIsOver();
    void fileDrop_ofAMissingFile_isTold();
    void fileDrag_readsItsFilesOnceAsTheMouseMoves();
    void exactName_opensThatFileAndNotItsNamesake();
    void fileDrag_whoseFilesAreGoneAtTheDrop_isNoTextDrop();
    void textDrop_intoTheEditingBox_insertsTheText_data();
    void textDrop_intoTheEditingBox_insertsTheText();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    QByteArray urlOf(const QString& name) const
    {
        return fileUrl(platform::encodeFileName(path(name)));
    }
    QsciScintilla* editingBox() const
    {
        return m_shell->control<QsciScintilla>(QStringLiteral("Text1"));
    }
    bool shown(const QString& name) const
    {
        QWidget* control = m_shell->control(name);
        return control && control->isVisibleTo(&m_shell->form);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ShellFixture> m_shell;
};

void FileDropsTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("notes.txt")), "Dropped notes\n"));
    QVERIFY(writeBytes(path(QStringLiteral("other.txt")), "Other notes\n"));
    QVERIFY(testpictures::quarters({40, 30}).save(path(QStringLiteral("view.bmp")), "bmp"));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Albums")));
    m_shell = std::make_unique<ShellFixture>();
    m_shell->form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_shell->form));
}

void FileDropsTest::cleanup()
{
    if (m_shell)
        QVERIFY2(m_shell->dialogs.allAnswered(), "a scripted answer was left over");
    m_shell.reset();
    if (m_folder)
        removeTreeExactly(m_folder->path());
    m_folder.reset();
}

void FileDropsTest::droppedFiles_areTheLocalFilesOnly_data()
{
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("one file") << QByteArray("file:///tmp/a.txt\r\n")
                              << QStringList{QStringLiteral("/tmp/a.txt")};
    QTest::newRow("several, in order")
        << QByteArray("file:///tmp/b.txt\r\nfile:///tmp/a.txt\r\n")
        << QStringList{QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/a.txt")};
    QTest::newRow("escaped space and letter") << QByteArray("file:///tmp/my%20caf%C3%A9.txt\r\n")
                                              << QStringList{QStringLiteral("/tmp/my café.txt")};
    QTest::newRow("this machine by name") << QByteArray("file://localhost/tmp/a.txt\r\n")
                                          << QStringList{QStringLiteral("/tmp/a.txt")};
    QTest::newRow("comment line") << QByteArray("# from a file manager\r\nfile:///tmp/a.txt\r\n")
                                  << QStringList{QStringLiteral("/tmp/a.txt")};
    QTest::newRow("web address") << QByteArray("https://example.org/a.txt\r\n") << QStringList{};
    QTest::newRow("another machine's file")
        << QByteArray("file://server/share/a.txt\r\n") << QStringList{};
    QTest::newRow("web address beside a file")
        << QByteArray("http://example.org/\r\nfile:///tmp/a.txt\r\n")
        << QStringList{QStringLiteral("/tmp/a.txt")};
}

void FileDropsTest::droppedFiles_areTheLocalFilesOnly()
{
    QFETCH(QByteArray, uriList);
    QFETCH(QStringList, paths);
    QCOMPARE(shell::droppedFiles(*::uriList(uriList)), paths);
}

void FileDropsTest::fileDrop_opensTheFileWhereverItLands_data()
{
    QTest::addColumn<QString>("menuEntry"); // the panel shown when the file is dropped
    QTest::addColumn<QString>("target");    // the control it is dropped on

    // The editing box and a path box take text drops, and would insert the file's URL.
    QTest::newRow("the editing box") << "TE"
                                     << "Text1";
    QTest::newRow("the document path box") << "TE"
                                           << "Text4";
    QTest::newRow("a label") << "TE"
                             << "Label22";
    QTest::newRow("a button") << "TE"
                              << "Command23";
    QTest::newRow("the statistics panel") << "ST"
                                          << "Frame4";
    QTest::newRow("a copy box of the file manager") << "Windows"
                                                    << "Text6";
}

void FileDropsTest::fileDrop_opensTheFileWhereverItLands()
{
    QFETCH(QString, menuEntry);
    QFETCH(QString, target);
    m_shell->chooseMenuEntry(menuEntry);
    QWidget* control = m_shell->control(target);
    QVERIFY(control != nullptr);
    if (auto* box = qobject_cast<QAbstractScrollArea*>(control))
        control = box->viewport();
    const QString text4Before = m_shell->control<QLineEdit>(QStringLiteral("Text4"))->text();

    const DropAnswer answer =
        dropOn(m_shell->form, control, *uriList(urlOf(QStringLiteral("notes.txt"))));

    QVERIFY(answer.accepted);
    QTRY_COMPARE(editingBox()->text(), QStringLiteral("Dropped notes\n"));
    QVERIFY(shown(QStringLiteral("Frame2")));
    QCOMPARE(m_shell->control<QLineEdit>(QStringLiteral("Text4"))->text(),
             path(QStringLiteral("notes.txt")));
    QVERIFY(text4Before != path(QStringLiteral("notes.txt")));
    QVERIFY(shown(QStringLiteral("Command9")));
    if (target == QStringLiteral("Text6"))
        QVERIFY(m_shell->control<QLineEdit>(target)->text().isEmpty());
    QVERIFY(m_shell->dialogs.messages().isEmpty());
}

void FileDropsTest::fileDrop_opensEachWhereItBelongs()
{
    const QByteArray files = urlOf(QStringLiteral("Albums")) + "\r\n" +
                             urlOf(QStringLiteral("notes.txt")) + "\r\n" +
                             urlOf(QStringLiteral("view.bmp")) + "\r\n";

    QVERIFY(dropOn(m_shell->form, &m_shell->form, *uriList(files)).accepted);

    QTRY_VERIFY(shown(QStringLiteral("frmImage")));
    waitForLongWork(m_shell->form);
    QCOMPARE(m_shell->control<lists::DirList>(QStringLiteral("Dir2"))->path(),
             path(QStringLiteral("Albums")));
    QCOMPARE(editingBox()->text(), QStringLiteral("Dropped notes\n"));
    QCOMPARE(m_shell->control<QLabel>(QStringLiteral("lblImage"))->text(),
             path(QStringLiteral("view.bmp")));
    QVERIFY(!m_shell->control<QLabel>(QStringLiteral("imgImage"))->pixmap().isNull());
    QVERIFY(m_shell->dialogs.messages().isEmpty());
}

void FileDropsTest::fileDrop_isTakenAsACopyNeverAMove_data()
{
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::DropAction>("proposed");
    QTest::addColumn<Qt::DropAction>("taken"); // IgnoreAction: refused

    QTest::newRow("copy proposed") << fileManagerActions << Qt::CopyAction << Qt::CopyAction;
    // Shift held in the file manager: a move there, a copy here.
    QTest::newRow("move proposed, copy offered")
        << fileManagerActions << Qt::MoveAction << Qt::CopyAction;
    QTest::newRow("link only") << Qt::DropActions(Qt::LinkAction) << Qt::LinkAction
                               << Qt::LinkAction;
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::MoveAction
                               << Qt::IgnoreAction;
}

// A move would tell the file manager that the file is the program's now, to be removed there.
void FileDropsTest::fileDrop_isTakenAsACopyNeverAMove()
{
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::DropAction, proposed);
    QFETCH(Qt::DropAction, taken);

    const DropAnswer answer =
        dropOn(m_shell->form, editingBox()->viewport(),
               *uriList(urlOf(QStringLiteral("notes.txt"))), offered, proposed);

    QCOMPARE(answer.accepted, taken != Qt::IgnoreAction);
    if (answer.accepted)
        QCOMPARE(answer.action, taken);
    const QString expected = answer.accepted ? QStringLiteral("Dropped notes\n") : QString();
    QTRY_COMPARE(editingBox()->text(), expected);
    // Refused, it is not inserted as text either.
    QCoreApplication::processEvents();
    QCOMPARE(editingBox()->text(), expected);
}

void FileDropsTest::fileDrop_asksAboutUnsavedTextOnceTheDropIsOver_data()
{
    QTest::addColumn<platform::SaveAnswer>("answer");
    QTest::addColumn<QString>("text"); // in the editing box afterwards

    QTest::newRow("Cancel keeps the typed text")
        << platform::SaveAnswer::Cancel << QStringLiteral("Other notes\nmore");
    QTest::newRow("Don't Save opens the dropped file")
        << platform::SaveAnswer::DontSave << QStringLiteral("Dropped notes\n");
}

// The question comes after the drop has been answered, so that the file manager the file came
// from is not left waiting on it.
void FileDropsTest::fileDrop_asksAboutUnsavedTextOnceTheDropIsOver()
{
    QFETCH(platform::SaveAnswer, answer);
    QFETCH(QString, text);
    m_shell->form.openPaths({path(QStringLiteral("other.txt"))});
    editingBox()->setFocus();
    QTest::keyClick(editingBox(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editingBox(), QStringLiteral("more"));
    m_shell->dialogs.answerSaveQuestion(answer);

    QVERIFY(dropOn(m_shell->form, editingBox()->viewport(),
                   *uriList(urlOf(QStringLiteral("notes.txt"))))
                .accepted);

    QVERIFY(m_shell->dialogs.saveQuestions().isEmpty());
    QTRY_COMPARE(m_shell->dialogs.saveQuestions().size(), 1);
    QCOMPARE(editingBox()->text(), text);
}

void FileDropsTest::fileDrop_ofAMissingFile_isTold()
{
    m_shell->dialogs.answerMessage(platform::MessageAnswer::Ok);

    QVERIFY(
        dropOn(m_shell->form, editingBox()->viewport(), *uriList(urlOf(QStringLiteral("gone.txt"))))
            .accepted);

    QTRY_COMPARE(m_shell->dialogs.messages().size(), 1);
    QCOMPARE(m_shell->dialogs.messages().first().text,
             QStringLiteral("The file could not be opened.\n\n%1\n\nThere is no file or folder "
                            "of that name.")
                 .arg(path(QStringLiteral("gone.txt"))));
    QVERIFY(editingBox()->text().isEmpty());
}

// The files are read as the drag enters a control and at the drop, not at every move of the
// mouse between.
void FileDropsTest::fileDrag_readsItsFilesOnceAsTheMouseMoves()
{
    QWindow* window = m_shell->form.windowHandle();
    QWidget* viewport = editingBox()->viewport();
    const QPoint centre = viewport->mapTo(&m_shell->form, viewport->rect().center());
    CountedFiles files(urlOf(QStringLiteral("notes.txt")) + "\r\n");
    QDragEnterEvent enter(centre, fileManagerActions, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    for (int step = 0; step < 20; ++step) {
        QDragMoveEvent move(centre + QPoint(step % 5, step % 3), fileManagerActions, &files,
                            Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::CopyAction);
    }
    QCOMPARE(files.reads(), 1);

    QDropEvent drop(centre, fileManagerActions, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(files.reads(), 2);
    QTRY_COMPARE(editingBox()->text(), QStringLiteral("Dropped notes\n"));
}

// The file manager escapes the byte 0xFF in the URL; the namesake beside it shows the same.
void FileDropsTest::exactName_opensThatFileAndNotItsNamesake()
{
    QVERIFY(writeBytesExactly(exactPath(m_folder->path(), rawName("caf", ".txt")), "raw\n"));
    QVERIFY(
        writeBytesExactly(exactPath(m_folder->path(), namesakeName("caf", ".txt")), "namesake\n"));
    const QByteArray url = fileUrl(exactPath(m_folder->path(), rawName("caf", ".txt")));
    QVERIFY(url.contains("caf%FF.txt"));

    QVERIFY(dropOn(m_shell->form, editingBox()->viewport(), *uriList(url + "\r\n")).accepted);

    QTRY_COMPARE(editingBox()->text(), QStringLiteral("raw\n"));
    QCOMPARE(platform::encodeFileName(m_shell->control<QLineEdit>(QStringLiteral("Text4"))->text()),
             exactPath(m_folder->path(), rawName("caf", ".txt")));
    QVERIFY(m_shell->dialogs.messages().isEmpty());
}

// The program that offered the files may end before the drop's data is read: the data then
// holds only what Qt makes of what is left. The drag was the window's from its start, and
// stays so: nothing is opened, and no address is inserted as text.
void FileDropsTest::fileDrag_whoseFilesAreGoneAtTheDrop_isNoTextDrop()
{
    QWindow* window = m_shell->form.windowHandle();
    QWidget* viewport = editingBox()->viewport();
    const QPoint point = viewport->mapTo(&m_shell->form, viewport->rect().center());
    const auto files = uriList(urlOf(QStringLiteral("notes.txt")));
    QDragEnterEvent enter(point, fileManagerActions, files.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, fileManagerActions, files.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
    QVERIFY(move.isAccepted());
    QMimeData left;
    left.setText(QString::fromLatin1(urlOf(QStringLiteral("notes.txt"))));

    QDropEvent drop(point, fileManagerActions, &left, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &drop);

    QVERIFY(!drop.isAccepted());
    QCoreApplication::processEvents();
    QVERIFY(editingBox()->text().isEmpty());
    QVERIFY(m_shell->dialogs.messages().isEmpty());
}

void FileDropsTest::textDrop_intoTheEditingBox_insertsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("uriList"); // offered beside the text; empty: none
    QTest::addColumn<QString>("inserted");

    QTest::newRow("plain text") << QStringLiteral("dropped words") << QByteArray()
                                << QStringLiteral("dropped words");
    // A link dragged from a web browser is nothing to open; the box inserts no link.
    QTest::newRow("web link") << QStringLiteral("https://example.org/a.txt")
                              << QByteArray("https://example.org/a.txt\r\n") << QString();
}

void FileDropsTest::textDrop_intoTheEditingBox_insertsTheText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, uriList);
    QFETCH(QString, inserted);
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (!uriList.isEmpty())
        data->setData(QStringLiteral("text/uri-list"), uriList);
    const QString before = m_shell->control<QLineEdit>(QStringLiteral("Text4"))->text();

    dropOn(m_shell->form, editingBox()->viewport(), *data);

    QCOMPARE(editingBox()->text(), inserted);
    QCoreApplication::processEvents();
    QCOMPARE(editingBox()->text(), inserted);
    QCOMPARE(m_shell->control<QLineEdit>(QStringLiteral("Text4"))->text(), before);
    QVERIFY(m_shell->dialogs.messages().isEmpty());
}

QTEST_MAIN(FileDropsTest)
#include "test_filedrops.moc"
