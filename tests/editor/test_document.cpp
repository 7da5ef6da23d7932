// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/characters.h"
#include "editor/document.h"
#include "editor/documentfile.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using editor::Document;
using editor::DocumentShape;
using editor::LineEnd;

Q_DECLARE_METATYPE(LineEnd)

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void utf8_isRecognised_data();
    void utf8_isRecognised();
    void shape_takesTheFirstLineEndAndTheEnding_data();
    void shape_takesTheFirstLineEndAndTheEnding();
    void ending_isAddedOnlyWhereTheTextLacksOne_data();
    void ending_isAddedOnlyWhereTheTextLacksOne();
    void save_makesTheFileTheDocumentsOwn();
    void save_keepsThePermissionsOfAnExistingFile();
    void failedWrite_leavesTheOldFileAndTellsWhy_data();
    void failedWrite_leavesTheOldFileAndTellsWhy();
    void reader_readsAllBytesInPieces();
    void reader_refusesFoldersMissingAndHugeFiles_data();
    void reader_refusesFoldersMissingAndHugeFiles();
    void reader_opensOnlyRegularFiles_data();
    void reader_opensOnlyRegularFiles();
    void reader_readsToTheEndWhateverTheSizeSays_data();
    void reader_readsToTheEndWhateverTheSizeSays();
    void eightBit_comesBackFromUtf8ByteForByte();
    void eightBit_listsTheCharactersItCantHold_data();
    void eightBit_listsTheCharactersItCantHold();
    void eightBit_inPiecesCutAnywhere_givesWhatTheWholeTextGives_data();
    void eightBit_inPiecesCutAnywhere_givesWhatTheWholeTextGives();
    void eightBit_lookingOnly_findsWhatNarrowingFinds();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDocument::utf8_isRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii longer than a word") << QByteArray("The quick brown fox\r\n") << true;
    QTest::newRow("nul bytes") << QByteArray("a\0b\0\0c", 6) << true;
    QTest::newRow("two-byte") << QByteArray("gr\xc3\xbc\xc3\x9f") << true;
    QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac 5") << true;
    QTest::newRow("four-byte after ascii run") << QByteArray("abcdefghij\xf0\x9f\x98\x80") << true;
    QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80z") << false;
    QTest::newRow("cut at the end") << QByteArray("abc\xe2\x82") << false;
    QTest::newRow("overlong two-byte") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x8f\xbf\xbf") << false;
    QTest::newRow("overlong lead C1") << QByteArray("\xc1\xbf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("last surrogate") << QByteArray("\xed\xbf\xbf") << false;
    QTest::newRow("just below the surrogates") << QByteArray("\xed\x9f\xbf") << true;
    QTest::newRow("U+10FFFF") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("lead F5") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("truncated inside") << QByteArray("\xe2\x82 and on") << false;
    QTest::newRow("truncated four-byte at the end") << QByteArray("ab\xf0\x9f\x98") << false;
    QTest::newRow("lead without continuation") << QByteArray("\xc3") << false;
    QTest::newRow("bad byte") << QByteArray("\xff") << false;
}

// Qt's check, and the shape of the same bytes in pieces cut at every place, including inside
// a character.
void TestDocument::utf8_isRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(QByteArrayView(bytes).isValidUtf8(), valid);
    QCOMPARE(editor::shapeOf(bytes).utf8, valid);
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        editor::ShapeScanner scanner;
        scanner.add(QByteArrayView(bytes).first(cut));
        scanner.add(QByteArrayView(bytes).sliced(cut));
        QVERIFY2(scanner.shape().utf8 == valid, qPrintable(QString::number(cut)));
    }
    editor::ShapeScanner byteByByte;
    for (const char byte : bytes)
        byteByByte.add(QByteArrayView(&byte, 1));
    QCOMPARE(byteByByte.shape().utf8, valid);
}

