// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/folderreader.h"
#include "lists/nameorder.h"
#include "lists/volumes.h"
#include "lists/wildcard.h"

#include <algorithm>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The pure pieces under the list widgets: patterns, name order, folder reading, drives.
class TestListLogic : public QObject
{
    Q_OBJECT

private slots:
    void filePattern_matchesWholeNamesWithoutCase_data();
    void filePattern_matchesWholeNamesWithoutCase();
    void filePattern_refusesPathSeparators_data();
    void filePattern_refusesPathSeparators();
    void sortNames_givesTheCollationOrder_data();
    void sortNames_givesTheCollationOrder();
    void readFolder_leavesOutHiddenAndBrokenEntries();
    void readFolder_failsOnWhatIsNoFolder_data();
    void readFolder_failsOnWhatIsNoFolder();
    void cleanFolderPath_givesTheCanonicalForm_data();
    void cleanFolderPath_givesTheCanonicalForm();
    void rootHolding_takesTheLongestRoot_data();
    void rootHolding_takesTheLongestRoot();
    void lastFolderOn_givesTheNewestFolderOfTheDrive();
    void userVolumeRoots_holdTheSystemRoot();
};

void TestListLogic::filePattern_matchesWholeNamesWithoutCase_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension") << QStringLiteral("*.jpg") << QStringLiteral("beach.jpg") << true;
    QTest::newRow("extension in capitals")
        << QStringLiteral("*.jpg") << QStringLiteral("PHOTO.JPG") << true;
    QTest::newRow("pattern in capitals")
        << QStringLiteral("*.TXT") << QStringLiteral("notes.txt") << true;
    QTest::newRow("longer extension")
        << QStringLiteral("*.jpg") << QStringLiteral("x.jpeg") << false;
    QTest::newRow("extension inside the name")
        << QStringLiteral("*.jpg") << QStringLiteral("x.jpg.bak") << false;
    QTest::newRow("second of a list")
        << QStringLiteral("*.bmp;*.jpg") << QStringLiteral("a.jpg") << true;
    QTest::newRow("none of a list")
        << QStringLiteral("*.bmp;*.jpg") << QStringLiteral("a.gif") << false;
    QTest::newRow("blanks around wildcards")
        << QStringLiteral("  *.bmp ;  *.jpg ") << QStringLiteral("a.jpg") << true;
    QTest::newRow("question mark one character")
        << QStringLiteral("a?c.txt") << QStringLiteral("abc.txt") << true;
    QTest::newRow("question mark not two")
        << QStringLiteral("a?c.txt") << QStringLiteral("abbc.txt") << false;
    QTest::newRow("question mark not none")
        << QStringLiteral("a?c.txt") << QStringLiteral("ac.txt") << false;
    QTest::newRow("question mark on a character outside the basic plane")
        << QStringLiteral("a?c")
        << QString(QStringLiteral("a") + QChar(0xd83d) + QChar(0xde00) + QStringLiteral("c"))
        << true;
    QTest::newRow("brackets are literal")
        << QStringLiteral("[x].txt") << QStringLiteral("[x].txt") << true;
    QTest::newRow("brackets are no class")
        << QStringLiteral("[x].txt") << QStringLiteral("x.txt") << false;
    QTest::newRow("bracket with a wildcard after it")
        << QStringLiteral("[*].t?t") << QStringLiteral("[draft].txt") << true;
    QTest::newRow("closing bracket alone")
        << QStringLiteral("a]*") << QStringLiteral("a]b") << true;
    QTest::newRow("backslash is literal")
        << QStringLiteral("a\\*") << QStringLiteral("a\\b") << true;
    QTest::newRow("backslash escapes nothing")
        << QStringLiteral("a\\*") << QStringLiteral("a*") << false;
    QTest::newRow("signs of expressions are literal")
        << QStringLiteral("a+(b)|c.t?t") << QStringLiteral("A+(B)|C.TXT") << true;
    QTest::newRow("dot is no wildcard") << QStringLiteral("a.b*") << QStringLiteral("axb") << false;
    QTest::newRow("star in the middle")
        << QStringLiteral("re*rt.doc") << QStringLiteral("Report.DOC") << true;
    QTest::newRow("several stars need backtracking")
        << QStringLiteral("*a*b*c") << QStringLiteral("xxaxbxxbxc") << true;
    QTest::newRow("several stars, no match")
        << QStringLiteral("*a*b*c") << QStringLiteral("xxaxcxxbx") << false;
    QTest::newRow("plain name") << QStringLiteral("readme") << QStringLiteral("README") << true;
    QTest::newRow("plain name is whole")
        << QStringLiteral("read") << QStringLiteral("readme") << false;
    QTest::newRow("empty pattern") << QString() << QStringLiteral("anything") << true;
    QTest::newRow("blank pattern") << QStringLiteral("  ") << QStringLiteral("anything") << true;
    QTest::newRow("star") << QStringLiteral("*") << QStringLiteral("noextension") << true;
    QTest::newRow("star dot star without a dot")
        << QStringLiteral("*.*") << QStringLiteral("noextension") << true;
    QTest::newRow("star dot star in a list")
        << QStringLiteral("*.txt;*.*") << QStringLiteral("noextension") << true;
    QTest::newRow("empty parts ignored")
        << QStringLiteral("*.txt;;") << QStringLiteral("a.bmp") << false;
    QTest::newRow("non-ASCII without case")
        << QStringLiteral("ÄPFEL.*") << QStringLiteral("äpfel.txt") << true;
}

