// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilepictures.h"
#include "imageviewer/imageviewerpanel.h"
#include "lists/lists.h"
#include "platform/application.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "scripteddialogs.h"
#include "testhelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace testpictures;

QImage filled(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestImageViewerPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_areLaidOutAndNamed();
    void frame_boldFontIsForItsCaptionOnly();
    void tab_followsVisualOrder();
    void fileList_showsOnlyPictureNames_data();
    void fileList_showsOnlyPictureNames();
    void showImage_withNothingSelected_changesNothing();
    void showImage_namesFileAndFillsBox_data();
    void showImage_namesFileAndFillsBox();
    void doubleClick_showsLikeTheButton_data();
    void doubleClick_showsLikeTheButton();
    void accessKey_pressesShowImage();
    void failedPicture_emptiesBoxAndSaysWhy_data();
    void failedPicture_emptiesBoxAndSaysWhy();
    void drawing_runsOffTheWindowsThread_andCancelKeepsTheBox();
    void newerShowImage_replacesOneStillDrawing();
    void closingWhileDrawing_endsTheDrawing();

private:
    void writePicture(const QString& name, const QImage& image, const char* format);
    void writeBytes(const QString& name, const QByteArray& bytes);
    void openPanel();
    void openFolder();
    void select(const QString& name) { clickFile(m_files, name); }
    void doubleClick(const QString& name)
    {
        doubleClickFile(m_files, name);
        waitForDrawing();
    }
    // Presses "Show Image" and waits until the picture is drawn and shown.
    void pressShowImage()
    {
        QTest::mouseClick(m_show, Qt::LeftButton);
        waitForDrawing();
    }
    void waitForDrawing() { m_panel->findChild<platform::LongWork*>()->waitForIdle(); }
    // A metafile that takes the drawing budget's while to draw, about half a second.
    void writeSlowPicture()
    {
        writeBytes(QStringLiteral("slow.wmf"), hostile::manyPointsMetafile(100, 16'000));
    }
    QStringList listedNames() const { return rowTexts(m_files); }
    QImage shownImage() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ImageViewerPanel> m_panel;
    lists::FileList* m_files = nullptr;
    lists::DirList* m_folders = nullptr;
    QLabel* m_path = nullptr;
    QLabel* m_box = nullptr;
    QPushButton* m_show = nullptr;
};

void TestImageViewerPanel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    writePicture(QStringLiteral("quarters.bmp"), quarters({80, 60}), "bmp");
    writePicture(QStringLiteral("wide.bmp"), quarters({400, 50}), "bmp");
    writePicture(QStringLiteral("beach.jpg"), quarters({160, 120}), "jpeg");
    writePicture(QStringLiteral("PHOTO.JPG"), filled({64, 48}, blue), "jpeg");
    writePicture(QStringLiteral("small.ico"), filled({16, 16}, green), "ico");
    writePicture(QStringLiteral("photo.jpeg"), filled({8, 8}, red), "jpeg");
    writePicture(QStringLiteral("photo.png"), filled({8, 8}, red), "png");
    writeBytes(QStringLiteral("scan.tif"), QByteArray("II*\0", 4));
    writeBytes(QStringLiteral("notes.txt"), "notes");
    writeBytes(QStringLiteral("letter.gif"), "Not a picture at all.\r\n");
    writeBytes(QStringLiteral("empty.bmp"), QByteArray());

    m_dialogs = std::make_unique<ScriptedDialogs>();
    openPanel();
    QVERIFY(m_files && m_folders && m_path && m_box && m_show);
}

// A fresh panel, shown, with its controls looked up.
void TestImageViewerPanel::openPanel()
{
    m_panel = std::make_unique<ImageViewerPanel>(*m_dialogs);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_files = m_panel->findChild<lists::FileList*>(QStringLiteral("filImage"));
    m_folders = m_panel->findChild<lists::DirList*>(QStringLiteral("dirImage"));
    m_path = m_panel->findChild<QLabel*>(QStringLiteral("lblImage"));
    m_box = m_panel->findChild<QLabel*>(QStringLiteral("imgImage"));
    m_show = m_panel->findChild<QPushButton*>(QStringLiteral("cmdShow"));
}

void TestImageViewerPanel::cleanup()
{
    m_panel.reset();
    QVERIFY(m_dialogs->allAnswered());
}

void TestImageViewerPanel::writePicture(const QString& name, const QImage& image,
                                        const char* format)
{
    QVERIFY(image.save(m_folder->filePath(name), format));
}

void TestImageViewerPanel::writeBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(m_folder->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The folder list opens the folder; its change points the file list at it.
void TestImageViewerPanel::openFolder()
{
    const QString folder = QDir::toNativeSeparators(m_folder->path());
    QVERIFY(m_folders->setPath(folder));
    QCOMPARE(m_files->path(), folder);
}

QImage TestImageViewerPanel::shownImage() const
{
    return m_box->pixmap().toImage();
}

void TestImageViewerPanel::controls_areLaidOutAndNamed()
{
    QCOMPARE(m_panel->objectName(), QStringLiteral("frmImage"));
    QCOMPARE(m_panel->title(), QStringLiteral("Image Viewer"));
    QCOMPARE(m_panel->geometry(), QRect(40, 128, 569, 401));
    QCOMPARE(m_box->geometry(), QRect(336, 48, 209, 265));
    QCOMPARE(m_path->palette().color(QPalette::Window), QColor(255, 255, 128));
    QCOMPARE(m_show->text(), QStringLiteral("&Show Image"));
    QCOMPARE(m_files->pattern(), QStringLiteral("*.bmp;*.ico;*.wmf;*.gif;*.jpg"));
    QCOMPARE(m_files->accessibleName(), QStringLiteral("Files"));
    QCOMPARE(m_box->accessibleName(), QStringLiteral("Image"));
    QVERIFY(m_path->text().isEmpty());
    QVERIFY(m_box->pixmap().isNull());
}

// Tab goes through the panel top to bottom, left to right.
void TestImageViewerPanel::frame_boldFontIsForItsCaptionOnly()
{
    QVERIFY(m_panel->font().bold());
    for (const QWidget* child : m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(differenceFromWindowFont(child), QString());
}

void TestImageViewerPanel::tab_followsVisualOrder()
{
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    m_files->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_files);
    const QStringList expected{QStringLiteral("dirImage"), QStringLiteral("drvImage"),
                               QStringLiteral("cmdShow")};
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void TestImageViewerPanel::fileList_showsOnlyPictureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");

    QTest::newRow("bmp") << "quarters.bmp" << true;
    QTest::newRow("jpg") << "beach.jpg" << true;
    QTest::newRow("capital JPG from a camera") << "PHOTO.JPG" << true;
    QTest::newRow("ico") << "small.ico" << true;
    QTest::newRow("gif, even when not a picture") << "letter.gif" << true;
    QTest::newRow("jpeg") << "photo.jpeg" << false;
    QTest::newRow("png") << "photo.png" << false;
    QTest::newRow("tif") << "scan.tif" << false;
    QTest::newRow("txt") << "notes.txt" << false;
}

void TestImageViewerPanel::fileList_showsOnlyPictureNames()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);

    openFolder();
    QCOMPARE(listedNames().contains(name), listed);
}