void TestDocument::shape_takesTheFirstLineEndAndTheEnding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<bool>("endsWithLineEnd");
    QTest::newRow("empty") << QByteArray() << LineEnd::CrLf << false;
    QTest::newRow("one line, no end") << QByteArray("abc") << LineEnd::CrLf << false;
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << LineEnd::CrLf << true;
    QTest::newRow("lf") << QByteArray("a\nb") << LineEnd::Lf << false;
    QTest::newRow("lf at the start") << QByteArray("\nb\r\n") << LineEnd::Lf << true;
    QTest::newRow("mixed, crlf first") << QByteArray("a\r\nb\n") << LineEnd::CrLf << true;
    QTest::newRow("lone cr at the end") << QByteArray("a\r") << LineEnd::CrLf << true;
    QTest::newRow("lone cr, then lf") << QByteArray("a\rb\nc") << LineEnd::Lf << false;
}

void TestDocument::shape_takesTheFirstLineEndAndTheEnding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineEnd, lineEnd);
    QFETCH(bool, endsWithLineEnd);
    const DocumentShape shape = editor::shapeOf(bytes);
    QCOMPARE(shape.lineEnd, lineEnd);
    QCOMPARE(shape.endsWithLineEnd, endsWithLineEnd);
    // The same bytes in two pieces, cut anywhere, between CR and LF too.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        editor::ShapeScanner scanner;
        scanner.add(QByteArrayView(bytes).first(cut));
        scanner.add(QByteArrayView(bytes).sliced(cut));
        QVERIFY2(scanner.shape().lineEnd == lineEnd, qPrintable(QString::number(cut)));
        QVERIFY2(scanner.shape().endsWithLineEnd == endsWithLineEnd,
                 qPrintable(QString::number(cut)));
    }
}

void TestDocument::ending_isAddedOnlyWhereTheTextLacksOne_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("new, empty") << false << QByteArray() << QByteArray() << QByteArray("\r\n");
    QTest::newRow("new, typed") << false << QByteArray() << QByteArray("hi") << QByteArray("\r\n");
    QTest::newRow("new, ends in a line end")
        << false << QByteArray() << QByteArray("hi\r\n") << QByteArray();
    QTest::newRow("lf file, edited")
        << true << QByteArray("a\n") << QByteArray("a\nb") << QByteArray("\n");
    QTest::newRow("lf file, unchanged")
        << true << QByteArray("a\n") << QByteArray("a\n") << QByteArray();
    QTest::newRow("file without an ending")
        << true << QByteArray("a\r\nb") << QByteArray("a\r\nbc") << QByteArray();
    QTest::newRow("empty file") << true << QByteArray() << QByteArray() << QByteArray();
}

void TestDocument::ending_isAddedOnlyWhereTheTextLacksOne()
{
    QFETCH(bool, opened);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, ending);
    Document document;
    document.startNew();
    if (opened)
        document.opened(path(QStringLiteral("x.txt")), editor::shapeOf(fileBytes), {});
    QCOMPARE(document.endingFor(text).toByteArray(), ending);
}

void TestDocument::save_makesTheFileTheDocumentsOwn()
{
    Document document;
    document.startNew();
    QVERIFY(document.filePath().isEmpty());
    const QString target = path(QStringLiteral("new doc.txt"));
    QCOMPARE(document.saveAs(target, "one\r\ntwo"), std::nullopt);
    QCOMPARE(readBytes(target), QByteArray("one\r\ntwo\r\n"));
    QCOMPARE(document.filePath(), target);
    document.startNew();
    QVERIFY(document.filePath().isEmpty());
}

void TestDocument::save_keepsThePermissionsOfAnExistingFile()
{
    const QString target = path(QStringLiteral("script.sh"));
    QVERIFY(writeBytes(target, "old\n"));
    const QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(target, permissions));
    QCOMPARE(editor::writeDocumentFile(target, "new\n", {}), std::nullopt);
    QCOMPARE(readBytes(target), QByteArray("new\n"));
    QCOMPARE(QFile::permissions(target) & 0x7077, permissions & 0x7077);
}