void TestListLogic::filePattern_matchesWholeNamesWithoutCase()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);

    const std::optional<lists::FilePattern> parsed = lists::FilePattern::parse(pattern);
    QVERIFY(parsed);
    QCOMPARE(parsed->matches(name), matches);
}

void TestListLogic::filePattern_refusesPathSeparators_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("folder and wildcard") << QStringLiteral("a/b");
    QTest::newRow("absolute") << QStringLiteral("/tmp/*.txt");
    QTest::newRow("separator in second wildcard") << QStringLiteral("*.txt;sub/*.txt");
    QTest::newRow("native separator")
        << QString(QStringLiteral("sub") + QDir::separator() + QStringLiteral("*"));
}

void TestListLogic::filePattern_refusesPathSeparators()
{
    QFETCH(QString, pattern);
    QVERIFY(!lists::FilePattern::parse(pattern));
}

void TestListLogic::sortNames_givesTheCollationOrder_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("Czech, with ch after h") << QLocale(QLocale::Czech, QLocale::CzechRepublic);
    QTest::newRow("Danish, with aa at the end") << QLocale(QLocale::Danish, QLocale::Denmark);
    QTest::newRow("Turkish, with dotless i") << QLocale(QLocale::Turkish, QLocale::Turkey);
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
}

void TestListLogic::sortNames_givesTheCollationOrder()
{
    QFETCH(QLocale, locale);

    const QStringList bases = {
        QStringLiteral("Zebra.txt"),
        QStringLiteral("apple.txt"),
        QStringLiteral("Apple.txt"),
        QStringLiteral("_draft"),
        QStringLiteral("10.txt"),
        QStringLiteral("9.txt"),
        QStringLiteral("a b"),
        QStringLiteral("a-b"),
        QStringLiteral("ab"),
        QStringLiteral("a.b"),
        QStringLiteral("chata"),
        QStringLiteral("hrad"),
        QStringLiteral("cesta"),
        QStringLiteral("aa"),
        QStringLiteral("zz"),
        QStringLiteral("Äpfel"),
        QStringLiteral("Ärger"),
        QStringLiteral("Ångström"),
        QStringLiteral("école"),
        QStringLiteral("ÉCOLE"),
        QStringLiteral("eclair"),
        QStringLiteral("straße"),
        QStringLiteral("strasse"),
        QStringLiteral("Ωmega"),
        QStringLiteral("日本"),
        QStringLiteral("idea"),
        QStringLiteral("Istanbul"),
        QStringLiteral("ılık"),
        QStringLiteral("İzmir"),
        QStringLiteral("~backup"),
        QStringLiteral("(1)"),
        QStringLiteral("[x].txt"),
        QStringLiteral("x.txt"),
        QStringLiteral("#hash"),
        QStringLiteral("Z"),
        QStringLiteral("z"),
        QStringLiteral("B.TXT"),
        QStringLiteral("b.txt"),
        QStringLiteral("a"),
        // Long names alike in their first sixteen characters.
        QStringLiteral("photographs from the trip"),
        QStringLiteral("Photographs from the Trip"),
        QStringLiteral("photographs from_the trip"),
        QStringLiteral("photographs fro"),
        QStringLiteral("photographs from"),
        QStringLiteral("photographs from the"),
    };
    // Enough names for the quicker way of sorting large folders to be taken.
    const QStringList suffixes = {QString(),
                                  QStringLiteral("1"),
                                  QStringLiteral("10"),
                                  QStringLiteral("9"),
                                  QStringLiteral(" a"),
                                  QStringLiteral("-a"),
                                  QStringLiteral("_a"),
                                  QStringLiteral("A"),
                                  QStringLiteral("a"),
                                  QStringLiteral(".txt"),
                                  QStringLiteral("ch"),
                                  QStringLiteral("Ch"),
                                  QStringLiteral("aa"),
                                  QStringLiteral("i"),
                                  QStringLiteral("I"),
                                  QStringLiteral("z"),
                                  QStringLiteral("b"),
                                  QStringLiteral("B"),
                                  QStringLiteral("0"),
                                  QStringLiteral("~"),
                                  QStringLiteral("#"),
                                  QStringLiteral("("),
                                  QStringLiteral("zz"),
                                  QStringLiteral("y"),
                                  QStringLiteral("é"),
                                  QStringLiteral("ß"),
                                  QStringLiteral("Å"),
                                  QStringLiteral("ı")};
    QStringList names;
    for (const QString& base : bases) {
        for (const QString& suffix : suffixes)
            names.append(base + suffix);
    }
    names.removeDuplicates();
    QVERIFY(names.size() > 600);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(),
              [&collator](const QString& left, const QString& right) {
                  const int order = collator.compare(left, right);
                  return order != 0 ? order < 0 : left < right;
              });

    QStringList sorted = names;
    lists::sortNames(sorted, locale);
    QCOMPARE(sorted, expected);

    // Few names take the collation alone.
    QStringList few = bases;
    lists::sortNames(few, locale);
    QStringList expectedFew = expected;
    expectedFew.removeIf([&bases](const QString& name) { return !bases.contains(name); });
    QCOMPARE(few, expectedFew);

    // Plain ASCII names alone take the quicker way; the order must be the same.
    QStringList asciiOnly;
    std::copy_if(names.begin(), names.end(), std::back_inserter(asciiOnly),
                 [](const QString& name) {
                     return std::all_of(name.begin(), name.end(),
                                        [](QChar c) { return c.unicode() < 0x7f; });
                 });
    QVERIFY(asciiOnly.size() > 500);
    QStringList expectedAscii;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(expectedAscii),
                 [&asciiOnly](const QString& name) { return asciiOnly.contains(name); });
    lists::sortNames(asciiOnly, locale);
    QCOMPARE(asciiOnly, expectedAscii);
}

