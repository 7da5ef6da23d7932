// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a plain text in the document: the text is read window by window, each window's bytes
// decoded to UTF-16 and searched with Qt's case-insensitive matching, and what is found mapped
// back to the box's positions.
#include "textsearch.h"

#include "editor/offsetindex.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <QByteArray>
#include <string_view>

namespace editor {
namespace {

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes of the character that starts with the byte; 1 for a byte that starts none.
qsizetype characterBytes(char byte)
{
    const auto lead = static_cast<unsigned char>(byte);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The byte offset of a UTF-16 offset into UTF-8 bytes, as utf16Units counts them.
qsizetype offsetOfUnits(QByteArrayView bytes, qsizetype units)
{
    qsizetype counted = 0;
    qsizetype offset = 0;
    for (; offset < bytes.size() && counted < units; ++offset) {
        const auto byte = static_cast<unsigned char>(bytes[offset]);
        counted += (byte & 0xC0) != 0x80;
        counted += byte >= 0xF0;
    }
    // Past the last unit counted, onto the next character's start.
    while (offset < bytes.size() && isContinuation(bytes[offset]))
        ++offset;
    return offset;
}

// Whether only ASCII characters fold as the ASCII character does: not so for k (the Kelvin
// sign) and s (the long s). Found once from Qt's own folding of every character.
bool foldsFromAsciiOnly(char16_t ascii)
{
    static const std::array<bool, 128> asciiOnly = [] {
        std::array<bool, 128> only{};
        only.fill(true);
        for (char32_t code = 0x80; code < 0x10000; ++code) {
            const char32_t folded = QChar::toCaseFolded(code);
            if (folded < 0x80)
                only[folded] = false;
        }
        return only;
    }();
    return ascii < 0x80 && asciiOnly[QChar::toCaseFolded(char32_t(ascii))];
}

// ASCII letters in small letters; every other byte as it is.
unsigned char smallLetter(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

// The longest run of the characters that only ASCII ones fold to, in small letters.
QByteArray sieveFor(const QString& what)
{
    QByteArray longest;
    QByteArray run;
    for (const QChar character : what) {
        if (foldsFromAsciiOnly(character.unicode())) {
            run += char(smallLetter(static_cast<unsigned char>(character.unicode())));
            if (run.size() > longest.size())
                longest = run;
        } else {
            run.clear();
        }
    }
    return longest;
}

} // namespace

// One search over one text: reads the document's bytes between two positions in windows, each
// with the bytes that a match starting in it may reach beyond it.
class TextSearch::Scan
{
public:
    Scan(const TextSearch& search, const SearchedText& text, platform::WorkControl& control)
        : m_search(search), m_text(text), m_control(control)
    {
        m_pieceStarts.reserve(text.pieces.size());
        for (const QByteArrayView piece : text.pieces) {
            m_pieceStarts.push_back(m_length);
            m_length += piece.size();
        }
    }

    qint64 length() const { return m_length; }

    // The first match that starts between the two positions.
    std::optional<TextMatch> first(qint64 low, qint64 high)
    {
        for (qint64 at = low; at < high && !m_control.cancelled();) {
            const Window window = read(at, std::min(high, at + m_search.m_windowBytes));
            if (m_search.passesSieve(window.bytes)) {
                const QString units = QString::fromUtf8(window.bytes);
                const qsizetype found = m_search.m_matcher.indexIn(units);
                if (found >= 0) {
                    const std::optional<TextMatch> match = matchAt(window, found);
                    if (match)
                        return match;
                }
            }
            progress(window.mainEnd - window.start);
            at = window.mainEnd;
        }
        return std::nullopt;
    }

    // The last match that starts between the two positions.
    std::optional<TextMatch> last(qint64 low, qint64 high)
    {
        for (qint64 before = high; before > low && !m_control.cancelled();) {
            const qint64 start = std::max(low, before - m_search.m_windowBytes);
            const Window window = read(start, before);
            const qsizetype mainUnits =
                utf16Units(QByteArrayView(window.bytes).first(window.mainBytes));
            if (mainUnits > 0 && m_search.passesSieve(window.bytes)) {
                const QString units = QString::fromUtf8(window.bytes);
                const qsizetype found = QStringView(units).lastIndexOf(
                    m_search.m_what, mainUnits - 1, Qt::CaseInsensitive);
                if (found >= 0)
                    return matchAt(window, found);
            }
            progress(window.mainEnd - window.start);
            // The bytes of a character begun before the window are read with that character.
            before = window.start < before ? window.start : start;
        }
        return std::nullopt;
    }

private:
    // The document's bytes from `start` to `mainEnd` (the main part, in which matches start),
    // followed by those that a match starting there may reach, each run of them with its place
    // in the box.
    struct Window
    {
        struct Run
        {
            qsizetype offset = 0;
            qint64 position = 0;
        };
        qint64 start = 0;
        qint64 mainEnd = 0;
        qsizetype mainBytes = 0;
        QByteArray bytes;
        std::vector<Run> runs;

        qint64 positionOf(qsizetype offset) const
        {
            const auto run = std::prev(std::upper_bound(
                runs.begin(), runs.end(), offset,
                [](qsizetype at, const Run& candidate) { return at < candidate.offset; }));
            return run->position + (offset - run->offset);
        }
    };

    // The piece that holds the position: the last that starts at or before it.
    std::size_t pieceAt(qint64 position) const
    {
        const auto after = std::upper_bound(m_pieceStarts.begin(), m_pieceStarts.end(), position);
        return after == m_pieceStarts.begin() ? 0 : std::size_t(after - m_pieceStarts.begin()) - 1;
    }

    // Visits the runs of the document's bytes from a position on, the soft line ends left out,
    // until the end of the text or until `visit` returns false.
    void visitFrom(qint64 from, const std::function<bool(qint64, QByteArrayView)>& visit) const
    {
        const std::vector<qint64>& breaks = m_text.softBreaks;
        auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), from);
        for (std::size_t index = pieceAt(from); index < m_text.pieces.size(); ++index) {
            const QByteArrayView bytes = m_text.pieces[index];
            const qint64 pieceStart = m_pieceStarts[index];
            qint64 at = std::max(from, pieceStart);
            const qint64 pieceEnd = pieceStart + bytes.size();
            while (at < pieceEnd) {
                while (nextBreak != breaks.end() && *nextBreak < at)
                    ++nextBreak;
                if (nextBreak != breaks.end() && *nextBreak == at) {
                    ++at;
                    continue;
                }
                const qint64 runEnd =
                    nextBreak != breaks.end() ? std::min(pieceEnd, *nextBreak) : pieceEnd;
                if (!visit(at, bytes.sliced(at - pieceStart, runEnd - at)))
                    return;
                at = runEnd;
            }
        }
    }