void TestDocument::failedWrite_leavesTheOldFileAndTellsWhy_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("missing folder") << QStringLiteral("missing/a.txt") << false;
    QTest::newRow("folder as target") << QStringLiteral("folder") << false;
    QTest::newRow("through a regular file") << QStringLiteral("old.txt/a.txt") << false;
    QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << false;
    QTest::newRow("read-only file") << QStringLiteral("readonly.txt") << true;
}

// The read-only file's refusal is the user's: root would write it all the same.
void TestDocument::failedWrite_leavesTheOldFileAndTellsWhy()
{
    QFETCH(QString, target);
    QFETCH(bool, needsPermissions);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeBytes(path(QStringLiteral("old.txt")), "old\n"));
    QVERIFY(writeBytes(path(QStringLiteral("readonly.txt")), "kept\n"));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("readonly.txt")), QFileDevice::ReadOwner));

    const auto save = [&] {
        Document document;
        document.startNew();
        const platform::Outcome error = document.saveAs(path(target), "text");
        QVERIFY(error.has_value());
        QCOMPARE(error->paths, QStringList{path(target)});
        QVERIFY(!error->reason.isEmpty());
        QVERIFY(document.filePath().isEmpty());
    };
    if (needsPermissions) {
        if (!runUnprivileged({m_dir->path()}, save))
            return;
    } else {
        save();
    }
    QCOMPARE(readBytes(path(QStringLiteral("old.txt"))), QByteArray("old\n"));
    QCOMPARE(readBytes(path(QStringLiteral("readonly.txt"))), QByteArray("kept\n"));
}

void TestDocument::reader_readsAllBytesInPieces()
{
    QByteArray bytes(editor::DocumentFileReader::pieceBytes * 2 + 17, 'x');
    bytes[3] = '\0';
    bytes[bytes.size() - 1] = '\xe9';
    const QString source = path(QStringLiteral("big.bin"));
    QVERIFY(writeBytes(source, bytes));
    editor::DocumentFileReader reader;
    QCOMPARE(reader.open(source), std::nullopt);
    QCOMPARE(reader.size(), bytes.size());
    int pieces = 0;
    QByteArray read;
    while (!reader.atEnd()) {
        QCOMPARE(reader.readPiece(), std::nullopt);
        QVERIFY(reader.piece().size() <= editor::DocumentFileReader::pieceBytes);
        read += reader.piece();
        ++pieces;
    }
    // Three pieces, and one more read that finds the end.
    QCOMPARE(pieces, 4);
    QCOMPARE(read, bytes);
}

void TestDocument::reader_refusesFoldersMissingAndHugeFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("missing") << QStringLiteral("missing.txt");
    QTest::newRow("over a gibibyte") << QStringLiteral("huge.txt");
}

void TestDocument::reader_refusesFoldersMissingAndHugeFiles()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    // Sparse: it takes no room on the disk.
    QFile huge(path(QStringLiteral("huge.txt")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(editor::maximumDocumentBytes + 1));
    huge.close();

    editor::DocumentFileReader reader;
    const platform::Outcome error = reader.open(path(name));
    QVERIFY(error.has_value());
    QCOMPARE(error->paths, QStringList{path(name)});
    QVERIFY(!error->reason.isEmpty());
}

// A named pipe with no writer would keep the window waiting; a device is never a document.
void TestDocument::reader_opensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("named pipe");
    QTest::newRow("device") << QStringLiteral("device");
}

void TestDocument::reader_opensOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QString target = QStringLiteral("/dev/null");
    if (kind == QLatin1String("named pipe")) {
        target = path(QStringLiteral("pipe"));
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    }
    editor::DocumentFileReader reader;
    const platform::Outcome error = reader.open(target);
    QVERIFY(error.has_value());
    QCOMPARE(error->paths, QStringList{target});
    QVERIFY2(error->reason.contains(QStringLiteral("not a regular file")),
             qPrintable(error->reason));
}