void TestListLogic::readFolder_leavesOutHiddenAndBrokenEntries()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.path());
    for (const QString& name : {QStringLiteral("plain.txt"), QStringLiteral(".hidden")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    QVERIFY(folder.mkdir(QStringLiteral(".hiddensub")));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("plain.txt")),
                        folder.filePath(QStringLiteral("filelink"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("sub")),
                        folder.filePath(QStringLiteral("folderlink"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("missing")),
                        folder.filePath(QStringLiteral("broken"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("loop")),
                        folder.filePath(QStringLiteral("loop"))));

    std::optional<QStringList> files = lists::readFolder(root.path(), lists::EntryKind::Files);
    QVERIFY(files);
    files->sort();
    QCOMPARE(*files, QStringList({QStringLiteral("filelink"), QStringLiteral("plain.txt")}));

    std::optional<QStringList> folders = lists::readFolder(root.path(), lists::EntryKind::Folders);
    QVERIFY(folders);
    folders->sort();
    QCOMPARE(*folders, QStringList({QStringLiteral("folderlink"), QStringLiteral("sub")}));
}

void TestListLogic::readFolder_failsOnWhatIsNoFolder_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("regular file") << QStringLiteral("file.txt");
    QTest::newRow("through a regular file") << QStringLiteral("file.txt/x");
    QTest::newRow("over-long name") << QString(300, QLatin1Char('n'));
}

