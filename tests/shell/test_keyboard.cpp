// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/lists.h"
#include "shellfixture.h"
#include "testhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <Qsci/qsciscintilla.h>
#include <QTemporaryDir>

namespace {

const QStringList topRow = {QStringLiteral("Command23"), QStringLiteral("Command24"),
                            QStringLiteral("Check2"), QStringLiteral("Check1")};

// The named control that has the focus: a box's inner editor counts as the box.
QString focusedName()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QStringLiteral("<nothing>");
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keyClick(focused, key, modifiers);
}

// Alt pressed and released with no other key between, as a user does to reach the menu.
void pressAltAlone()
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
}

void focusOn(ShellFixture& shell, const QString& name)
{
    QWidget* control = shell.control(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedName(), name);
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup() { m_shell.reset(); }

    void tab_visitsControlsInVisualOrder_data();
    void tab_visitsControlsInVisualOrder();
    void ctrlTab_typesTabIntoTheDocument();
    void space_pressesFocusedButton();
    void space_togglesFocusedCheckBox();
    void arrowsAndEnter_openFolderInFolderList();
    void enter_inPictureList_showsThePicture();
    void menu_keysOpenTheWindowsPanel();
    void menu_leftFromFirstEntryGoesRoundToExit();
    void menu_leavingGivesFocusBack_data();
    void menu_leavingGivesFocusBack();
    void menu_altWithAnotherKeyLeavesFocus();
    void menu_visitAfterAClickStartsAtTheFirstEntry();
    void ctrlQ_isExitWhereverTheKeyboardIs_data();
    void ctrlQ_isExitWhereverTheKeyboardIs();
    void ctrlQ_cancelled_typesNothing();

private:
    ShellFixture& shell() { return *m_shell; }

    std::unique_ptr<ShellFixture> m_shell;
};

void KeyboardTest::init()
{
    m_shell = std::make_unique<ShellFixture>();
    shell().form.show();
    QApplication::setActiveWindow(&shell().form);
    QVERIFY(QTest::qWaitForWindowActive(&shell().form));
}

void KeyboardTest::tab_visitsControlsInVisualOrder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("clicks"); // buttons clicked first, to show more controls
    QTest::addColumn<QStringList>("panelOrder");

    const QStringList editorTop = {
        QStringLiteral("Command10"), QStringLiteral("Command11"), QStringLiteral("Command12"),
        QStringLiteral("Command13"), QStringLiteral("Command2"),  QStringLiteral("Command3"),
        QStringLiteral("Command4"),  QStringLiteral("Drive1"),    QStringLiteral("Command14"),
        QStringLiteral("Command15"), QStringLiteral("Command17"), QStringLiteral("Command16"),
        QStringLiteral("Dir1"),      QStringLiteral("Text1"),     QStringLiteral("File1"),
        QStringLiteral("Combo1")};
    QTest::newRow("Text Editor") << QStringLiteral("TE") << QStringList()
                                 << editorTop + QStringList{QStringLiteral("Text4")};
    QTest::newRow("Text Editor after Save File")
        << QStringLiteral("TE") << QStringList{QStringLiteral("Command4")}
        << editorTop + QStringList{QStringLiteral("Command9"), QStringLiteral("Text2"),
                                   QStringLiteral("Text3"), QStringLiteral("Text4"),
                                   QStringLiteral("Command5")};
    QTest::newRow("Statistics") << QStringLiteral("ST") << QStringList()
                                << QStringList{QStringLiteral("Text5"), QStringLiteral("Command6"),
                                               QStringLiteral("Command7"),
                                               QStringLiteral("Command8")};
    // Three columns, each read down: the commands, the lists, then copy and rename.
    QTest::newRow("Windows") << QStringLiteral("Windows") << QStringList()
                             << QStringList{
                                    QStringLiteral("Command18"), QStringLiteral("Command19"),
                                    QStringLiteral("Command20"), QStringLiteral("Drive2"),
                                    QStringLiteral("Dir2"),      QStringLiteral("File2"),
                                    QStringLiteral("Text6"),     QStringLiteral("Text7"),
                                    QStringLiteral("Command21"), QStringLiteral("Text8"),
                                    QStringLiteral("Text9"),     QStringLiteral("Command22")};
    QTest::newRow("Image Viewer") << QStringLiteral("IV") << QStringList()
                                  << QStringList{
                                         QStringLiteral("filImage"), QStringLiteral("dirImage"),
                                         QStringLiteral("drvImage"), QStringLiteral("cmdShow")};
    // Only labels: the chain is the top row's.
    QTest::newRow("Calendar") << QStringLiteral("Calendar") << QStringList() << QStringList();
    QTest::newRow("Credits") << QStringLiteral("Credits") << QStringList()
                             << QStringList{QStringLiteral("Command1")};
}

