// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/documentfile.h"
#include "editor/documentopening.h"
#include "editor/editingbox.h"
#include "editor/pendingdocument.h"
#include "platform/workcontrol.h"
#include "testhelpers.h"

#include <memory>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading a document file into the box: the bytes of an 8-bit file come in widened wherever
// the first byte that is no UTF-8 is, the document never outgrows the room it was given, and a
// file that grows while it is read stops at the limit.
namespace {

constexpr qint64 piece = editor::DocumentFileReader::pieceBytes;

// What reading a file took, pass after pass, as the document opening reads it.
struct Passes
{
    editor::Reading reading;
    int passes = 0;
    qint64 bytesRead = 0;
    qint64 largestRoom = 0;
};

} // namespace

class TestDocumentOpening : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eightBitBytes_areWidenedWhereverTheyBegin_data();
    void eightBitBytes_areWidenedWhereverTheyBegin();
    void growingFile_stopsAtTheLimitWithoutReadingFurther();
    void tooLargeOnceWidened_isRefused();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    Passes readAll(editor::DocumentFileReader& reader,
                   const editor::ReadingPacer& pacer = {}) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<editor::EditingBox> m_box;
};

void TestDocumentOpening::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_box = std::make_unique<editor::EditingBox>();
}

void TestDocumentOpening::cleanup()
{
    m_box.reset();
    m_dir.reset();
}

// The passes of DocumentOpening, on this thread; the box takes the document at the end.
Passes TestDocumentOpening::readAll(editor::DocumentFileReader& reader,
                                    const editor::ReadingPacer& pacer) const
{
    Passes passes;
    editor::Reading::Again plan{reader.size(), false};
    for (;;) {
        editor::PendingDocument document(*m_box, plan.expected);
        platform::WorkControl control;
        passes.reading = editor::readDocument(reader, document, plan.widen, control, pacer);
        ++passes.passes;
        passes.bytesRead += reader.bytesRead();
        passes.largestRoom = std::max(passes.largestRoom, document.room());
        if (!passes.reading.again) {
            if (!passes.reading.failure)
                m_box->takeDocument(document, !passes.reading.shape.utf8);
            return passes;
        }
        plan = *passes.reading.again;
        if (passes.passes > 10 || reader.rewind())
            return passes;
    }
}

void TestDocumentOpening::eightBitBytes_areWidenedWhereverTheyBegin_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("readTwice"); // the bytes prove 8-bit only past the first piece
    const QByteArray ascii = QByteArray("plain words\r\n").repeated(2 * piece / 13);
    const QByteArray utf8 =
        QByteArray("gr\xc3\xbc\xc3\x9f \xe2\x82\xac\r\n").repeated(2 * piece / 12);
    const QByteArray latin1 = QByteArray("caf\xe9 na\xefve words\r\n").repeated(3 * piece / 20);
    QTest::newRow("UTF-8 in three pieces") << utf8 + utf8.first(12 * 1000) << true << false;
    QTest::newRow("8-bit from the first byte, a few letters beyond ASCII")
        << latin1 << false << false;
    QTest::newRow("8-bit, every letter beyond ASCII")
        << QByteArray("\xe1\xe2\xe3\xe4 \xe5\xe6\r\n").repeated(3 * piece / 8) << false << false;
    QTest::newRow("one piece, 8-bit") << QByteArray("caf\xe9\r\n") << false << false;
    QTest::newRow("ASCII, then 8-bit in the third piece") << ascii + latin1 << false << true;
    QTest::newRow("UTF-8, then 8-bit in the third piece") << utf8 + latin1 << false << true;
    QTest::newRow("UTF-8 with a character cut off at the very end")
        << utf8 + "\xe2\x82" << false << true;
}

// A pass that will not do is started again after the first piece; only bytes that prove 8-bit
// past it have the file read twice. The room is never much more than the text needs.
void TestDocumentOpening::eightBitBytes_areWidenedWhereverTheyBegin()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(bool, readTwice);
    QVERIFY(writeBytes(path(QStringLiteral("doc.txt")), bytes));
    editor::DocumentFileReader reader;
    QCOMPARE(reader.open(path(QStringLiteral("doc.txt"))), std::nullopt);
    const Passes read = readAll(reader);
    QCOMPARE(read.reading.failure, std::nullopt);
    QVERIFY(!read.reading.again);
    QCOMPARE(read.reading.shape.utf8, utf8);
    const QByteArray held = utf8 ? bytes : editor::eightBitToUtf8(bytes);
    QVERIFY(m_box->bytes() == held);
    QVERIFY2(read.passes <= 2, qPrintable(QString::number(read.passes)));
    QVERIFY2(read.bytesRead <= (readTwice ? 2 * bytes.size() : bytes.size() + piece),
             qPrintable(QString::number(read.bytesRead)));
    // Beyond what the text needs: a quarter of it (the room is reckoned from the first part
    // of the file), or what a file whose every byte widens would need.
    const qint64 most =
        readTwice ? 2 * bytes.size() + bytes.size() / 4 : held.size() + held.size() / 4;
    QVERIFY2(read.largestRoom <= most + (qint64{64} << 10),
             qPrintable(QString::number(read.largestRoom)));
}

// The file grows faster than it is read: the reading stops at the first byte past the limit,
// and no document is given more room than the limit needs.
void TestDocumentOpening::growingFile_stopsAtTheLimitWithoutReadingFurther()
{
    const QString growing = path(QStringLiteral("growing.log"));
    QVERIFY(writeBytes(growing, QByteArray("log line\n").repeated(piece / 9)));
    const qint64 limit = 5 * piece + 17;
    editor::DocumentFileReader reader(limit);
    QCOMPARE(reader.open(growing), std::nullopt);
    const QByteArray more = QByteArray("more log\n").repeated(piece / 9);
    const Passes read = readAll(reader, [&growing, &more](const platform::WorkControl&) {
        QFile file(growing);
        if (file.open(QIODevice::Append))
            file.write(more);
    });
    QVERIFY(read.reading.failure.has_value());
    QCOMPARE(read.reading.failure->paths, QStringList{growing});
    QVERIFY2(read.reading.failure->reason.contains(QLocale().toString(limit)),
             qPrintable(read.reading.failure->reason));
    QCOMPARE(reader.bytesRead(), limit + 1);
    QVERIFY2(read.largestRoom <= limit + limit / 5, qPrintable(QString::number(read.largestRoom)));
    QVERIFY(m_box->bytes().isEmpty());
}

// The limit is on what the box holds: an 8-bit file under the limit on the disk can be over
// it once widened.
void TestDocumentOpening::tooLargeOnceWidened_isRefused()
{
    const QByteArray bytes = QByteArray("\xe9\xe8\xe0 ").repeated(piece / 4);
    QVERIFY(writeBytes(path(QStringLiteral("wide.txt")), bytes));
    editor::DocumentFileReader reader(bytes.size() + bytes.size() / 2);
    QCOMPARE(reader.open(path(QStringLiteral("wide.txt"))), std::nullopt);
    const Passes read = readAll(reader);
    QVERIFY(read.reading.failure.has_value());
    QVERIFY(m_box->bytes().isEmpty());
}

QTEST_MAIN(TestDocumentOpening)
#include "test_documentopening.moc"