    // The first character's start at or after the position.
    qint64 characterStartFrom(qint64 position) const
    {
        for (int skipped = 0; skipped < 3 && position < m_length; ++skipped, ++position) {
            const std::size_t index = pieceAt(position);
            if (!isContinuation(m_text.pieces[index][position - m_pieceStarts[index]]))
                break;
        }
        return position;
    }

    // The window starts on a character's start, and reaches beyond its main part to a
    // character's end.
    Window read(qint64 start, qint64 mainEnd) const
    {
        Window window;
        window.start = std::min(characterStartFrom(start), mainEnd);
        window.mainEnd = mainEnd;
        const auto append = [&window](qint64 position, QByteArrayView bytes) {
            window.runs.push_back({window.bytes.size(), position});
            window.bytes.append(bytes);
        };
        visitFrom(window.start, [&](qint64 position, QByteArrayView bytes) {
            if (position >= mainEnd)
                return false;
            append(position, bytes.first(std::min<qint64>(bytes.size(), mainEnd - position)));
            return true;
        });
        window.mainBytes = window.bytes.size();
        qsizetype beyond = m_search.m_mostMatchBytes + 3;
        visitFrom(mainEnd, [&](qint64 position, QByteArrayView bytes) {
            const QByteArrayView taken = bytes.first(std::min<qsizetype>(bytes.size(), beyond));
            append(position, taken);
            beyond -= taken.size();
            return beyond > 0;
        });
        trimCutCharacter(window.bytes, window.mainBytes);
        return window;
    }

    // A character cut off at the end of what was read beyond the main part is left out.
    static void trimCutCharacter(QByteArray& bytes, qsizetype keepAtLeast)
    {
        for (qsizetype lead = bytes.size() - 1; lead >= keepAtLeast && lead >= bytes.size() - 3;
             --lead) {
            if (!isContinuation(bytes[lead])) {
                if (lead + characterBytes(bytes[lead]) > bytes.size())
                    bytes.truncate(lead);
                return;
            }
        }
    }