// The top row comes first, as it lies above the panels; the chain goes round to it again.
void KeyboardTest::tab_visitsControlsInVisualOrder()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, panelOrder);
    shell().chooseMenuEntry(entry);
    for (const QString& name : std::as_const(clicks))
        QTest::mouseClick(shell().control(name), Qt::LeftButton);

    const QStringList chain = topRow + panelOrder + QStringList{topRow.first()};
    focusOn(shell(), chain.first());
    for (qsizetype i = 1; i < chain.size(); ++i) {
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), chain.at(i));
    }
    for (qsizetype i = chain.size() - 2; i >= 0; --i) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), chain.at(i));
    }
}

void KeyboardTest::ctrlTab_typesTabIntoTheDocument()
{
    auto* document = shell().form.findChild<QsciScintilla*>(QStringLiteral("Text1"));
    QVERIFY(document != nullptr);
    focusOn(shell(), QStringLiteral("Text1"));
    press(Qt::Key_A);
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_B);
    QCOMPARE(focusedName(), QStringLiteral("Text1"));
    QCOMPARE(document->text(), QStringLiteral("a\tb"));
}

// Compute with fewer than two values only beeps.
void KeyboardTest::space_pressesFocusedButton()
{
    shell().chooseMenuEntry(QStringLiteral("ST"));
    focusOn(shell(), QStringLiteral("Command7"));
    press(Qt::Key_Space);
    QCOMPARE(shell().beeper.count(), 1);
}

void KeyboardTest::space_togglesFocusedCheckBox()
{
    auto* exitInfo = shell().form.findChild<QCheckBox*>(QStringLiteral("Check1"));
    QVERIFY(exitInfo != nullptr);
    focusOn(shell(), QStringLiteral("Check1"));
    press(Qt::Key_Space);
    QVERIFY(exitInfo->isChecked());
    press(Qt::Key_Space);
    QVERIFY(!exitInfo->isChecked());
}

// The editor's folder list: Down walks from the open folder to its first subfolder, Enter opens
// it, and the file list and the path box follow.
void KeyboardTest::arrowsAndEnter_openFolderInFolderList()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Alpha")));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Beta")));
    auto* folders = shell().form.findChild<lists::DirList*>(QStringLiteral("Dir1"));
    auto* files = shell().form.findChild<lists::FileList*>(QStringLiteral("File1"));
    QVERIFY(folders && files);
    QVERIFY(folders->setPath(QDir::toNativeSeparators(folder.path())));
    waitForLists(shell().form);

    focusOn(shell(), QStringLiteral("Dir1"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(folders->currentIndex().data().toString(), QStringLiteral("Beta"));
    press(Qt::Key_Up);
    press(Qt::Key_Enter);
    const QString alpha = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Alpha")));
    QCOMPARE(folders->path(), alpha);
    QCOMPARE(files->path(), alpha);
    QCOMPARE(focusedName(), QStringLiteral("Dir1"));
}

// Enter on a file raises the list's double-click, which the image viewer answers by showing it.
void KeyboardTest::enter_inPictureList_showsThePicture()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(testpictures::quarters({40, 30}).save(folder.filePath(QStringLiteral("a.bmp")), "bmp"));
    QVERIFY(testpictures::quarters({40, 30}).save(folder.filePath(QStringLiteral("b.bmp")), "bmp"));
    shell().chooseMenuEntry(QStringLiteral("IV"));
    auto* folders = shell().form.findChild<lists::DirList*>(QStringLiteral("dirImage"));
    QVERIFY(folders != nullptr);
    QVERIFY(folders->setPath(QDir::toNativeSeparators(folder.path())));
    waitForLists(shell().form);

    focusOn(shell(), QStringLiteral("filImage"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    auto* path = shell().form.findChild<QLabel*>(QStringLiteral("lblImage"));
    QVERIFY(path != nullptr);
    QCOMPARE(path->text(), QDir::toNativeSeparators(folder.filePath(QStringLiteral("b.bmp"))));
}

void KeyboardTest::menu_keysOpenTheWindowsPanel()
{
    QMenuBar* bar = shell().form.menuBar();
    focusOn(shell(), QStringLiteral("Check1"));
    press(Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("TE"));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("Windows"));
    press(Qt::Key_Return);
    QVERIFY(shell().control(QStringLiteral("Frame5"))->isVisible());
    QVERIFY(!shell().control(QStringLiteral("Frame2"))->isVisible());
    // The panel shown takes the keyboard at its first control.
    QCOMPARE(focusedName(), QStringLiteral("Command18"));
    QCOMPARE(bar->activeAction(), nullptr);
}

void KeyboardTest::menu_leftFromFirstEntryGoesRoundToExit()
{
    QMenuBar* bar = shell().form.menuBar();
    focusOn(shell(), QStringLiteral("Command23"));
    press(Qt::Key_F10);
    press(Qt::Key_Left);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("Exit"));
    press(Qt::Key_Right);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("TE"));
    press(Qt::Key_Escape);
    QVERIFY(shell().form.isVisible());
}

