// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/nameorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <QCollator>
#include <QHash>
#include <vector>

namespace lists {
namespace {

constexpr char16_t firstPrintable = 0x20;
constexpr char16_t lastPrintable = 0x7e;

QCollator makeCollator(const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

bool isPrintableAscii(const QString& name)
{
    for (const QChar character : name) {
        if (character.unicode() < firstPrintable || character.unicode() > lastPrintable)
            return false;
    }
    return true;
}

// What the locale's collation makes of names: a weight per printable ASCII character, found
// from the collation itself, so that comparing ASCII names weight by weight gives the
// collation's order without asking it. Locales whose collation doesn't work character by
// character on ASCII (contractions such as Czech "ch", ignored punctuation) get no weights and
// are sorted by the collation alone. Lists sort on threads of their own: what is found once is
// found under a lock, and each sort asks a collator of its own (a QCollator is no object to
// share between threads).
class LocaleOrder
{
public:
    explicit LocaleOrder(const QLocale& locale) : m_collator(makeCollator(locale))
    {
        const QString lower = QStringLiteral("a");
        const QString upper = QStringLiteral("A");
        m_sortKeysAgree = (m_collator.compare(lower, upper) == 0) ==
                          (m_collator.sortKey(lower).compare(m_collator.sortKey(upper)) == 0);
    }

    // Found on first use: it asks the collation some ten thousand questions.
    bool hasWeights()
    {
        std::call_once(m_weightsSought,
                       [this] { m_hasWeights = findWeights() && weightsAgreeOnPairs(); });
        return m_hasWeights;
    }
    // Whether sort keys order as compare() does; they don't for the C locale, where keys
    // keep case apart.
    bool sortKeysAgree() const { return m_sortKeysAgree; }

    // Compares two printable ASCII names by weights: <0, 0 or >0.
    int compareAscii(const QString& left, const QString& right) const
    {
        const qsizetype common = std::min(left.size(), right.size());
        for (qsizetype i = 0; i < common; ++i) {
            const int difference =
                int(m_weights[left.at(i).unicode()]) - int(m_weights[right.at(i).unicode()]);
            if (difference != 0)
                return difference;
        }
        return int(left.size() > common) - int(right.size() > common);
    }

    // The weight of a printable ASCII character.
    unsigned char weight(QChar character) const { return m_weights[character.unicode()]; }

private:
    bool findWeights()
    {
        std::vector<QString> characters;
        for (char16_t code = firstPrintable; code <= lastPrintable; ++code)
            characters.emplace_back(QChar(code));
        for (const QString& character : characters) {
            if (m_collator.compare(character, QString()) == 0)
                return false;
        }
        std::stable_sort(characters.begin(), characters.end(),
                         [this](const QString& left, const QString& right) {
                             return m_collator.compare(left, right) < 0;
                         });
        unsigned char weight = 1;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (i > 0 && m_collator.compare(characters[i - 1], characters[i]) != 0)
                ++weight;
            m_weights[characters[i].at(0).unicode()] = weight;
        }
        return true;
    }

    // Checks the weights on every name of one and two characters: sorted by weights, each
    // neighbour must stand to the next as the collation says. Both being orders, agreement of
    // neighbours means agreement on every pair.
    bool weightsAgreeOnPairs() const
    {
        QStringList names;
        for (char16_t first = firstPrintable; first <= lastPrintable; ++first) {
            names.append(QString(QChar(first)));
            for (char16_t second = firstPrintable; second <= lastPrintable; ++second)
                names.append(QString(QChar(first)) + QChar(second));
        }
        std::sort(names.begin(), names.end(), [this](const QString& left, const QString& right) {
            return compareAscii(left, right) < 0;
        });
        for (qsizetype i = 1; i < names.size(); ++i) {
            const bool equalByWeights = compareAscii(names[i - 1], names[i]) == 0;
            const int byCollation = m_collator.compare(names[i - 1], names[i]);
            if (equalByWeights ? byCollation != 0 : byCollation >= 0)
                return false;
        }
        return true;
    }

    QCollator m_collator;
    std::array<unsigned char, lastPrintable + 1> m_weights{};
    std::once_flag m_weightsSought;
    bool m_hasWeights = false;
    bool m_sortKeysAgree = false;
};

LocaleOrder& localeOrder(const QLocale& locale)
{
    static std::mutex ordersLock;
    // Never destroyed: a list may still be sorting while the program ends.
    static auto* const orders = new QHash<QString, std::shared_ptr<LocaleOrder>>;
    const std::lock_guard lock(ordersLock);
    // The C locale's tag is "en", yet it collates by code points.
    std::shared_ptr<LocaleOrder>& order =
        (*orders)[locale.name() + QLatin1Char('|') + locale.bcp47Name()];
    if (!order)
        order = std::make_shared<LocaleOrder>(locale);
    return *order;
}

// The collation's order, names it holds equal then by code points.
template <typename Compare> auto thenByCodePoints(Compare compare)
{
    return [compare](const QString& left, const QString& right) {
        const int order = compare(left, right);
        return order != 0 ? order < 0 : left < right;
    };
}

void sortByCollation(QStringList& names, const LocaleOrder& order, const QCollator& collator)
{
    if (!order.sortKeysAgree()) {
        std::sort(names.begin(), names.end(),
                  thenByCodePoints([&collator](const QString& left, const QString& right) {
                      return collator.compare(left, right);
                  }));
        return;
    }
    struct Keyed
    {
        QCollatorSortKey key;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const QString& name : std::as_const(names))
        keyed.push_back({collator.sortKey(name), name});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
        const int order = left.key.compare(right.key);
        return order != 0 ? order < 0 : left.name < right.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[std::size_t(i)].name);
}

// Sorts printable ASCII names by weights. Each name's weights are written out once, so that
// comparing two names is comparing their bytes, and the first sixteen of them are kept as two
// numbers, which settle most comparisons alone. Weights are never 0, so the zeros that pad a
// short name's numbers put it before the longer names it begins. Names of equal weights follow
// each other by code points.
void sortAsciiByWeights(QStringList& names, const LocaleOrder& order)
{
    constexpr qsizetype wordLength = sizeof(quint64);
    constexpr qsizetype headLength = 2 * wordLength;
    struct Entry
    {
        quint64 head[2];
        qsizetype offset;
        qsizetype length;
        qsizetype index;
    };
    const QStringList& unsorted = std::as_const(names);
    std::vector<unsigned char> weights;
    std::vector<Entry> entries;
    entries.reserve(std::size_t(unsorted.size()));
    for (qsizetype index = 0; index < unsorted.size(); ++index) {
        const QString& name = unsorted.at(index);
        Entry entry{{0, 0}, qsizetype(weights.size()), name.size(), index};
        for (qsizetype i = 0; i < headLength; ++i) {
            quint64& word = entry.head[i / wordLength];
            word = word << 8 | (i < name.size() ? order.weight(name.at(i)) : 0);
        }
        entries.push_back(entry);
        for (const QChar character : name)
            weights.push_back(order.weight(character));
    }
    const unsigned char* const base = weights.data();
    std::sort(entries.begin(), entries.end(), [&](const Entry& left, const Entry& right) {
        if (left.head[0] != right.head[0])
            return left.head[0] < right.head[0];
        if (left.head[1] != right.head[1])
            return left.head[1] < right.head[1];
        // Equal heads: the first sixteen weights are the same, and so are the lengths of names
        // shorter than that.
        const qsizetype common = std::min(left.length, right.length);
        if (common > headLength) {
            const int byWeights =
                std::memcmp(base + left.offset + headLength, base + right.offset + headLength,
                            std::size_t(common - headLength));
            if (byWeights != 0)
                return byWeights < 0;
        }
        if (left.length != right.length)
            return left.length < right.length;
        return unsorted.at(left.index) < unsorted.at(right.index);
    });
    QStringList sorted;
    sorted.reserve(unsorted.size());
    for (const Entry& entry : entries)
        sorted.append(unsorted.at(entry.index));
    names = std::move(sorted);
}

} // namespace

void sortNames(QStringList& names, const QLocale& locale)
{
    LocaleOrder& order = localeOrder(locale);
    const QCollator collator = makeCollator(locale);
    // Few names are sorted faster by the collation than the weights are found.
    constexpr qsizetype fewNames = 500;
    if (names.size() < fewNames || !order.hasWeights()) {
        sortByCollation(names, order, collator);
        return;
    }
    // Plain ASCII names, nearly all names in practice, are sorted by weights; the others by
    // the collation; the two runs are then merged by the collation.
    const auto firstOther = std::stable_partition(names.begin(), names.end(), isPrintableAscii);
    QStringList others(std::make_move_iterator(firstOther), std::make_move_iterator(names.end()));
    names.erase(firstOther, names.end());
    sortAsciiByWeights(names, order);
    if (others.isEmpty())
        return;
    sortByCollation(others, order, collator);
    QStringList merged;
    merged.reserve(names.size() + others.size());
    std::merge(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()),
               std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()),
               std::back_inserter(merged),
               thenByCodePoints([&collator](const QString& left, const QString& right) {
                   return collator.compare(left, right);
               }));
    names = std::move(merged);
}

} // namespace lists