    // The match found at a UTF-16 offset of the window, when it starts in the main part.
    std::optional<TextMatch> matchAt(const Window& window, qsizetype units) const
    {
        const QByteArrayView bytes(window.bytes);
        const qsizetype start = offsetOfUnits(bytes, units);
        if (start >= window.mainBytes)
            return std::nullopt;
        const qsizetype end = offsetOfUnits(bytes, units + m_search.m_what.size());
        return TextMatch{window.positionOf(start), window.positionOf(end - 1) + 1, false};
    }

    void progress(qint64 read)
    {
        m_read += read;
        m_control.setProgress(std::min(m_read, m_length), m_length);
    }

    const TextSearch& m_search;
    const SearchedText& m_text;
    platform::WorkControl& m_control;
    std::vector<qint64> m_pieceStarts;
    qint64 m_length = 0;
    qint64 m_read = 0;
};

TextSearch::TextSearch(const QString& what, qsizetype windowBytes)
    : m_what(what), m_sieve(sieveFor(what)), m_matcher(what, Qt::CaseInsensitive),
      m_mostMatchBytes(3 * what.size()),
      m_windowBytes(std::max(windowBytes, 4 * m_mostMatchBytes + 4))
{
    // From the commonest to the rarest; other characters count as middling.
    static constexpr std::string_view commonFirst = " etaoinshrdlcumwfgypbvkjxqz";
    const auto rarity = [](char character) {
        const std::size_t found = commonFirst.find(character);
        return found == std::string_view::npos ? commonFirst.find('m') : found;
    };
    for (qsizetype at = 1; at < m_sieve.size(); ++at) {
        if (rarity(m_sieve[at]) > rarity(m_sieve[m_sieveAnchor]))
            m_sieveAnchor = at;
    }
}

// Each place of the anchor's character, small or capital, is found with memchr, and the run
// compared around it.
bool TextSearch::passesSieve(QByteArrayView bytes) const
{
    const qsizetype length = m_sieve.size();
    if (length == 0)
        return true;
    const char* data = bytes.data();
    // The anchor's places at which the whole run fits in the bytes.
    const qsizetype first = m_sieveAnchor;
    const qsizetype end = bytes.size() - (length - 1 - m_sieveAnchor);
    const auto placeOf = [data, end](char byte, qsizetype from) {
        if (from >= end)
            return end;
        const void* found = std::memchr(data + from, byte, std::size_t(end - from));
        return found ? static_cast<const char*>(found) - data : end;
    };
    const char small = m_sieve[m_sieveAnchor];
    const char capital = char(QChar::toUpper(char32_t(small)));
    qsizetype nextSmall = placeOf(small, first);
    qsizetype nextCapital = capital != small ? placeOf(capital, first) : end;
    while (true) {
        const qsizetype at = std::min(nextSmall, nextCapital);
        if (at >= end)
            return false;
        const char* start = data + at - m_sieveAnchor;
        qsizetype same = 0;
        while (same < length && smallLetter(static_cast<unsigned char>(start[same])) ==
                                    static_cast<unsigned char>(m_sieve[same]))
            ++same;
        if (same == length)
            return true;
        if (at == nextSmall)
            nextSmall = placeOf(small, at + 1);
        else
            nextCapital = placeOf(capital, at + 1);
    }
}

std::optional<TextMatch> TextSearch::find(const SearchedText& text, qint64 from,
                                          SearchDirection direction,
                                          platform::WorkControl& control) const
{
    if (m_what.isEmpty())
        return std::nullopt;
    Scan scan(*this, text, control);
    const qint64 length = scan.length();
    from = std::clamp<qint64>(from, 0, length);
    std::optional<TextMatch> match;
    if (direction == SearchDirection::Forward) {
        match = scan.first(from, length);
        if (!match) {
            match = scan.first(0, from);
            if (match)
                match->wrapped = true;
        }
    } else {
        match = scan.last(0, from);
        if (!match) {
            match = scan.last(from, length);
            if (match)
                match->wrapped = true;
        }
    }
    if (control.cancelled())
        return std::nullopt;
    return match;
}

} // namespace editor
