// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "fakes.h"
#include "lists/lists.h"
#include "scripteddialogs.h"
#include "testhelpers.h"

#include <memory>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(platform::QuestionAnswer)

// Text entering an 8-bit document by every way that text enters the box: each keeps the
// characters, and saving writes them one byte each where the file's character set has them,
// and otherwise asks first. The middle-click paste needs the desktop's selection, which a
// display of our own has; it is run in the real window too (tests/e2e).
namespace {

enum class Way
{
    TypedKeys,
    InputMethod,
    Drop,
    MiddleClickPaste,
    ContextMenuPaste,
    UndoAndRedo,
    ScreenReader,
    RecoveryCopy
};

} // namespace

Q_DECLARE_METATYPE(Way)

class TestTextEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWay_keepsTheCharactersOrAsks_data();
    void everyWay_keepsTheCharactersOrAsks();
    void undo_goesBackPastWideCharactersToTheFilesBytes();

private:
    editor::EditingBox* text1() const
    {
        return m_panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    }
    QPushButton* button(const char* name) const
    {
        return m_panel->findChild<QPushButton*>(QLatin1String(name));
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString boxText() const { return QString::fromUtf8(text1()->bytes().toByteArray()); }
    void makePanel();
    void openLatinFile();
    // Where the end of the text is shown, in the box's viewport.
    QPoint endPoint() const;
    void bringIn(Way way, const QString& text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    CountingBeeper m_beeper;
    std::unique_ptr<EditorPanel> m_panel;
};

void TestTextEntry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("latin.txt")), "caf\xe9 "));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    makePanel();
}

void TestTextEntry::cleanup()
{
    if (m_dialogs)
        QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
    m_panel.reset();
    m_dialogs.reset();
    m_dir.reset();
}

void TestTextEntry::makePanel()
{
    m_panel = std::make_unique<EditorPanel>(*m_dialogs, m_beeper);
    m_panel->useRecoveryFolder(path(QStringLiteral("state")),
                               {std::chrono::hours(1), std::chrono::hours(1)});
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QVERIFY(m_panel->findChild<lists::DirList*>(QStringLiteral("Dir1"))->setPath(m_dir->path()));
}

void TestTextEntry::openLatinFile()
{
    clickFile(m_panel->findChild<lists::FileList*>(QStringLiteral("File1")),
              QStringLiteral("latin.txt"));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 "));
    text1()->setFocus();
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
}

QPoint TestTextEntry::endPoint() const
{
    const auto end =
        static_cast<unsigned long>(text1()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long x =
        text1()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(end));
    const long y =
        text1()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(end));
    const long height = text1()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    return {int(x) + 2, int(y + height / 2)};
}

void TestTextEntry::bringIn(Way way, const QString& text)
{
    QWidget* viewport = text1()->viewport();
    switch (way) {
    case Way::TypedKeys:
        typeText(text1(), text);
        break;
    case Way::InputMethod: {
        // Composed first, then committed, as an input method does.
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(text1(), &composing);
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(text1(), &committed);
        break;
    }
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = endPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        break;
    }
    case Way::MiddleClickPaste:
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, endPoint());
        break;
    case Way::ContextMenuPaste: {
        QApplication::clipboard()->setText(text);
        // The menu pops up and waits for a pick; Paste is picked as soon as it is up.
        bool picked = false;
        QTimer::singleShot(0, this, [&picked] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->text().remove(QLatin1Char('&')) == QLatin1String("Paste")) {
                        action->trigger();
                        picked = true;
                    }
                }
                menu->close();
            }
        });
        const QPoint at = endPoint();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
        QTRY_VERIFY(picked);
        break;
    }
    case Way::UndoAndRedo:
        typeText(text1(), text);
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boxText(), QStringLiteral("caf\u00e9 "));
        QTest::keyClick(text1(), Qt::Key_Y, Qt::ControlModifier);
        break;
    case Way::ScreenReader: {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(text1());
        node->editableTextInterface()->insertText(node->textInterface()->characterCount(), text);
        break;
    }
    case Way::RecoveryCopy:
        // Typed, kept in a recovery copy, and the program gone without saving: the next start
        // brings the text back.
        typeText(text1(), text);
        m_panel->keepRecoveryCopyNow();
        m_panel.reset();
        makePanel();
        m_dialogs->answerQuestion(platform::QuestionAnswer::Yes);
        m_panel->offerRecoveredText();
        break;
    }
}

