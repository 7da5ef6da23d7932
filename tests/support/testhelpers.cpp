// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhelpers.h"

#include "lists/lists.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/longwork.h"

#include <csignal>
#include <fcntl.h>
#include <ftw.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString differenceFromWindowFont(const QWidget* control)
{
    const QFont shown = control->font();
    const QFont window = QApplication::font(control);
    const int stretch = shown.stretch() == QFont::AnyStretch ? 100 : shown.stretch();
    if (shown.family() != window.family() || shown.weight() != window.weight() ||
        shown.style() != window.style() || shown.pointSizeF() > window.pointSizeF() ||
        shown.pointSizeF() < platform::smallestPointSize || stretch > 100 ||
        stretch < platform::narrowestStretch)
        return QStringLiteral("%1 shows %2, not the window's %3")
            .arg(control->objectName(), shown.toString(), window.toString());
    return {};
}

QByteArray rawName(const QByteArray& stem, const QByteArray& suffix)
{
    return stem + '\xFF' + suffix;
}

QByteArray namesakeName(const QByteArray& stem, const QByteArray& suffix)
{
    return stem + "\xEF\xBF\xBD" + suffix;
}

bool writeBytesExactly(const QByteArray& path, const QByteArray& bytes)
{
    const int descriptor = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const bool written =
        ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(descriptor) == 0 && written;
}

QByteArray readBytesExactly(const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return "<unreadable>";
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(descriptor);
    return bytes;
}

void removeTreeExactly(const QString& root)
{
    const auto removeOne = [](const char* path, const struct stat*, int type, struct FTW*) {
        return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
    };
    ::nftw(platform::encodeFileName(root).constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

QByteArray exactPath(const QString& folder, const QByteArray& name)
{
    return platform::encodeFileName(folder) + '/' + name;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_before;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

int killedWritingPast(rlim_t bytes, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 0;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

QStringList rowNames(const QAbstractItemView* view)
{
    waitForList(view);
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data(lists::nameRole).toString());
    return names;
}

QStringList rowTexts(const QAbstractItemView* view)
{
    waitForList(view);
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, 0).data().toString());
    return texts;
}

namespace {

// The centre of the file's row, scrolled into view; a null point when the list lacks it.
QPoint fileRowCentre(lists::FileList* list, const QString& name)
{
    const int row = int(rowNames(list).indexOf(name));
    if (row < 0)
        return {};
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    return list->visualRect(index).center();
}

} // namespace

void clickFile(lists::FileList* list, const QString& name)
{
    const QPoint centre = fileRowCentre(list, name);
    QVERIFY2(!centre.isNull(), qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(list->fileName(), name);
}

void doubleClickFile(lists::FileList* list, const QString& name)
{
    const QPoint centre = fileRowCentre(list, name);
    QVERIFY2(!centre.isNull(), qPrintable(name));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void waitForList(const QAbstractItemView* view)
{
    const auto* list = qobject_cast<const lists::EntryList*>(view);
    if (list == nullptr)
        return;
    // Far more than any test folder takes; a read that never ends fails the checks after.
    constexpr int patienceMilliseconds = 30'000;
    QSignalSpy filled(list, &lists::EntryList::filled);
    while (list->reading()) {
        if (!filled.wait(patienceMilliseconds))
            return;
    }
}

void waitForLists(QObject& root)
{
    if (auto* list = qobject_cast<lists::EntryList*>(&root))
        waitForList(list);
    for (lists::EntryList* list : root.findChildren<lists::EntryList*>())
        waitForList(list);
}

void typeText(QWidget* target, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

void waitForLongWork(QObject& root)
{
    for (platform::LongWork* work : root.findChildren<platform::LongWork*>())
        work->waitForIdle();
}

QImage testpictures::quarters(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= size.width() / 2;
            const bool bottom = y >= size.height() / 2;
            image.setPixel(x, y, bottom ? (right ? yellow : blue) : (right ? green : red));
        }
    return image;
}

void keepAsFuzzSeed(const QByteArray& data, const char* folderVariable, const char* extension)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty() || data.size() > 16 * 1024)
        return;
    QString name = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                   QString::fromLatin1(QTest::currentDataTag());
    for (QChar& character : name) {
        if (!character.isLetterOrNumber())
            character = QLatin1Char('-');
    }
    QDir().mkpath(folder);
    writeBytes(folder + QLatin1Char('/') + name + QLatin1String(extension), data);
}