void TestListLogic::readFolder_failsOnWhatIsNoFolder()
{
    QFETCH(QString, relativePath);
    QTemporaryDir root;
    QFile file(QDir(root.path()).filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString path = QDir(root.path()).filePath(relativePath);

    QVERIFY(!lists::canListFolder(path));
    QVERIFY(!lists::readFolder(path, lists::EntryKind::Files));
}

void TestListLogic::cleanFolderPath_givesTheCanonicalForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("trailing separator dropped")
        << QStringLiteral("/usr/share/") << QStringLiteral("/usr/share");
    QTest::newRow("doubled separators")
        << QStringLiteral("//usr//share") << QStringLiteral("/usr/share");
    QTest::newRow("dots resolved")
        << QStringLiteral("/usr/./lib/../share") << QStringLiteral("/usr/share");
    QTest::newRow("up from the root") << QStringLiteral("/..") << QStringLiteral("/");
    QTest::newRow("empty") << QString() << QString();
}

void TestListLogic::cleanFolderPath_givesTheCanonicalForm()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(lists::cleanFolderPath(path), QDir::toNativeSeparators(expected));
}

void TestListLogic::rootHolding_takesTheLongestRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("system root itself") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("folder on the system root")
        << QStringLiteral("/home/user") << QStringLiteral("/");
    QTest::newRow("mounted volume's root")
        << QStringLiteral("/media/usb") << QStringLiteral("/media/usb");
    QTest::newRow("inside a mounted volume")
        << QStringLiteral("/media/usb/photos") << QStringLiteral("/media/usb");
    QTest::newRow("name that only begins like a root")
        << QStringLiteral("/media/usbstick") << QStringLiteral("/media");
    QTest::newRow("name that only begins like the shortest root")
        << QStringLiteral("/mediathek") << QStringLiteral("/");
    QTest::newRow("relative path") << QStringLiteral("media/usb") << QString();
}

void TestListLogic::rootHolding_takesTheLongestRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QStringList roots = {QStringLiteral("/"), QStringLiteral("/media/usb"),
                               QStringLiteral("/media")};
    QCOMPARE(lists::rootHolding(path, roots), expected);
}

void TestListLogic::lastFolderOn_givesTheNewestFolderOfTheDrive()
{
    const QStringList roots = {QStringLiteral("/"), QStringLiteral("/media/usb")};
    QCOMPARE(lists::lastFolderOn(QStringLiteral("/media/usb"), roots), QString());
    lists::rememberOpenedFolder(QStringLiteral("/media/usb/old"));
    lists::rememberOpenedFolder(QStringLiteral("/home/user"));
    lists::rememberOpenedFolder(QStringLiteral("/media/usb/new"));
    lists::rememberOpenedFolder(QStringLiteral("/srv"));
    QCOMPARE(lists::lastFolderOn(QStringLiteral("/media/usb"), roots),
             QStringLiteral("/media/usb/new"));
    QCOMPARE(lists::lastFolderOn(QStringLiteral("/"), roots), QStringLiteral("/srv"));
    lists::rememberOpenedFolder(QStringLiteral("/media/usb/old"));
    QCOMPARE(lists::lastFolderOn(QStringLiteral("/media/usb"), roots),
             QStringLiteral("/media/usb/old"));
}

void TestListLogic::userVolumeRoots_holdTheSystemRoot()
{
    const QStringList roots = lists::userVolumeRoots();
    QVERIFY(roots.contains(QDir::toNativeSeparators(QDir::rootPath())));
    for (const QString& root : roots) {
        QVERIFY2(!root.startsWith(QStringLiteral("/proc")), qPrintable(root));
        QVERIFY2(!root.startsWith(QStringLiteral("/sys")), qPrintable(root));
    }
}

QTEST_GUILESS_MAIN(TestListLogic)
#include "test_listlogic.moc"