void TestTextEntry::everyWay_keepsTheCharactersOrAsks_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<platform::QuestionAnswer>("answer"); // to the question, when asked
    QTest::addColumn<QByteArray>("fileText");
    const std::pair<const char*, Way> ways[] = {{"typed keys", Way::TypedKeys},
                                                {"input method", Way::InputMethod},
                                                {"drop", Way::Drop},
                                                {"middle-click paste", Way::MiddleClickPaste},
                                                {"context-menu paste", Way::ContextMenuPaste},
                                                {"undo and redo", Way::UndoAndRedo},
                                                {"screen reader", Way::ScreenReader},
                                                {"recovery copy", Way::RecoveryCopy}};
    using Answer = platform::QuestionAnswer;
    for (const auto& [name, way] : ways) {
        QTest::addRow("%s: latin-1, one byte each", name)
            << way << QStringLiteral("\u00e9t\u00e9") << Answer::No
            << QByteArray("caf\xe9 \xe9t\xe9");
        QTest::addRow("%s: beyond latin-1, saved as UTF-8", name)
            << way << QStringLiteral("\u20ac 5") << Answer::Yes
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac 5");
        QTest::addRow("%s: beyond latin-1, nothing saved", name)
            << way << QStringLiteral("\u20ac 5") << Answer::No << QByteArray("caf\xe9 ");
    }
}

void TestTextEntry::everyWay_keepsTheCharactersOrAsks()
{
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(platform::QuestionAnswer, answer);
    QFETCH(QByteArray, fileText);
    if (way == Way::MiddleClickPaste && !QApplication::clipboard()->supportsSelection())
        QSKIP("this display has no selection to paste from (the real-window run has)");
    openLatinFile();
    bringIn(way, text);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 ") + text);

    const bool asks = text.contains(QChar(0x20ac));
    if (asks)
        m_dialogs->answerQuestion(answer);
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    const QList<ScriptedDialogs::Question>& questions = m_dialogs->questions();
    const qsizetype recoveryQuestions = way == Way::RecoveryCopy ? 1 : 0;
    QCOMPARE(questions.size(), recoveryQuestions + (asks ? 1 : 0));
    if (asks)
        QVERIFY2(questions.last().text.contains(QStringLiteral("\u20ac")),
                 qPrintable(questions.last().text));
    QCOMPARE(readBytes(path(QStringLiteral("latin.txt"))), fileText);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 ") + text);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// The first character beyond Latin-1 costs nothing of the undo history: undone all the way
// back, the text is the file's own again, and saves to its very bytes without a question.
void TestTextEntry::undo_goesBackPastWideCharactersToTheFilesBytes()
{
    openLatinFile();
    typeText(text1(), QStringLiteral("\u00e9"));
    // A paste of its own, so that undo takes it back as a step of its own.
    QApplication::clipboard()->setText(QStringLiteral(" \u20ac"));
    QTest::keyClick(text1(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 \u00e9 \u20ac"));
    QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 \u00e9"));
    QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 "));
    QVERIFY(!text1()->isModified());
    QTest::keyClick(text1(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(boxText(), QStringLiteral("caf\u00e9 \u00e9"));
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    QVERIFY(m_dialogs->questions().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("latin.txt"))), QByteArray("caf\xe9 \xe9"));
}

QTEST_MAIN(TestTextEntry)
#include "test_textentry.moc"