void TestDocument::reader_readsToTheEndWhateverTheSizeSays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start"); // empty: the bytes a plain read gives
    QTest::newRow("/proc, size 0") << QStringLiteral("/proc/self/status") << QByteArray("Name:");
    QTest::newRow("/sys, size 4096")
        << QStringLiteral("/sys/devices/system/cpu/online") << QByteArray();
}

void TestDocument::reader_readsToTheEndWhateverTheSizeSays()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    if (!QFileInfo(file).isReadable())
        QSKIP("the file is not on this system");
    editor::DocumentFileReader reader;
    QCOMPARE(reader.open(file), std::nullopt);
    const qint64 reported = reader.size();
    QByteArray bytes;
    while (!reader.atEnd()) {
        QCOMPARE(reader.readPiece(), std::nullopt);
        bytes += reader.piece();
    }
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.size() != reported);
    if (start.isEmpty())
        QCOMPARE(bytes, readBytes(file));
    else
        QVERIFY2(bytes.startsWith(start), bytes.left(40).constData());
    QVERIFY(bytes.endsWith('\n'));
}

void TestDocument::eightBit_comesBackFromUtf8ByteForByte()
{
    QByteArray every(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        every[byte] = static_cast<char>(byte);
    const QByteArray text = editor::eightBitToUtf8(every);
    QCOMPARE(QString::fromUtf8(text), QString::fromLatin1(every));
    QString unstorable;
    QCOMPARE(editor::utf8ToEightBit(text, unstorable), every);
    QVERIFY(unstorable.isEmpty());
}

void TestDocument::eightBit_listsTheCharactersItCantHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unstorable");
    QTest::newRow("latin-1 only") << QStringLiteral("caf\u00e9 \u00ff") << QString();
    QTest::newRow("euro and two ideographs")
        << QStringLiteral("\u20ac \u6f22\u5b57") << QStringLiteral("\u20ac\u6f22\u5b57");
    QTest::newRow("each listed once, in order")
        << QStringLiteral("\u5b57a\u20ac\u5b57\u20ac") << QStringLiteral("\u5b57\u20ac");
    QTest::newRow("beyond the basic plane")
        << QStringLiteral("x\U0001F600y") << QStringLiteral("\U0001F600");
}

void TestDocument::eightBit_listsTheCharactersItCantHold()
{
    QFETCH(QString, text);
    QFETCH(QString, unstorable);
    QString listed;
    const QByteArray bytes = editor::utf8ToEightBit(text.toUtf8(), listed);
    QCOMPARE(listed, unstorable);
    if (unstorable.isEmpty())
        QCOMPARE(bytes, text.toLatin1());
}

namespace {

struct Narrowed
{
    QByteArray bytes;
    QString unstorable;
};

// The text through one narrower, in pieces that end at the positions given.
Narrowed narrowedInPieces(QByteArrayView text, const QList<qsizetype>& cuts)
{
    editor::EightBitNarrower narrower;
    Narrowed narrowed;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        narrowed.bytes += narrower.add(text.sliced(from, cut - from));
        from = cut;
    }
    narrowed.bytes += narrower.add(text.sliced(from));
    narrower.finish();
    narrowed.unstorable = narrower.unstorable();
    return narrowed;
}

QString lookedThroughInPieces(QByteArrayView text, const QList<qsizetype>& cuts)
{
    editor::EightBitNarrower narrower;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        narrower.scan(text.sliced(from, cut - from));
        from = cut;
    }
    narrower.scan(text.sliced(from));
    narrower.finish();
    return narrower.unstorable();
}

} // namespace

