// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into FOLDER the hostile pictures that are drawn rather than refused, for the real-window
// tests of showing them: holes.wmf, points.wmf, claim.jpg, the sparse row.bmp, runs.bmp,
// huge.ico and slow.gif, or only those named.
//   hostile_writer FOLDER [NAME...]

#include "hostilepictures.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <utility>
#include <vector>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        QTextStream(stderr) << "usage: hostile_writer FOLDER [NAME...]\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Each picture is made only when it is written.
    const auto bytesOf = [](QByteArray (*make)()) {
        return [make](const QString& path) { return write(path, make()); };
    };
    const std::vector<std::pair<QString, std::function<bool(const QString&)>>> pictures{
        {QStringLiteral("holes.wmf"), bytesOf([] { return hostile::clipRegionMetafile(); })},
        {QStringLiteral("points.wmf"), bytesOf([] { return hostile::manyPointsMetafile(); })},
        {QStringLiteral("claim.jpg"), bytesOf([] {
             return hostile::claimingJpeg({32768, 32768}, 1, false);
         })},
        {QStringLiteral("row.bmp"), hostile::writeSparseOneRowBitmap},
        {QStringLiteral("runs.bmp"), bytesOf(hostile::runLengthClaimBitmap)},
        {QStringLiteral("huge.ico"), bytesOf(hostile::hugePngIcon)},
        {QStringLiteral("slow.gif"), bytesOf(hostile::slowGif)},
    };
    QStringList names;
    for (int index = 2; index < argc; ++index)
        names.append(QString::fromLocal8Bit(argv[index]));
    const bool all = names.isEmpty();
    for (const auto& [name, writeTo] : pictures) {
        if ((all || names.contains(name)) && !writeTo(folder.filePath(name)))
            return 1;
        names.removeAll(name);
    }
    if (!names.isEmpty()) {
        QTextStream(stderr) << "no hostile picture is named " << names.join(QStringLiteral(", "))
                            << '\n';
        return 2;
    }
    return 0;
}
