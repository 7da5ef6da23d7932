// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageviewerpanel.h"

#include "lists/lists.h"
#include "pictures/pictures.h"
#include "platform/controls.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "platform/twips.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Screen readers speak the caption beside a box without its colon, and without the space that
// French puts before it.
void nameByCaptionWithoutColon(QLabel* label, QWidget* box)
{
    platform::nameByLabel(label, box, label->text().remove(QLatin1Char(':')).trimmed());
}

} // namespace

ImageViewerPanel::ImageViewerPanel(platform::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(tr("Image Viewer"), parent), m_dialogs(dialogs)
{
    using platform::place;
    using platform::twipsRect;
    setObjectName(QStringLiteral("frmImage"));
    setGeometry(twipsRect(600, 1920, 8535, 6015));
    // The frame's font is for its caption only.
    setFont(platform::frameCaptionFont());

    lblImage = place(new QLabel(this), QStringLiteral("lblImage"), twipsRect(600, 840, 3735, 375));
    platform::showAsValueBox(lblImage, QColor(255, 255, 128));
    lblImage->setAccessibleName(tr("Picture path"));

    Label1 = place(new QLabel(tr("Files:"), this), QStringLiteral("Label1"),
                   twipsRect(960, 1560, 1575, 375));
    filImage = place(new lists::FileList(this), QStringLiteral("filImage"),
                     twipsRect(840, 2160, 2055, 2820));
    filImage->setPattern(QStringLiteral("*.bmp;*.ico;*.wmf;*.gif;*.jpg"));
    nameByCaptionWithoutColon(Label1, filImage);

    Label23 = place(new QLabel(tr("Directories:"), this), QStringLiteral("Label23"),
                    twipsRect(3360, 1440, 1335, 375));
    dirImage = place(new lists::DirList(this), QStringLiteral("dirImage"),
                     twipsRect(3240, 2160, 1575, 1890));
    nameByCaptionWithoutColon(Label23, dirImage);

    Label24 = place(new QLabel(tr("Drives:"), this), QStringLiteral("Label24"),
                    twipsRect(3360, 4200, 1215, 255));
    drvImage = place(new lists::DriveList(this), QStringLiteral("drvImage"),
                     twipsRect(3240, 4680, 1575, 315));
    // Named as the other panels' drive lists are.
    platform::nameByLabel(Label24, drvImage, tr("Drive"));
    platform::nameChoiceList(drvImage, tr("Drive"));

    Label25 = place(new QLabel(tr("Image:"), this), QStringLiteral("Label25"),
                    twipsRect(5280, 360, 1455, 255));
    imgImage =
        place(new QLabel(this), QStringLiteral("imgImage"), twipsRect(5040, 720, 3135, 3975));
    imgImage->setFrameStyle(QFrame::Box | QFrame::Plain);
    imgImage->setLineWidth(1);
    imgImage->setAlignment(Qt::AlignCenter);
    nameByCaptionWithoutColon(Label25, imgImage);

    //: The letter after & is the button's access key (Alt with that letter).
    cmdShow = platform::makeButton(QStringLiteral("cmdShow"), tr("&Show Image"),
                                   twipsRect(5880, 4920, 1215, 375), this);
    cmdShow->setAccessibleName(tr("Show Image"));

    m_drawing = new platform::LongWork(*this);

    platform::setTabChain({filImage, dirImage, drvImage, cmdShow});
    // A menu entry that shows the panel gives the keyboard to the picture list.
    platform::setFirstControl(this, filImage);

    connect(drvImage, &lists::DriveList::driveChanged, this, &ImageViewerPanel::drvImage_Change);
    connect(dirImage, &lists::DirList::pathChanged, this, &ImageViewerPanel::dirImage_Change);
    connect(filImage, &lists::FileList::fileDoubleClicked, this,
            &ImageViewerPanel::filImage_DblClick);
    connect(cmdShow, &QPushButton::clicked, this, &ImageViewerPanel::cmdShow_Click);
}

void ImageViewerPanel::drvImage_Change()
{
    lists::followDrive(*drvImage, *dirImage);
}

void ImageViewerPanel::dirImage_Change()
{
    filImage->setPath(dirImage->path());
}

void ImageViewerPanel::filImage_DblClick()
{
    cmdShow_Click();
}

void ImageViewerPanel::showPicture(const QString& path)
{
    const QFileInfo file(path);
    drvImage->setDriveOf(file.absolutePath());
    if (dirImage->setPath(file.absolutePath()) && filImage->selectName(file.fileName())) {
        cmdShow_Click();
        return;
    }
    drvImage->setDriveOf(dirImage->path());
    showPictureFile(file.absoluteFilePath());
}

void ImageViewerPanel::cmdShow_Click()
{
    const QString name = filImage->fileName();
    if (name.isEmpty())
        return;
    showPictureFile(platform::joinPath(filImage->path(), name));
}

// The label is written before the picture is read, so it names the file last asked for. The
// picture is drawn off the window's thread; a drawing cancelled, by Cancel or by a newer Show
// Image, leaves the box as it was.
void ImageViewerPanel::showPictureFile(const QString& path)
{
    platform::showValue(lblImage, path);

    const qreal pixelRatio = imgImage->devicePixelRatioF();
    const QSize boxSize = imgImage->contentsRect().size() * pixelRatio;
    const QString name = platform::shownFileName(QFileInfo(path).fileName());
    m_drawing->start<pictures::Picture>(
        tr("Drawing %1…").arg(name),
        [path, boxSize](platform::WorkControl& control) {
            return pictures::loadPicture(path, boxSize, &control);
        },
        [this, pixelRatio](const pictures::Picture& picture, platform::JobEnd end) {
            if (end == platform::JobEnd::Completed)
                pictureDrawn(picture, pixelRatio);
        });
}

// A picture that can't be shown empties the box, so that label and box never disagree.
void ImageViewerPanel::pictureDrawn(const pictures::Picture& picture, qreal pixelRatio)
{
    if (!picture.ok()) {
        imgImage->clear();
        m_dialogs.showFailure(*picture.failure);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture.image);
    pixmap.setDevicePixelRatio(pixelRatio);
    imgImage->setPixmap(pixmap);
}