void TestImageViewerPanel::showImage_withNothingSelected_changesNothing()
{
    openFolder();
    pressShowImage();
    QVERIFY(m_path->text().isEmpty());
    QVERIFY(m_box->pixmap().isNull());

    // A shown picture stays when the folder is opened again and nothing is selected.
    select(QStringLiteral("quarters.bmp"));
    pressShowImage();
    const QString shownPath = m_path->text();
    const QImage shown = shownImage();
    QVERIFY(!shown.isNull());
    QVERIFY(m_folders->setPath(QDir::rootPath()));
    QVERIFY(m_files->fileName().isEmpty());
    pressShowImage();
    QCOMPARE(m_path->text(), shownPath);
    QCOMPARE(shownImage(), shown);
}

void TestImageViewerPanel::showImage_namesFileAndFillsBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QRgb>>("quarterColours");
    QTest::addColumn<int>("tolerance");

    const QList<QRgb> fourQuarters{red, green, blue, yellow};
    QTest::newRow("bmp") << "quarters.bmp" << fourQuarters << 0;
    QTest::newRow("wide bmp stretched to the box's proportions") << "wide.bmp" << fourQuarters << 0;
    QTest::newRow("jpg") << "beach.jpg" << fourQuarters << 24;
    QTest::newRow("capital JPG") << "PHOTO.JPG" << QList<QRgb>(4, blue) << 24;
    QTest::newRow("small icon enlarged") << "small.ico" << QList<QRgb>(4, green) << 0;
}

void TestImageViewerPanel::showImage_namesFileAndFillsBox()
{
    QFETCH(QString, name);
    QFETCH(QList<QRgb>, quarterColours);
    QFETCH(int, tolerance);

    openFolder();
    select(name);
    pressShowImage();

    QCOMPARE(m_path->text(), platform::joinPath(m_files->path(), name));
    QVERIFY(QFile::exists(m_path->text()));
    QVERIFY(m_dialogs->messages().isEmpty());
    const QImage image = shownImage();
    QCOMPARE(image.size(), m_box->contentsRect().size());
    const int width = image.width();
    const int height = image.height();
    const QPoint centres[4] = {{width / 4, height / 4},
                               {width * 3 / 4, height / 4},
                               {width / 4, height * 3 / 4},
                               {width * 3 / 4, height * 3 / 4}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QRgb actual = image.pixel(centres[quarter]);
        const QRgb expected = quarterColours[quarter];
        QVERIFY2(qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
                     qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
                     qAbs(qBlue(actual) - qBlue(expected)) <= tolerance,
                 qPrintable(QStringLiteral("quarter %1 is %2").arg(quarter).arg(actual, 8, 16)));
    }
}

