// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/lists.h"
#include "shellfixture.h"
#include "testhelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <tuple>

namespace {

// What a screen reader is asked to name: whatever takes the focus, and every kind of control.
bool needsName(const QAccessibleInterface& node)
{
    if (node.state().focusable)
        return true;
    switch (node.role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::StaticText:
        return true;
    default:
        return false;
    }
}

QString describe(const QAccessibleInterface& node)
{
    const QObject* object = node.object();
    QString where;
    for (; object; object = object->parent()) {
        if (!object->objectName().isEmpty()) {
            where = object->objectName();
            break;
        }
    }
    return QStringLiteral("role %1 in %2").arg(int(node.role())).arg(where);
}

// The shown interfaces below the node that need a name and have none.
void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        if (needsName(*child) && child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(describe(*child));
        collectUnnamed(child, unnamed);
    }
}

// What a screen reader reads of a label that shows a value: a name that says what the value is
// and does not repeat it, and the value as its description, so that the value is heard once.
bool readsAs(QWidget* label, const QString& text)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
    if (!node)
        return false;
    const QString name = node->text(QAccessible::Name);
    return !name.isEmpty() && !name.contains(text.trimmed()) &&
           node->text(QAccessible::Description) == text;
}

// Who has the keyboard, as a screen reader asks the window for it.
QString focusedName(QWidget& window)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&window);
    for (QAccessibleInterface* child = node ? node->focusChild() : nullptr; child;
         child = child->focusChild()) {
        node = child;
        if (child->focusChild() == child)
            break;
    }
    return node ? node->text(QAccessible::Name) : QStringLiteral("<nothing>");
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_shell.reset(); }

    void everyShownControl_hasAName_data();
    void everyShownControl_hasAName();
    void valueLabel_readsWhatItShows_data();
    void valueLabel_readsWhatItShows();
    void startUpDate_readsWhatItShows();
    void menuEntry_givesTheKeyboardToThePanel_data();
    void menuEntry_givesTheKeyboardToThePanel();
    void driveLists_areNamedDrive_data();
    void driveLists_areNamedDrive();
    void compute_announcesTheResults();

private:
    ShellFixture& shell() { return *m_shell; }
    template <typename Control> Control* control(const QString& name)
    {
        return shell().form.findChild<Control*>(name);
    }
    void showPicture();
    void pickFile();
    void acceptNumber();
    void compute();
    void tick();

    QTemporaryDir m_folder;
    std::unique_ptr<ShellFixture> m_shell;
};

void AccessibilityTest::initTestCase()
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_folder.isValid());
    QVERIFY(testpictures::quarters({40, 30}).save(m_folder.filePath(QStringLiteral("view.bmp")),
                                                  "bmp"));
    QVERIFY(writeBytes(m_folder.filePath(QStringLiteral("day.txt")), "day"));
}

void AccessibilityTest::init()
{
    m_shell = std::make_unique<ShellFixture>();
    shell().form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell().form));
}

void AccessibilityTest::everyShownControl_hasAName_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("clicks"); // buttons clicked first, to show more controls
    QTest::newRow("Text Editor") << QStringLiteral("TE") << QStringList();
    QTest::newRow("Text Editor while saving")
        << QStringLiteral("TE") << QStringList{QStringLiteral("Command4")};
    QTest::newRow("Statistics") << QStringLiteral("ST") << QStringList();
    QTest::newRow("Windows") << QStringLiteral("Windows") << QStringList();
    QTest::newRow("Image Viewer") << QStringLiteral("IV") << QStringList();
    QTest::newRow("Calendar") << QStringLiteral("Calendar") << QStringList();
    QTest::newRow("Credits") << QStringLiteral("Credits") << QStringList();
}