// Two-byte characters at every place in a word of eight bytes and across words, characters
// beyond Latin-1, and bytes that are no UTF-8 (which the box never holds, but which must not
// be narrowed differently for being cut).
void TestDocument::eightBit_inPiecesCutAnywhere_givesWhatTheWholeTextGives_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("plain text, long enough for words\r\n") << true;
    QTest::newRow("Latin-1 letters everywhere in a word")
        << QString::fromUtf8("\u00e9abcdefg\u00fc\u00e9x\u00a3yz\u00ff\u00c0\u00e9abc"
                             "defgh\u00e9ijklmn\u00e9")
               .toUtf8()
        << true;
    QTest::newRow("beyond Latin-1")
        << QString::fromUtf8("a\u20acbcdefghij\u6f22\u00e9\U0001F600z\u0100").toUtf8() << true;
    QTest::newRow("no UTF-8") << QByteArray("ab\x80"
                                            "cdefgh\xc3"
                                            "A\xc0\x80xyz\xf8\xff\xa9qrstuvw\xc3")
                              << false;
    QTest::newRow("a lead at the very end") << QByteArray("abcdefgh\xc3") << false;
}

void TestDocument::eightBit_inPiecesCutAnywhere_givesWhatTheWholeTextGives()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const Narrowed whole = narrowedInPieces(text, {});
    if (valid) {
        // What the characters are: those up to U+00FF one byte each, the others listed.
        QString expectedList;
        QByteArray expectedBytes;
        for (const uint code : QString::fromUtf8(text).toUcs4()) {
            const char32_t character = code;
            if (code <= 0xFF)
                expectedBytes += char(code);
            else if (!expectedList.contains(QString::fromUcs4(&character, 1)))
                expectedList += QString::fromUcs4(&character, 1);
        }
        QCOMPARE(whole.unstorable, expectedList);
        if (expectedList.isEmpty())
            QCOMPARE(whole.bytes, expectedBytes);
    }
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        const Narrowed cutOnce = narrowedInPieces(text, {cut});
        QCOMPARE(cutOnce.bytes, whole.bytes);
        QCOMPARE(cutOnce.unstorable, whole.unstorable);
        QCOMPARE(lookedThroughInPieces(text, {cut}), whole.unstorable);
    }
    for (const qsizetype length : {1, 2, 3, 5, 8, 9}) {
        QList<qsizetype> cuts;
        for (qsizetype cut = length; cut < text.size(); cut += length)
            cuts.append(cut);
        const Narrowed cutOften = narrowedInPieces(text, cuts);
        QCOMPARE(cutOften.bytes, whole.bytes);
        QCOMPARE(cutOften.unstorable, whole.unstorable);
        QCOMPARE(lookedThroughInPieces(text, cuts), whole.unstorable);
    }
}

// Only looking takes a short way through text of ASCII and Latin-1 alone: it must never let
// through a text that narrowing finds a character without a byte in. Texts drawn at random
// from pieces of every kind, with a fixed seed.
void TestDocument::eightBit_lookingOnly_findsWhatNarrowingFinds()
{
    const QByteArray pieces[] = {"a",
                                 "xyz1234",
                                 "\r\n",
                                 "\xc3\xa9",
                                 "\xc2\xa3",
                                 "\xc3\xbf",
                                 "\xc2\x80",
                                 "\xe2\x82\xac",
                                 "\xc4\x80",
                                 "\xc3",
                                 "\xa9",
                                 "\xc0\x80",
                                 "\xc1\xbf",
                                 "\xf0\x9f\x98\x80",
                                 "\xff",
                                 "\xc3\xc3",
                                 "\xc2"
                                 "A"};
    QRandomGenerator random(19);
    for (int round = 0; round < 4000; ++round) {
        QByteArray text;
        const int count = int(random.bounded(40));
        for (int piece = 0; piece < count; ++piece)
            text += pieces[random.bounded(int(std::size(pieces)))];
        const QString found = narrowedInPieces(text, {}).unstorable;
        const qsizetype cut = text.isEmpty() ? 0 : qsizetype(random.bounded(int(text.size())));
        QVERIFY2(lookedThroughInPieces(text, {}) == found, text.toHex().constData());
        QVERIFY2(lookedThroughInPieces(text, {cut}) == found, text.toHex().constData());
    }
}

QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
