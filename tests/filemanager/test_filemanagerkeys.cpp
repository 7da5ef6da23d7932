// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's keys: Delete deletes the selected file as "Delete Selected File" does, and F2
// puts its path into the rename boxes, ready for the new name.
#include "panelfixture.h"
#include "platform/paths.h"

#include <QPushButton>

using platform::QuestionAnswer;

class TestFileManagerKeys : public QObject, private PanelFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteKey_deletesTheSelectedFileAsTheCommandDoes_data();
    void deleteKey_deletesTheSelectedFileAsTheCommandDoes();
    void deleteKey_withNoFileSelected_doesNothing();
    void deleteKey_whileACopyRuns_doesNothing();
    void f2_fillsTheRenameBoxesAndSelectsTheNamesStem_data();
    void f2_fillsTheRenameBoxesAndSelectsTheNamesStem();
    void f2_thenTypingAndRename_renamesThatFile_data();
    void f2_thenTypingAndRename_renamesThatFile();
    void f2_withNoFileSelected_changesNothing();
    void keys_elsewhere_keepTheirOwnMeaning_data();
    void keys_elsewhere_keepTheirOwnMeaning();

private:
    // Picks the file with a click, and gives the list the keyboard, as the click does: the
    // centre of a long name's row lies beyond the list's edge, where a test's click takes none.
    void pickFile(const QString& name) const
    {
        clickFile(files(), name);
        files()->setFocus(Qt::MouseFocusReason);
    }
    static void press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        QTest::keyClick(focused, key);
    }
};

// Each case opens the panel on a fresh folder holding a.txt and b.txt.
void TestFileManagerKeys::init()
{
    makeFolders();
    QVERIFY(writeBytes(path(QStringLiteral("a.txt")), "alpha\n"));
    QVERIFY(writeBytes(path(QStringLiteral("b.txt")), "bravo\n"));
    openPanel();
}

void TestFileManagerKeys::cleanup()
{
    closePanel();
}

void TestFileManagerKeys::deleteKey_deletesTheSelectedFileAsTheCommandDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("answer"); // to "Delete it for good?"; empty: not asked

    QTest::newRow("to the trash, no question") << QStringLiteral("a.txt") << QString();
    // The trash keeps the name in an info file whose name is longer still.
    const QString tooLong = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    QTest::newRow("too long a name for the trash, Yes") << tooLong << QStringLiteral("Yes");
    QTest::newRow("too long a name for the trash, No") << tooLong << QStringLiteral("No");
}

void TestFileManagerKeys::deleteKey_deletesTheSelectedFileAsTheCommandDoes()
{
    QFETCH(QString, name);
    QFETCH(QString, answer);
    QVERIFY(writeBytes(path(name), "doomed\n"));
    files()->refresh();
    pickFile(name);
    DiskTree expected = tree();
    if (answer != QStringLiteral("No"))
        expected.remove(name);
    if (!answer.isEmpty())
        m_dialogs->answerQuestion(answer == QStringLiteral("Yes") ? QuestionAnswer::Yes
                                                                  : QuestionAnswer::No);

    press(Qt::Key_Delete);

    QCOMPARE(tree(), expected);
    QCOMPARE(m_dialogs->questions().size(), answer.isEmpty() ? 0 : 1);
    if (answer.isEmpty())
        QCOMPARE(readBytes(trashed(name.toUtf8())), QByteArray("doomed\n"));
    else
        QVERIFY(m_dialogs->questions().first().text.endsWith(
            QStringLiteral("\n\nDelete it for good?")));
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(rowNames(files()).contains(name), answer == QStringLiteral("No"));
}

void TestFileManagerKeys::deleteKey_withNoFileSelected_doesNothing()
{
    files()->setFocus();
    QVERIFY(files()->fileName().isEmpty());
    const DiskTree before = tree();

    press(Qt::Key_Delete);

    QCOMPARE(tree(), before);
    QVERIFY(m_dialogs->questions().isEmpty());
    QVERIFY(m_dialogs->messages().isEmpty());
}

