// SPDX-License-Identifier: GPL-3.0-or-later
// Showing big pictures in the image box, each against a reference measured in the same run:
// libjpeg-turbo's djpeg decoding at an eighth (a baseline photograph, and a progressive one of
// 7000 x 5000 whose colours are not subsampled), giflib's gif2rgb, and reading a BMP's bytes.
// Peak memory of each load is measured in a child process of its own (Linux). Then each
// hostile picture of tests/pictures/hostilepictures.h is shown once, in a child process of
// its own, with its time, peak memory and outcome (goal: within 2 s and under 300 MB).
//
// Run: bench_pictures [Google Benchmark options] [--hostile-only]

#include "benchsupport.h"
#include "gifwriter.h"
#include "hostilepictures.h"
#include "jpegwriter.h"
#include "pictures/pictures.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// The size of the image box of the image viewer inside its border.
const QSize boxSize(209, 265);

// A photograph-like picture: smooth gradients with fine noise, so that the coders work as
// they do on real photographs rather than on flat colour.
QImage photograph(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator noise(42);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int grain = int(noise.bounded(24));
            line[x] = qRgb((x * 255 / size.width() + grain) & 0xff,
                           (y * 255 / size.height() + grain) & 0xff, ((x + y) / 16 + grain) & 0xff);
        }
    }
    return image;
}

// Writes a GIF of 256 colours with real LZW coding (codes growing to 12 bits, a clear code
// when the table is full), as a drawing program would.
QByteArray gifOf(const QSize& size)
{
    // Bands of colour with short runs and noise: compresses about as well as a drawing.
    QRandomGenerator noise(7);
    const auto pixel = [&](qint64 at) {
        const int x = int(at % size.width());
        const int y = int(at / size.width());
        const int band = ((x / 37) + (y / 23)) & 0xff;
        return noise.bounded(8) == 0 ? int(noise.bounded(256)) : band;
    };
    return gifwriter::file(
        size, [](int index) { return qRgb(index, 255 - index, (index * 7) & 0xff); },
        gifwriter::lzwCodes(pixel, qint64(size.width()) * size.height()));
}

// The same photograph a row at a time, written as a progressive JPEG without subsampling.
QByteArray progressivePhotograph(const QSize& size)
{
    QRandomGenerator noise(42);
    return jpegwriter::rgb(size,
                           [&noise, size](int y, JSAMPLE* row) {
                               for (int x = 0; x < size.width(); ++x) {
                                   const int grain = int(noise.bounded(24));
                                   row[3 * x] = JSAMPLE((x * 255 / size.width() + grain) & 0xff);
                                   row[3 * x + 1] =
                                       JSAMPLE((y * 255 / size.height() + grain) & 0xff);
                                   row[3 * x + 2] = JSAMPLE(((x + y) / 16 + grain) & 0xff);
                               }
                           },
                           {.progressive = true, .subsampled = false});
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Fixtures
{
    QTemporaryDir folder;
    QString jpeg;
    QString progressive;
    QString gif;
    QString bitmap;
};

bool writeFixtures(Fixtures& fixtures)
{
    if (!fixtures.folder.isValid())
        return false;
    fixtures.jpeg = fixtures.folder.filePath(QStringLiteral("photo.jpg"));
    fixtures.progressive = fixtures.folder.filePath(QStringLiteral("progressive.jpg"));
    fixtures.gif = fixtures.folder.filePath(QStringLiteral("drawing.gif"));
    fixtures.bitmap = fixtures.folder.filePath(QStringLiteral("scan.bmp"));
    if (!photograph({6000, 4000}).save(fixtures.jpeg, "jpeg", 90))
        return false;
    if (!photograph({4000, 3000}).save(fixtures.bitmap, "bmp"))
        return false;
    return writeFile(fixtures.progressive, progressivePhotograph({7000, 5000})) &&
           writeFile(fixtures.gif, gifOf({4000, 3000}));
}

void runTool(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed; is it installed?")));
            return;
        }
    }
}

void showInBox(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const pictures::Picture picture = pictures::loadPicture(path, boxSize);
        if (!picture.ok()) {
            state.SkipWithError(qPrintable(picture.failure->reason));
            return;
        }
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}

