// SPDX-License-Identifier: GPL-3.0-or-later
#include "filenames.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#endif

namespace platform {
namespace {

constexpr char16_t firstCarrier = 0xDC80;
constexpr char16_t lastCarrier = 0xDCFF;

// A carried byte is a lone low surrogate in the carriers' range: after a high surrogate the
// same unit is half of a real character (U+1F480 is D83D DC80).
bool isCarrierAt(QStringView path, qsizetype at)
{
    const char16_t unit = path[at].unicode();
    if (unit < firstCarrier || unit > lastCarrier)
        return false;
    return at == 0 || !path[at - 1].isHighSurrogate();
}

#ifndef Q_OS_WIN
// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none. The
// lead byte tells the length; Qt's check tells whether the sequence is a character's shortest
// form (no surrogates, nothing above U+10FFFF).
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const qsizetype length = lead < 0x80   ? 1
                             : lead < 0xC0 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                                           : 4;
    if (length == 0 || bytes.size() - at < length || !bytes.sliced(at, length).isValidUtf8())
        return 0;
    return length;
}
#endif

} // namespace

#ifdef Q_OS_WIN

QString decodeFileName(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray encodeFileName(QStringView path)
{
    return path.toUtf8();
}

// The system hands Qt the command line as UTF-16 already.
QStringList decodeArguments(int, const char* const[])
{
    return QCoreApplication::arguments();
}

QString decodeFileUrl(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

#else

QString decodeFileName(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = utf8SequenceLength(bytes, at);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            name.append(QChar(char16_t(firstCarrier + (byte - 0x80))));
            ++at;
            continue;
        }
        name.append(QString::fromUtf8(bytes.sliced(at, length)));
        at += length;
    }
    return name;
}

QByteArray encodeFileName(QStringView path)
{
    if (!carriesRawBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (!isCarrierAt(path, at))
            continue;
        bytes.append(path.sliced(runStart, at - runStart).toUtf8());
        bytes.append(char(path[at].unicode() - firstCarrier + 0x80));
        runStart = at + 1;
    }
    bytes.append(path.sliced(runStart).toUtf8());
    return bytes;
}

QStringList decodeArguments(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(decodeFileName(argv[index]));
    return arguments;
}

// A host other than this one names a file of another machine, not a local one.
QString decodeFileUrl(const QUrl& url)
{
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return {};
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

#endif

bool carriesRawBytes(QStringView path)
{
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (isCarrierAt(path, at))
            return true;
    }
    return false;
}

QString shownFileName(QStringView path)
{
    QString shown = path.toString();
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (isCarrierAt(path, at))
            shown[at] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace platform