// "Delete Selected File" waits while a copy runs, which may be reading the very file; so does
// its key.
void TestFileManagerKeys::deleteKey_whileACopyRuns_doesNothing()
{
    // The list is read first: waiting for it once the copy runs would let the copy end first.
    waitForList(files());
    box("Text6")->setText(path(QStringLiteral("a.txt")));
    box("Text7")->setText(path(QStringLiteral("c.txt")));
    auto* copy = control<QPushButton>(QStringLiteral("Command21"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QVERIFY(!copy->isEnabled());
    pickFile(QStringLiteral("a.txt"));

    press(Qt::Key_Delete);

    QTRY_VERIFY(copy->isEnabled());
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\n"));
    QCOMPARE(readBytes(path(QStringLiteral("c.txt"))), QByteArray("alpha\n"));
    QVERIFY(m_dialogs->questions().isEmpty());
}

void TestFileManagerKeys::f2_fillsTheRenameBoxesAndSelectsTheNamesStem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stem"); // what is selected in the new-name box

    QTest::newRow("suffix") << QStringLiteral("notes.txt") << QStringLiteral("notes");
    QTest::newRow("two-part suffix") << QStringLiteral("photos.tar.gz") << QStringLiteral("photos");
    QTest::newRow("dots before the suffix")
        << QStringLiteral("report.draft.odt") << QStringLiteral("report.draft");
    QTest::newRow("unknown suffix") << QStringLiteral("data.v2.xyzq") << QStringLiteral("data.v2");
    QTest::newRow("no suffix") << QStringLiteral("README") << QStringLiteral("README");
    QTest::newRow("upper-case suffix") << QStringLiteral("SCAN.JPG") << QStringLiteral("SCAN");
    QTest::newRow("not UTF-8") << platform::decodeFileName(rawName("caf", ".txt"))
                               << platform::decodeFileName(rawName("caf"));
}

void TestFileManagerKeys::f2_fillsTheRenameBoxesAndSelectsTheNamesStem()
{
    QFETCH(QString, name);
    QFETCH(QString, stem);
    QVERIFY(writeBytesExactly(exactPath(m_dir->path(), platform::encodeFileName(name)), "x"));
    files()->refresh();
    pickFile(name);
    box("Text8")->setText(QStringLiteral("typed before"));

    press(Qt::Key_F2);

    const QString full = platform::joinPath(m_dir->path(), name);
    QCOMPARE(box("Text8")->text(), full);
    QCOMPARE(box("Text9")->text(), full);
    QCOMPARE(QApplication::focusWidget(), box("Text9"));
    QCOMPARE(box("Text9")->selectedText(), stem);
    QCOMPARE(box("Text9")->selectionStart(), full.size() - name.size());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestFileManagerKeys::f2_thenTypingAndRename_renamesThatFile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("namesake"); // beside it, to be left alone; empty: none

    QTest::newRow("plain name") << QByteArray("a.txt") << QByteArray();
    QTest::newRow("byte 0xFF beside its U+FFFD namesake")
        << rawName("caf", ".txt") << namesakeName("caf", ".txt");
}

void TestFileManagerKeys::f2_thenTypingAndRename_renamesThatFile()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, namesake);
    QVERIFY(writeBytesExactly(exactPath(m_dir->path(), name), "picked"));
    if (!namesake.isEmpty())
        QVERIFY(writeBytesExactly(exactPath(m_dir->path(), namesake), "namesake"));
    files()->refresh();
    pickFile(platform::decodeFileName(name));
    DiskTree expected = tree();
    expected.insert(QStringLiteral("renamed.txt"), expected.take(platform::decodeFileName(name)));

    press(Qt::Key_F2);
    typeText(QApplication::focusWidget(), QStringLiteral("renamed"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command22")), Qt::LeftButton);

    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().value(0).text));
    QCOMPARE(tree(), expected);
    QCOMPARE(readBytes(path(QStringLiteral("renamed.txt"))), QByteArray("picked"));
    if (!namesake.isEmpty())
        QCOMPARE(readBytesExactly(exactPath(m_dir->path(), namesake)), QByteArray("namesake"));
}

void TestFileManagerKeys::f2_withNoFileSelected_changesNothing()
{
    box("Text8")->setText(QStringLiteral("old"));
    box("Text9")->setText(QStringLiteral("new"));
    files()->setFocus();
    QVERIFY(files()->fileName().isEmpty());

    press(Qt::Key_F2);

    QCOMPARE(box("Text8")->text(), QStringLiteral("old"));
    QCOMPARE(box("Text9")->text(), QStringLiteral("new"));
    QCOMPARE(QApplication::focusWidget(), files());
}

void TestFileManagerKeys::keys_elsewhere_keepTheirOwnMeaning_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("boxText"); // the focused box's text after the key; empty: no box

    QTest::newRow("Delete in the old-name box") << "Text8" << Qt::Key_Delete << "bc";
    QTest::newRow("F2 in the old-name box") << "Text8" << Qt::Key_F2 << "abc";
    QTest::newRow("Delete in the source box") << "Text6" << Qt::Key_Delete << "bc";
    QTest::newRow("Delete in the folder list") << "Dir2" << Qt::Key_Delete << "";
    QTest::newRow("F2 in the folder list") << "Dir2" << Qt::Key_F2 << "";
}

// The keys belong to the file list: the selected file stays, and the boxes stay as they were.
void TestFileManagerKeys::keys_elsewhere_keepTheirOwnMeaning()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(QString, boxText);
    pickFile(QStringLiteral("a.txt"));
    for (const char* name : {"Text6", "Text8", "Text9"})
        box(name)->setText(QStringLiteral("abc"));
    QWidget* target = control<QWidget>(focus);
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->setCursorPosition(0);
    const DiskTree before = tree();

    press(key);

    QCOMPARE(tree(), before);
    QCOMPARE(QApplication::focusWidget(), target);
    if (!boxText.isEmpty())
        QCOMPARE(qobject_cast<QLineEdit*>(target)->text(), boxText);
    QCOMPARE(box("Text9")->text(), QStringLiteral("abc"));
    QVERIFY(m_dialogs->questions().isEmpty());
}

QTEST_MAIN(TestFileManagerKeys)
#include "test_filemanagerkeys.moc"