void TestImageViewerPanel::doubleClick_showsLikeTheButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "quarters.bmp";
    QTest::newRow("jpg") << "beach.jpg";
}

void TestImageViewerPanel::doubleClick_showsLikeTheButton()
{
    QFETCH(QString, name);

    openFolder();
    select(name);
    pressShowImage();
    const QString pathByButton = m_path->text();
    const QImage imageByButton = shownImage();

    openPanel();
    openFolder();
    doubleClick(name);

    QCOMPARE(m_files->fileName(), name);
    QCOMPARE(m_path->text(), pathByButton);
    QCOMPARE(shownImage(), imageByButton);
}

void TestImageViewerPanel::accessKey_pressesShowImage()
{
    QSignalSpy clicks(m_show, &QPushButton::clicked);
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    QTest::keyClick(m_panel.get(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1); // an access key clicks the button with a short animation
}

void TestImageViewerPanel::failedPicture_emptiesBoxAndSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reasonHolds");

    QTest::newRow("text under a picture name") << "letter.gif"
                                               << "not a BMP";
    QTest::newRow("empty file") << "empty.bmp"
                                << "empty";
}

void TestImageViewerPanel::failedPicture_emptiesBoxAndSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, reasonHolds);

    openFolder();
    select(QStringLiteral("quarters.bmp"));
    pressShowImage();
    QVERIFY(!m_box->pixmap().isNull());

    select(name);
    pressShowImage();
    const QString path = platform::joinPath(m_files->path(), name);
    QCOMPARE(m_path->text(), path);
    QVERIFY(m_box->pixmap().isNull());
    QCOMPARE(m_dialogs->messages().size(), 1);
    // What failed, the file, and why, in the one layout of failures.
    const QString message = m_dialogs->messages().first().text;
    const QString opening = QStringLiteral("The picture could not be shown.\n\n") +
                            QDir::toNativeSeparators(path) + QStringLiteral("\n\n");
    QVERIFY2(message.startsWith(opening), qPrintable(message));
    const QString reason = message.mid(opening.size());
    QVERIFY2(reason.contains(reasonHolds), qPrintable(message));
    QVERIFY2(reason.endsWith(QLatin1Char('.')) && !reason.contains(QLatin1Char('\n')),
             qPrintable(message));
}

// Show Image returns at once and the window goes on; Cancel (here the runner's, as the
// progress box's button calls it) leaves the picture and the box as they were.
void TestImageViewerPanel::drawing_runsOffTheWindowsThread_andCancelKeepsTheBox()
{
    writeSlowPicture();
    openFolder();
    select(QStringLiteral("quarters.bmp"));
    pressShowImage();
    const QImage before = shownImage();

    select(QStringLiteral("slow.wmf"));
    QTest::mouseClick(m_show, Qt::LeftButton);
    auto* drawing = m_panel->findChild<platform::LongWork*>();
    QVERIFY(drawing->running());
    QCOMPARE(m_path->text(), platform::joinPath(m_files->path(), QStringLiteral("slow.wmf")));
    drawing->cancel();
    waitForDrawing();

    QCOMPARE(shownImage(), before);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// The list and Show Image stay enabled while a picture is drawn, so that another picture can
// be asked for at once.
void TestImageViewerPanel::newerShowImage_replacesOneStillDrawing()
{
    writeSlowPicture();
    openFolder();
    select(QStringLiteral("slow.wmf"));
    QTest::mouseClick(m_show, Qt::LeftButton);
    QVERIFY(m_panel->findChild<platform::LongWork*>()->running());
    QVERIFY(m_show->isEnabled());
    QVERIFY(m_files->isEnabled());
    select(QStringLiteral("PHOTO.JPG"));
    pressShowImage();

    QCOMPARE(m_path->text(), platform::joinPath(m_files->path(), QStringLiteral("PHOTO.JPG")));
    const QImage shown = shownImage();
    QCOMPARE(shown.size(), m_box->contentsRect().size());
    const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
    QVERIFY2(qBlue(centre) > 200 && qRed(centre) < 40, qPrintable(QString::number(centre, 16)));
    QVERIFY(m_dialogs->messages().isEmpty());
}

// The window closing takes the panel with it: the drawing is stopped and waited for.
void TestImageViewerPanel::closingWhileDrawing_endsTheDrawing()
{
    writeSlowPicture();
    openFolder();
    select(QStringLiteral("slow.wmf"));
    QTest::mouseClick(m_show, Qt::LeftButton);
    QVERIFY(m_panel->findChild<platform::LongWork*>()->running());
    m_panel.reset();
    QVERIFY(m_dialogs->messages().isEmpty());
}

QTEST_MAIN(TestImageViewerPanel)
#include "test_imageviewerpanel.moc"