void AccessibilityTest::everyShownControl_hasAName()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, clicks);
    shell().chooseMenuEntry(entry);
    for (const QString& name : std::as_const(clicks))
        QTest::mouseClick(shell().control(name), Qt::LeftButton);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shell().form);
    QVERIFY(window != nullptr);
    QStringList unnamed;
    collectUnnamed(window, unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

void AccessibilityTest::valueLabel_readsWhatItShows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("label");
    QTest::newRow("picture path after Show Image")
        << QStringLiteral("IV") << QStringLiteral("show picture") << QStringLiteral("lblImage");
    QTest::newRow("file date after a file is picked")
        << QStringLiteral("Windows") << QStringLiteral("pick file") << QStringLiteral("Label32");
    QTest::newRow("count after Accept Number")
        << QStringLiteral("ST") << QStringLiteral("accept number") << QStringLiteral("Label16");
    QTest::newRow("mean after Compute")
        << QStringLiteral("ST") << QStringLiteral("compute") << QStringLiteral("Label19");
    QTest::newRow("calendar time after a tick")
        << QStringLiteral("Calendar") << QStringLiteral("tick") << QStringLiteral("Label12");
    QTest::newRow("calendar weekday after a tick")
        << QStringLiteral("Calendar") << QStringLiteral("tick") << QStringLiteral("Label11");
    QTest::newRow("clock after a tick")
        << QStringLiteral("TE") << QStringLiteral("tick") << QStringLiteral("Label8");
}

void AccessibilityTest::valueLabel_readsWhatItShows()
{
    QFETCH(QString, entry);
    QFETCH(QString, step);
    QFETCH(QString, label);
    shell().chooseMenuEntry(entry);
    auto* shown = control<QLabel>(label);
    QVERIFY(shown != nullptr);
    const QString before = shown->text();
    if (step == QLatin1String("show picture"))
        showPicture();
    else if (step == QLatin1String("pick file"))
        pickFile();
    else if (step == QLatin1String("accept number"))
        acceptNumber();
    else if (step == QLatin1String("compute"))
        compute();
    else
        tick();
    QVERIFY(shown->text() != before);
    QVERIFY2(readsAs(shown, shown->text()), qPrintable(shown->text()));
}

void AccessibilityTest::startUpDate_readsWhatItShows()
{
    auto* date = control<QLabel>(QStringLiteral("Label7"));
    QVERIFY(!date->text().isEmpty());
    QVERIFY2(readsAs(date, date->text()), qPrintable(date->text()));
}

void AccessibilityTest::menuEntry_givesTheKeyboardToThePanel_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("rightPresses"); // from "Text Editor", on the menu bar
    QTest::addColumn<QString>("focused");
    const QList<std::tuple<const char*, QString, int, QString>> entries = {
        {"Text Editor", QStringLiteral("TE"), 0, QStringLiteral("Open File")},
        {"Statistics", QStringLiteral("ST"), 1, QStringLiteral("Enter Number")},
        {"Windows", QStringLiteral("Windows"), 2, QStringLiteral("Create Folder")},
        {"Image Viewer", QStringLiteral("IV"), 3, QStringLiteral("Files")},
        // Nothing on the calendar takes the keyboard: it stays on "On Top", where it was.
        {"Calendar", QStringLiteral("Calendar"), 4, QStringLiteral("On Top")},
        {"Credits", QStringLiteral("Credits"), 5, QStringLiteral("Close")},
    };
    for (const auto& [row, entry, presses, focused] : entries) {
        QTest::addRow("%s, clicked", row) << entry << -1 << focused;
        QTest::addRow("%s, chosen with the keys", row) << entry << presses << focused;
    }
}

void AccessibilityTest::menuEntry_givesTheKeyboardToThePanel()
{
    QFETCH(QString, entry);
    QFETCH(int, rightPresses);
    QFETCH(QString, focused);
    QApplication::setActiveWindow(&shell().form);
    QVERIFY(QTest::qWaitForWindowActive(&shell().form));
    // Another panel first, so that the entry's panel is newly shown.
    shell().chooseMenuEntry(entry == QLatin1String("Credits") ? QStringLiteral("ST")
                                                              : QStringLiteral("Credits"));
    shell().control(QStringLiteral("Check2"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedName(shell().form), QStringLiteral("On Top"));

    if (rightPresses < 0) {
        shell().chooseMenuEntry(entry);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        for (int press = 0; press < rightPresses; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(focusedName(shell().form), focused);
}

void AccessibilityTest::driveLists_areNamedDrive_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("list");
    QTest::newRow("editor") << QStringLiteral("TE") << QStringLiteral("Drive1");
    QTest::newRow("file manager") << QStringLiteral("Windows") << QStringLiteral("Drive2");
    QTest::newRow("image viewer") << QStringLiteral("IV") << QStringLiteral("drvImage");
}

// The name says what the list chooses; the drive chosen is its value, not its name.
void AccessibilityTest::driveLists_areNamedDrive()
{
    QFETCH(QString, entry);
    QFETCH(QString, list);
    shell().chooseMenuEntry(entry);
    auto* drives = control<lists::DriveList>(list);
    QVERIFY(drives != nullptr);
    QVERIFY(!drives->drive().isEmpty());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(drives);
    QVERIFY(node != nullptr);
    QCOMPARE(node->role(), QAccessible::ComboBox);
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Drive"));
    QCOMPARE(node->text(QAccessible::Value), drives->currentText());
    QVERIFY(drives->currentText().contains(drives->drive()));
    QAccessibleTextInterface* text = node->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), drives->currentText());
    // The choices are its child, as a screen reader walks into them.
    QCOMPARE(node->childCount(), 1);
    QCOMPARE(node->child(0)->role(), QAccessible::List);
    QCOMPARE(node->indexOfChild(node->child(0)), 0);
}

