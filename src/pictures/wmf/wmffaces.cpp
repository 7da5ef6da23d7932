// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmffaces.h"

#include <array>
#include <QString>
#include <string_view>

namespace pictures::wmf {

namespace {

// The MS Gothic, MS Mincho, SimSun and SimHei families: a cell of one em, 220 of its 256 units
// above the baseline.
constexpr KnownFace japaneseCell{ShiftJisCharSet, 220.0 / 256, 36.0 / 256};
constexpr KnownFace chineseCell{GbCharSet, 220.0 / 256, 36.0 / 256};
constexpr KnownFace chinese{GbCharSet};
constexpr KnownFace taiwanese{Big5CharSet};
constexpr KnownFace japanese{ShiftJisCharSet};
constexpr KnownFace korean{HangulCharSet};

struct LatinName
{
    std::string_view name;
    KnownFace face;
};

// The faces by their Latin names, compared without case.
constexpr LatinName latinNames[] = {
    {"SimSun", chineseCell},
    {"NSimSun", chineseCell},
    {"SimHei", chineseCell},
    {"KaiTi", chinese},
    {"KaiTi_GB2312", chinese},
    {"FangSong", chinese},
    {"FangSong_GB2312", chinese},
    {"Microsoft YaHei", chinese},
    {"Microsoft YaHei UI", chinese},
    {"DengXian", chinese},
    {"MingLiU", taiwanese},
    {"PMingLiU", taiwanese},
    {"MingLiU_HKSCS", taiwanese},
    {"Microsoft JhengHei", taiwanese},
    {"Microsoft JhengHei UI", taiwanese},
    {"DFKai-SB", taiwanese},
    {"MS Gothic", japaneseCell},
    {"MS PGothic", japaneseCell},
    {"MS UI Gothic", japaneseCell},
    {"MS Mincho", japaneseCell},
    {"MS PMincho", japaneseCell},
    {"Meiryo", japanese},
    {"Meiryo UI", japanese},
    {"Yu Gothic", japanese},
    {"Yu Gothic UI", japanese},
    {"Yu Mincho", japanese},
    {"Gulim", korean},
    {"GulimChe", korean},
    {"Dotum", korean},
    {"DotumChe", korean},
    {"Batang", korean},
    {"BatangChe", korean},
    {"Gungsuh", korean},
    {"GungsuhChe", korean},
    {"Malgun Gothic", korean},
};

struct NativeName
{
    const char16_t* name;
    KnownFace face;
};

// The faces by the names they have in their own script, written in their own code page.
constexpr NativeName nativeNames[] = {
    {u"宋体", chineseCell},
    {u"新宋体", chineseCell},
    {u"黑体", chineseCell},
    {u"楷体", chinese},
    {u"楷体_GB2312", chinese},
    {u"仿宋", chinese},
    {u"仿宋_GB2312", chinese},
    {u"微软雅黑", chinese},
    {u"等线", chinese},
    {u"細明體", taiwanese},
    {u"新細明體", taiwanese},
    {u"細明體_HKSCS", taiwanese},
    {u"微軟正黑體", taiwanese},
    {u"標楷體", taiwanese},
    {u"ＭＳ ゴシック", japaneseCell},
    {u"ＭＳ Ｐゴシック", japaneseCell},
    {u"ＭＳ 明朝", japaneseCell},
    {u"ＭＳ Ｐ明朝", japaneseCell},
    {u"メイリオ", japanese},
    {u"游ゴシック", japanese},
    {u"游明朝", japanese},
    {u"굴림", korean},
    {u"굴림체", korean},
    {u"돋움", korean},
    {u"돋움체", korean},
    {u"바탕", korean},
    {u"바탕체", korean},
    {u"궁서", korean},
    {u"궁서체", korean},
    {u"맑은 고딕", korean},
};

constexpr std::array<quint8, 4> nativeCharSets = {GbCharSet, Big5CharSet, ShiftJisCharSet,
                                                  HangulCharSet};

} // namespace

std::optional<KnownFace> knownFace(QByteArrayView faceBytes, TextDecoder& decoder)
{
    faceBytes = faceBytes.trimmed();
    if (faceBytes.isEmpty()) {
        return std::nullopt;
    }
    bool latin = true;
    for (const char byte : faceBytes) {
        latin = latin && uchar(byte) < 0x80;
    }
    if (latin) {
        const QLatin1String name(faceBytes.data(), faceBytes.size());
        for (const LatinName& known : latinNames) {
            if (qsizetype(known.name.size()) == name.size() &&
                name.compare(QLatin1String(known.name.data(), known.name.size()),
                             Qt::CaseInsensitive) == 0) {
                return known.face;
            }
        }
        return std::nullopt;
    }
    // The name is decoded in each code page that the faces' names are written in, and matched
    // only against the names of that code page's faces.
    for (const quint8 charSet : nativeCharSets) {
        const QString name = decoder.decode(faceBytes, charSet, SymbolSet::None).text;
        for (const NativeName& known : nativeNames) {
            if (known.face.charSet == charSet && name == QStringView(known.name)) {
                return known.face;
            }
        }
    }
    return std::nullopt;
}

} // namespace pictures::wmf