void KeyboardTest::menu_leavingGivesFocusBack_data()
{
    QTest::addColumn<bool>("openWithAlt"); // else with F10
    QTest::addColumn<Qt::Key>("leaveKey"); // Qt::Key_Alt: Alt on its own again
    QTest::newRow("F10, then Escape") << false << Qt::Key_Escape;
    QTest::newRow("F10, then F10") << false << Qt::Key_F10;
    QTest::newRow("Alt, then Escape") << true << Qt::Key_Escape;
    QTest::newRow("Alt, then Alt") << true << Qt::Key_Alt;
}

void KeyboardTest::menu_leavingGivesFocusBack()
{
    QFETCH(bool, openWithAlt);
    QFETCH(Qt::Key, leaveKey);
    QMenuBar* bar = shell().form.menuBar();
    focusOn(shell(), QStringLiteral("Text1"));
    if (openWithAlt)
        pressAltAlone();
    else
        press(Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("TE"));

    if (leaveKey == Qt::Key_Alt)
        pressAltAlone();
    else
        press(leaveKey);
    QCOMPARE(focusedName(), QStringLiteral("Text1"));
    QCOMPARE(bar->activeAction(), nullptr);
    // Nothing was chosen: the editor is still the panel shown.
    QVERIFY(shell().control(QStringLiteral("Frame2"))->isVisible());
}

// Alt held while another key is pressed is that key's modifier, not a way to the menu.
void KeyboardTest::menu_altWithAnotherKeyLeavesFocus()
{
    focusOn(shell(), QStringLiteral("Command24"));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focused, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(focused, Qt::Key_Alt);
    QCOMPARE(focusedName(), QStringLiteral("Command24"));
    QCOMPARE(shell().form.menuBar()->activeAction(), nullptr);
}

// The entry last clicked is not where the keyboard starts.
void KeyboardTest::menu_visitAfterAClickStartsAtTheFirstEntry()
{
    QMenuBar* bar = shell().form.menuBar();
    shell().chooseMenuEntry(QStringLiteral("Calendar"));
    focusOn(shell(), QStringLiteral("Check1"));
    pressAltAlone();
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction()->objectName(), QStringLiteral("TE"));
    press(Qt::Key_Escape);
    QCOMPARE(focusedName(), QStringLiteral("Check1"));
}

void KeyboardTest::ctrlQ_isExitWhereverTheKeyboardIs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("focus");

    QTest::newRow("the editing box") << "TE"
                                     << "Text1";
    QTest::newRow("the document path box") << "TE"
                                           << "Text4";
    QTest::newRow("the pattern box") << "TE"
                                     << "Combo1";
    QTest::newRow("a button") << "TE"
                              << "Command2";
    QTest::newRow("Exit Info") << "TE"
                               << "Check1";
    QTest::newRow("the number box") << "ST"
                                    << "Text5";
    QTest::newRow("the file manager's file list") << "Windows"
                                                  << "File2";
    QTest::newRow("the picture list") << "IV"
                                      << "filImage";
}

// Exit's report comes with the key as with the menu entry.
void KeyboardTest::ctrlQ_isExitWhereverTheKeyboardIs()
{
    QFETCH(QString, entry);
    QFETCH(QString, focus);
    shell().chooseMenuEntry(entry);
    QTest::mouseClick(shell().control(QStringLiteral("Check1")), Qt::LeftButton);
    focusOn(shell(), focus);

    press(Qt::Key_Q, Qt::ControlModifier);

    QVERIFY(!shell().form.isVisible());
    QCOMPARE(shell().dialogs.messages().size(), 1);
    QCOMPARE(shell().dialogs.messages().first().text,
             QStringLiteral("You have worked for 00:00:00"));
}

void KeyboardTest::ctrlQ_cancelled_typesNothing()
{
    auto* document = shell().form.findChild<QsciScintilla*>(QStringLiteral("Text1"));
    QVERIFY(document != nullptr);
    focusOn(shell(), QStringLiteral("Text1"));
    press(Qt::Key_A);
    shell().dialogs.answerSaveQuestion(platform::SaveAnswer::Cancel);

    press(Qt::Key_Q, Qt::ControlModifier);

    QCOMPARE(shell().dialogs.saveQuestions().size(), 1);
    QVERIFY(shell().form.isVisible());
    QCOMPARE(document->text(), QStringLiteral("a"));
    QCOMPARE(focusedName(), QStringLiteral("Text1"));
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