// A result box is named by its caption alone, and its value is its description: a screen
// reader says "Mean" once, then the value, and the keyboard stays in the number box. (The
// change events need a screen reader's connection; the real-window test listens for them.)
void AccessibilityTest::compute_announcesTheResults()
{
    QApplication::setActiveWindow(&shell().form);
    QVERIFY(QTest::qWaitForWindowActive(&shell().form));
    shell().chooseMenuEntry(QStringLiteral("ST"));
    for (const char* number : {"1", "2", "4"}) {
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("Text5")), QLatin1String(number));
        QTest::keyClick(control<QLineEdit>(QStringLiteral("Text5")), Qt::Key_Return);
    }
    const auto said = [this](const char* box) {
        QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(control<QLabel>(QLatin1String(box)));
        return QStringList{node->text(QAccessible::Name), node->text(QAccessible::Description)};
    };
    QCOMPARE(said("Label16"),
             (QStringList{QStringLiteral("Number of Values"), QStringLiteral(" 3")}));
    QCOMPARE(said("Label19"), (QStringList{QStringLiteral("Mean"), QString()}));

    QTest::mouseClick(control<QWidget>(QStringLiteral("Command7")), Qt::LeftButton);
    QCOMPARE(said("Label19"), (QStringList{QStringLiteral("Mean"), QStringLiteral(" 2.333333")}));
    QCOMPARE(said("Label21"),
             (QStringList{QStringLiteral("Standard Deviation"), QStringLiteral(" 1.527525")}));
    QCOMPARE(focusedName(shell().form), QStringLiteral("Enter Number"));

    QTest::mouseClick(control<QWidget>(QStringLiteral("Command8")), Qt::LeftButton);
    QCOMPARE(said("Label16"),
             (QStringList{QStringLiteral("Number of Values"), QStringLiteral("0")}));
    QCOMPARE(said("Label19"), (QStringList{QStringLiteral("Mean"), QString()}));
    QCOMPARE(said("Label21"), (QStringList{QStringLiteral("Standard Deviation"), QString()}));
}

void AccessibilityTest::showPicture()
{
    QVERIFY(control<lists::DirList>(QStringLiteral("dirImage"))
                ->setPath(QDir::toNativeSeparators(m_folder.path())));
    clickFile(control<lists::FileList>(QStringLiteral("filImage")), QStringLiteral("view.bmp"));
    QTest::mouseClick(control<QWidget>(QStringLiteral("cmdShow")), Qt::LeftButton);
    QCOMPARE(control<QLabel>(QStringLiteral("lblImage"))->text(),
             QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("view.bmp"))));
}

void AccessibilityTest::pickFile()
{
    QVERIFY(control<lists::DirList>(QStringLiteral("Dir2"))
                ->setPath(QDir::toNativeSeparators(m_folder.path())));
    clickFile(control<lists::FileList>(QStringLiteral("File2")), QStringLiteral("day.txt"));
}

void AccessibilityTest::acceptNumber()
{
    QTest::keyClicks(control<QLineEdit>(QStringLiteral("Text5")), QStringLiteral("4"));
    QTest::mouseClick(control<QWidget>(QStringLiteral("Command6")), Qt::LeftButton);
}

void AccessibilityTest::compute()
{
    acceptNumber();
    acceptNumber();
    QTest::mouseClick(control<QWidget>(QStringLiteral("Command7")), Qt::LeftButton);
}

// A day later, so that every calendar label changes.
void AccessibilityTest::tick()
{
    shell().clock.advance(24 * 60 * 60 + 61);
    QVERIFY(QMetaObject::invokeMethod(&shell().form, "Timer1_Timer"));
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
