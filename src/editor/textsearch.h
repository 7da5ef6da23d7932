// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding a plain text in the document, whatever the case of its letters.

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringMatcher>
#include <vector>

namespace platform {
class WorkControl;
} // namespace platform

namespace editor {

// The text a search runs over: the document's bytes, UTF-8, as the editing box holds them, in
// pieces that follow each other from position 0, and the positions of the soft line ends among
// them, in order. A soft line end is a byte of the box but no character of the document
// (SoftLineEnds): a word cut by one is found whole, and nothing matches the soft line end.
struct SearchedText
{
    std::vector<QByteArrayView> pieces;
    std::vector<qint64> softBreaks;
};

enum class SearchDirection
{
    Forward,
    Backward
};

// Where a match lies in the box: from its first byte to just after its last, with the soft line
// ends within it. `wrapped` when it was found by going round the text's end (or its start, going
// back).
struct TextMatch
{
    qint64 start = 0;
    qint64 end = 0;
    bool wrapped = false;
    friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

// A plain text to find, its letters matched whatever their case as QString's case-insensitive
// comparison folds them: É finds é, the Kelvin sign finds k, but ß does not find ss.
class TextSearch
{
public:
    // The text is read in windows of about this many bytes, each copied and decoded once, so
    // that a search holds little memory however long the document.
    static constexpr qsizetype defaultWindowBytes = qsizetype{1} << 20;

    explicit TextSearch(const QString& what, qsizetype windowBytes = defaultWindowBytes);

    // Forward, the first match that starts at or after `from`; backward, the last one that
    // starts before it. Where that side of `from` holds none, the search goes round once from
    // the text's other end. None when the text holds no match, when the text to find is empty,
    // or when the control is cancelled. Runs on any thread; tells the control its progress in
    // bytes.
    std::optional<TextMatch> find(const SearchedText& text, qint64 from, SearchDirection direction,
                                  platform::WorkControl& control) const;

    // The longest run of the text to find whose characters are ASCII ones that no character
    // beyond ASCII folds to (as k is the Kelvin sign's fold), in small letters: every match
    // holds it, its letters in either case, so that a window without it holds no match and is
    // passed over undecoded. Empty where the text has no such character. For tests.
    const QByteArray& sieve() const { return m_sieve; }

private:
    class Scan;

    // Whether the bytes hold the sieve's run; true for an empty one.
    bool passesSieve(QByteArrayView bytes) const;

    QString m_what;
    QByteArray m_sieve;
    // Where in the sieve's run its character rarest in English text stands: the run is looked
    // for only around that character's places.
    qsizetype m_sieveAnchor = 0;
    QStringMatcher m_matcher;
    // The most bytes a match can take: three for each UTF-16 unit of the text to find.
    qsizetype m_mostMatchBytes;
    qsizetype m_windowBytes;
};

} // namespace editor