void readBytes(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("can't open the BMP");
            return;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void printRatio(const bench::TimesReporter& reporter, const std::string& measured,
                const std::string& reference, double goal)
{
    const double ours = reporter.time(measured);
    const double theirs = reporter.time(reference);
    if (ours <= 0 || theirs <= 0)
        return;
    const double ratio = ours / theirs;
    std::printf("%-28s / %-28s = %5.2f  (goal %.1f: %s)\n", measured.c_str(), reference.c_str(),
                ratio, goal, ratio <= goal ? "met" : "missed");
}

// The memory of a fresh process of this program showing one picture, in megabytes: its size
// before the picture was read, and its peak.
struct LoadingMemory
{
    double before = -1;
    double peak = -1;
};

LoadingMemory memoryOfLoading(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-of"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() != 2)
        return {};
    return {lines[0].toDouble() / 1024.0, lines[1].toDouble() / 1024.0};
}

struct HostileFixture
{
    const char* description;
    QString path;
};

// Writes the hostile pictures into the folder; empty when one could not be written.
std::vector<HostileFixture> writeHostileFixtures(const QTemporaryDir& folder)
{
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        return writeFile(path, bytes) ? path : QString();
    };
    std::vector<HostileFixture> fixtures{
        {"metafile, clip region of 27,000 holes",
         write("holes.wmf", hostile::clipRegionMetafile())},
        {"metafile, 500 polygons of 16,000 points",
         write("points.wmf", hostile::manyPointsMetafile())},
        {"progressive JPEG 16384^2, a scan 10,000 times",
         write("scans.jpg", hostile::repeatedScanJpeg())},
        {"JPEG of 1.4 KB claiming 32768^2", write("claim.jpg", hostile::hugeClaimJpeg())},
        {"progressive JPEG 32768^2, one scan of 3.2 MB",
         write("memory.jpg", hostile::hugeMemoryJpeg())},
        {"run-length BMP claiming (2^31 - 1)^2",
         write("runs.bmp", hostile::runLengthClaimBitmap())},
        {"icon hiding a PNG of 4000^2", write("huge.ico", hostile::hugePngIcon())},
        {"icon of 256 entries, one damaged PNG of 4000^2",
         write("damaged.ico", hostile::damagedPngIcon())},
        {"GIF whose codes expand to 65535^2", write("slow.gif", hostile::slowGif())},
        {"GIF of 12 million records before its frame", write("records.gif", hostile::recordsGif())},
        {"sparse BMP of one 2 GiB row", folder.filePath(QStringLiteral("row.bmp"))},
        {"sparse run-length BMP of 300 MB of line ends",
         folder.filePath(QStringLiteral("lines.bmp"))},
    };
    if (!hostile::writeSparseOneRowBitmap(fixtures[fixtures.size() - 2].path))
        fixtures[fixtures.size() - 2].path.clear();
    if (!hostile::writeEndlessRunLengthBitmap(fixtures.back().path))
        fixtures.back().path.clear();
    for (const HostileFixture& fixture : fixtures)
        if (fixture.path.isEmpty())
            return {};
    return fixtures;
}

// Shows one picture and prints its time in seconds, this process's peak memory in kilobytes
// and the outcome, each on a line.
int reportHostileLoading(const QString& path)
{
    const bench::Clock::time_point start = bench::Clock::now();
    const pictures::Picture picture = pictures::loadPicture(path, hostile::boxSize);
    const double seconds = bench::secondsSince(start);
    std::printf("%.3f\n%lld\n%s\n", seconds, bench::statusKilobytes("VmHWM"),
                picture.ok() ? "drawn" : qPrintable(picture.failure->reason));
    return 0;
}

void printHostileTable()
{
    QTemporaryDir folder;
    const std::vector<HostileFixture> fixtures = writeHostileFixtures(folder);
    if (fixtures.empty()) {
        std::printf("can't write the hostile pictures into a temporary folder\n");
        return;
    }
    constexpr int timeoutSeconds = 900;
    std::printf("\nHostile pictures shown in the box (goal: within 2 s and under 300 MB):\n");
    for (const HostileFixture& fixture : fixtures) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hostile-of"), fixture.path});
        if (!child.waitForFinished(timeoutSeconds * 1000)) {
            child.kill();
            child.waitForFinished(-1);
            std::printf("%-48s over %d s\n", fixture.description, timeoutSeconds);
            continue;
        }
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        if (child.exitCode() != 0 || lines.size() < 3) {
            std::printf("%-48s failed\n", fixture.description);
            continue;
        }
        std::printf("%-48s %8.3f s %8.1f MB  %s\n", fixture.description, lines[0].toDouble(),
                    lines[1].toDouble() / 1024.0, lines[2].constData());
    }
}

