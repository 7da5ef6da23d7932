// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filenames.h"
#include "platform/regularfile.h"

#include <memory>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNames_comeBackToTheirBytes_data();
    void fileNames_comeBackToTheirBytes();
    void shownFileName_marksCarriedBytes();
    void rawName_isNotItsLookalike();
    void arguments_keepTheirBytes();
    void fileUrls_giveTheExactLocalFile_data();
    void fileUrls_giveTheExactLocalFile();

    void openRegularFile_opensOnlyRegularFiles_data();
    void openRegularFile_opensOnlyRegularFiles();
    void refuseNonRegularTarget_refusesDevicesPipesAndFolders_data();
    void refuseNonRegularTarget_refusesDevicesPipesAndFolders();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFiles::cleanup()
{
    m_dir.reset();
}

void TestFiles::fileNames_comeBackToTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");

    QTest::newRow("ascii") << QByteArray("notes.txt") << true;
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe6\xbc\xa2.txt") << true;
    QTest::newRow("four-byte utf-8, low half in the carriers' range")
        << QByteArray("\xf0\x9f\x92\x80.txt") << true;
    QTest::newRow("latin-1 byte") << QByteArray("caf\xe9.txt") << false;
    QTest::newRow("0xff") << QByteArray("\xff.txt") << false;
    QTest::newRow("truncated sequence at the end") << QByteArray("a\xe6\xbc") << false;
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("the replacement character itself") << QByteArray("\xef\xbf\xbd.txt") << true;
}

void TestFiles::fileNames_comeBackToTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);

    const QString name = platform::decodeFileName(bytes);

    QCOMPARE(platform::encodeFileName(name), bytes);
    QCOMPARE(platform::carriesRawBytes(name), !text);
    if (text)
        QCOMPARE(name, QString::fromUtf8(bytes));
}

void TestFiles::shownFileName_marksCarriedBytes()
{
    const QString name = platform::decodeFileName("a\xff"
                                                  "b\xc3\xa9");

    QCOMPARE(platform::shownFileName(name), QStringLiteral("a\uFFFDb\u00E9"));
}

// The name with 0xFF and its namesake with U+FFFD look alike but are two files.
void TestFiles::rawName_isNotItsLookalike()
{
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QByteArray raw = folder + "/\xff.txt";
    const QByteArray lookalike = folder + "/\xef\xbf\xbd.txt";
    for (const auto& [name, content] : {std::pair{raw, "raw"}, std::pair{lookalike, "lookalike"}}) {
        FILE* file = std::fopen(name.constData(), "wb");
        QVERIFY(file);
        std::fputs(content, file);
        std::fclose(file);
    }

    QFile file;
    const platform::Outcome failure = platform::openRegularFile(
        platform::decodeFileName(raw), file, QStringLiteral("The file could not be opened."));

    QVERIFY(!failure.has_value());
    QCOMPARE(file.readAll(), QByteArray("raw"));
}

// A name that is not UTF-8 and its namesake, which the locale's conversion makes of it.
void TestFiles::arguments_keepTheirBytes()
{
    const char* const argv[] = {"fiveinone", "caf\xff.txt", "caf\xef\xbf\xbd.txt", "-x \xc3\xa9"};

    const QStringList arguments = platform::decodeArguments(4, argv);

    QCOMPARE(arguments.size(), 4);
    for (int index = 0; index < 4; ++index)
        QCOMPARE(platform::encodeFileName(arguments[index]), QByteArray(argv[index]));
    QVERIFY(arguments[1] != arguments[2]);
    QCOMPARE(arguments[3], QStringLiteral("-x é"));
}

void TestFiles::fileUrls_giveTheExactLocalFile_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("file"); // empty: none

    QTest::newRow("plain") << QStringLiteral("file:///home/ann/notes.txt")
                           << QByteArray("/home/ann/notes.txt");
    QTest::newRow("escaped UTF-8")
        << QStringLiteral("file:///tmp/caf%C3%A9%20x.txt") << QByteArray("/tmp/caf\xc3\xa9 x.txt");
    QTest::newRow("escaped byte that is no UTF-8")
        << QStringLiteral("file:///tmp/caf%FF.txt") << QByteArray("/tmp/caf\xff.txt");
    QTest::newRow("the namesake") << QStringLiteral("file:///tmp/caf%EF%BF%BD.txt")
                                  << QByteArray("/tmp/caf\xef\xbf\xbd.txt");
    QTest::newRow("this machine by name")
        << QStringLiteral("file://localhost/tmp/a.txt") << QByteArray("/tmp/a.txt");
    QTest::newRow("another machine") << QStringLiteral("file://server/share/a.txt") << QByteArray();
    QTest::newRow("not a file") << QStringLiteral("https://example.org/a.txt") << QByteArray();
}

void TestFiles::fileUrls_giveTheExactLocalFile()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, file);
    QCOMPARE(platform::encodeFileName(platform::decodeFileUrl(QUrl(url))), file);
}

void TestFiles::openRegularFile_opensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");

    QTest::newRow("regular file") << QStringLiteral("file") << true;
    QTest::newRow("link to a regular file") << QStringLiteral("link") << true;
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("named pipe, nobody writing") << QStringLiteral("fifo") << false;
    QTest::newRow("device") << QStringLiteral("device") << false;
}

namespace {

// Makes an item of the given kind and returns its path.
QString makeItem(const QTemporaryDir& dir, const QString& kind)
{
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    QFile made(file);
    if (!made.open(QIODevice::WriteOnly) || made.write("text") != 4)
        return {};
    made.close();
    if (kind == QStringLiteral("file"))
        return file;
    if (kind == QStringLiteral("link")) {
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        return QFile::link(file, link) ? link : QString();
    }
    if (kind == QStringLiteral("missing"))
        return dir.filePath(QStringLiteral("missing.txt"));
    if (kind == QStringLiteral("folder"))
        return dir.path();
    if (kind == QStringLiteral("fifo")) {
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
    }
    return QStringLiteral("/dev/null");
}

} // namespace

void TestFiles::openRegularFile_opensOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    const QString item = makeItem(*m_dir, kind);
    QVERIFY(!item.isEmpty());

    QFile file;
    const platform::Outcome failure =
        platform::openRegularFile(item, file, QStringLiteral("The file could not be opened."));

    QCOMPARE(!failure.has_value(), opens);
    QCOMPARE(file.isOpen(), opens);
    if (opens) {
        QCOMPARE(file.readAll(), QByteArray("text"));
    } else {
        QCOMPARE(failure->paths, QStringList{item});
        QVERIFY(!failure->reason.isEmpty());
    }
}

void TestFiles::refuseNonRegularTarget_refusesDevicesPipesAndFolders_data()
{
    openRegularFile_opensOnlyRegularFiles_data();
}

void TestFiles::refuseNonRegularTarget_refusesDevicesPipesAndFolders()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    const QString item = makeItem(*m_dir, kind);
    QVERIFY(!item.isEmpty());
    // A missing target is made by the write; only things that aren't files are refused.
    const bool allowed = opens || kind == QStringLiteral("missing");

    const platform::Outcome failure =
        platform::refuseNonRegularTarget(item, QStringLiteral("The file could not be saved."));

    QCOMPARE(!failure.has_value(), allowed);
}

QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
