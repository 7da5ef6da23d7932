// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in the window: the title names the document and marks its unsaved changes, the
// editor's keys act while its panel is shown, and "Save Changes" comes back with the panel.
#include "editor/editingbox.h"
#include "platform/filenames.h"
#include "shellfixture.h"
#include "testhelpers.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>

namespace {

const QString program = QStringLiteral("Tavin's 5-in-1 Software");

QString titled(const QString& name)
{
    return name + QStringLiteral(" \u2014 ") + program;
}

} // namespace

class EditorWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup();

    void title_namesTheDocumentAndMarksUnsavedChanges();
    void title_showsANameThatIsNoTextAsTheListsDo();
    void editorKeys_doNothingWhileAnotherPanelIsShown();
    void saveChanges_comesBackWithThePanelForUnsavedChanges_data();
    void saveChanges_comesBackWithThePanelForUnsavedChanges();

private:
    ShellFixture& shell() { return *m_shell; }
    QString title() { return shell().form.windowHandle()->title(); }
    editor::EditingBox* text1()
    {
        return shell().control<editor::EditingBox>(QStringLiteral("Text1"));
    }
    QString path(const QString& name) const { return m_folder->filePath(name); }
    void typeAtTheStart(const QString& text)
    {
        text1()->setFocus();
        text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        typeText(text1(), text);
    }
    void press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
    bool saveChangesShown() { return !shell().control(QStringLiteral("Command9"))->isHidden(); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ShellFixture> m_shell;
};

void EditorWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("notes.txt")), "First line\r\n"));
    m_shell = std::make_unique<ShellFixture>();
    shell().form.show();
    QApplication::setActiveWindow(&shell().form);
    QVERIFY(QTest::qWaitForWindowActive(&shell().form));
}

void EditorWindowTest::cleanup()
{
    if (m_shell)
        QVERIFY2(shell().dialogs.allAnswered(), "a scripted answer was left over");
    m_shell.reset();
    // Names that are no text are out of QDir's reach.
    if (m_folder)
        removeTreeExactly(m_folder->path());
    m_folder.reset();
}

// A new document is named once it holds text; the title label inside the window keeps the
// program's name throughout.
void EditorWindowTest::title_namesTheDocumentAndMarksUnsavedChanges()
{
    QCOMPARE(title(), program);
    shell().form.openPaths({path(QStringLiteral("notes.txt"))});
    QCOMPARE(title(), titled(QStringLiteral("notes.txt")));
    typeAtTheStart(QStringLiteral("x"));
    QCOMPARE(title(), titled(QStringLiteral("notes.txt*")));
    press(Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("xFirst line\r\n"));
    QCOMPARE(title(), titled(QStringLiteral("notes.txt")));
    typeAtTheStart(QStringLiteral("y"));
    press(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(title(), titled(QStringLiteral("notes.txt")));

    QTest::mouseClick(shell().control(QStringLiteral("Command3")), Qt::LeftButton);
    QCOMPARE(title(), program);
    typeAtTheStart(QStringLiteral("a"));
    QCOMPARE(title(), titled(QStringLiteral("Untitled*")));
    press(QKeyCombination(Qt::Key_Backspace));
    QCOMPARE(title(), program);
    QCOMPARE(shell().control<QLabel>(QStringLiteral("Label22"))->text(), program);
}

// The byte 0xFF shows as U+FFFD, beside the namesake whose name holds U+FFFD itself.
void EditorWindowTest::title_showsANameThatIsNoTextAsTheListsDo()
{
    const QByteArray raw = exactPath(m_folder->path(), rawName("caf", ".txt"));
    QVERIFY(writeBytesExactly(raw, "raw\r\n"));
    QVERIFY(writeBytesExactly(exactPath(m_folder->path(), namesakeName("caf", ".txt")),
                              "namesake\r\n"));
    shell().form.openPaths({platform::decodeFileName(raw)});
    QCOMPARE(text1()->bytes().toByteArray(), QByteArray("raw\r\n"));
    QCOMPARE(title(), titled(QStringLiteral("caf\uFFFD.txt")));
}

// With another panel in view the document is out of sight: its keys save, open, empty, find
// and zoom nothing, and type nothing into the control that has the keyboard.
void EditorWindowTest::editorKeys_doNothingWhileAnotherPanelIsShown()
{
    shell().form.openPaths({path(QStringLiteral("notes.txt"))});
    typeAtTheStart(QStringLiteral("x"));
    shell().chooseMenuEntry(QStringLiteral("ST"));
    auto* number = shell().control<QLineEdit>(QStringLiteral("Text5"));
    QCOMPARE(QApplication::focusWidget(), number);
    for (const QKeyCombination key :
         {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_F,
          QKeyCombination(Qt::Key_F3), Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal})
        press(key);
    QCOMPARE(number->text(), QString());
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("First line\r\n"));
    QCOMPARE(text1()->bytes().toByteArray(), QByteArray("xFirst line\r\n"));
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0L);
    QVERIFY(shell().dialogs.inputs().isEmpty());
    QVERIFY(shell().dialogs.saveQuestions().isEmpty());
    QCOMPARE(shell().beeper.count(), 0);

    shell().chooseMenuEntry(QStringLiteral("TE"));
    press(Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("xFirst line\r\n"));
}

void EditorWindowTest::saveChanges_comesBackWithThePanelForUnsavedChanges_data()
{
    QTest::addColumn<QString>("away"); // the menu entry chosen before "Text Editor"
    QTest::addColumn<bool>("unsaved");
    for (const char* entry : {"ST", "IV", "Calendar", "Credits", "TE"}) {
        QTest::addRow("%s, unsaved changes", entry) << QString::fromLatin1(entry) << true;
        QTest::addRow("%s, saved", entry) << QString::fromLatin1(entry) << false;
    }
}

// The menu entries hide "Save Changes" as they always did; coming back to the editor shows it
// again while the file lacks changes of the text.
void EditorWindowTest::saveChanges_comesBackWithThePanelForUnsavedChanges()
{
    QFETCH(QString, away);
    QFETCH(bool, unsaved);
    shell().form.openPaths({path(QStringLiteral("notes.txt"))});
    typeAtTheStart(QStringLiteral("x"));
    if (!unsaved)
        press(Qt::CTRL | Qt::Key_S);
    shell().chooseMenuEntry(away);
    if (away != QLatin1String("TE"))
        QVERIFY(!saveChangesShown());
    shell().chooseMenuEntry(QStringLiteral("TE"));
    QCOMPARE(saveChangesShown(), unsaved);
}

QTEST_MAIN(EditorWindowTest)
#include "test_editorwindow.moc"