// Prints this process's size before it shows the picture and its peak, in kilobytes, each on
// a line.
int reportPeakOfLoading(const QString& path)
{
    const long long beforeKilobytes = bench::statusKilobytes("VmRSS");
    const pictures::Picture picture = pictures::loadPicture(path, boxSize);
    if (!picture.ok())
        return 1;
    // The high-water mark of this process's own memory; getrusage's peak would also count the
    // parent's, which Linux carries over into the child.
    const long long peakKilobytes = bench::statusKilobytes("VmHWM");
    if (beforeKilobytes < 0 || peakKilobytes < 0)
        return 1;
    std::printf("%lld\n%lld\n", beforeKilobytes, peakKilobytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak-of")
        return reportPeakOfLoading(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--hostile-of")
        return reportHostileLoading(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QByteArray(argv[1]) == "--hostile-only") {
        printHostileTable();
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    Fixtures fixtures;
    if (!writeFixtures(fixtures)) {
        std::fprintf(stderr, "can't write the pictures into a temporary folder\n");
        return 1;
    }

    const auto add = [](const char* name, auto function) {
        return benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    add("jpeg_6000x4000/box", [&](benchmark::State& state) { showInBox(state, fixtures.jpeg); });
    add("jpeg_6000x4000/djpeg_1_8", [&](benchmark::State& state) {
        runTool(state, QStringLiteral("djpeg"),
                {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                 QProcess::nullDevice(), fixtures.jpeg});
    });
    add("jpeg_7000x5000_progressive/box",
        [&](benchmark::State& state) { showInBox(state, fixtures.progressive); });
    add("jpeg_7000x5000_progressive/djpeg_1_8", [&](benchmark::State& state) {
        runTool(state, QStringLiteral("djpeg"),
                {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"),
                 QProcess::nullDevice(), fixtures.progressive});
    });
    add("gif_4000x3000/box", [&](benchmark::State& state) { showInBox(state, fixtures.gif); });
    add("gif_4000x3000/gif2rgb", [&](benchmark::State& state) {
        runTool(state, QStringLiteral("gif2rgb"),
                {QStringLiteral("-1"), QStringLiteral("-o"), QProcess::nullDevice(), fixtures.gif});
    });
    add("bmp_4000x3000/box", [&](benchmark::State& state) { showInBox(state, fixtures.bitmap); });
    add("bmp_4000x3000/read_bytes",
        [&](benchmark::State& state) { readBytes(state, fixtures.bitmap); });

    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios to the references:\n");
    printRatio(reporter, "jpeg_6000x4000/box", "jpeg_6000x4000/djpeg_1_8", 1.1);
    printRatio(reporter, "jpeg_7000x5000_progressive/box", "jpeg_7000x5000_progressive/djpeg_1_8",
               1.1);
    printRatio(reporter, "gif_4000x3000/box", "gif_4000x3000/gif2rgb", 1.1);
    printRatio(reporter, "bmp_4000x3000/box", "bmp_4000x3000/read_bytes", 5.0);

    std::printf("\nPeak memory of a process showing one picture (goal under 100 MB; a progressive\n"
                "photograph also keeps its coefficients, 6 bytes a pixel without subsampling; the\n"
                "GIF at most 20 MiB above the process's size before):\n");
    for (const QString& path :
         {fixtures.jpeg, fixtures.progressive, fixtures.gif, fixtures.bitmap}) {
        const LoadingMemory memory = memoryOfLoading(path);
        std::printf("%-16s %6.1f MB, %6.1f MB above the size before\n",
                    qPrintable(QFileInfo(path).fileName()), memory.peak,
                    memory.peak - memory.before);
    }
    printHostileTable();
    return 0;
}
