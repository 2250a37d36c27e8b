/*
 * Finds the given names of one or two characters that a line of classical text offers, scores how
 * naturally each reads, and gathers them over a whole corpus. namesInLine() breaks the line into
 * characters, keeping surrogate pairs whole, and marks which characters may be used and which are
 * weak. With a lexicon it segments the line into words. It then pairs usable characters at most
 * MaxDistance apart and scores each pair by distance, weakness and lexicon membership.
 * NameCollector stores each pick under its UTF-16 units packed into one number, keeps one source
 * per name and counts its lines, and names() ranks everything through flat copies.
 */
#include "LineNames.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orv::classics {

namespace {

// One character of a line (a character outside the BMP is two UTF-16 units).
struct Character
{
    QStringView text;
    int position = 0;
};

// A high surrogate at the last index is taken alone, so a cut-off pair gives one unit instead of
// reading past the end. position is the UTF-16 offset that NamePick reports.
QList<Character> charactersOf(QStringView line)
{
    QList<Character> characters;
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        characters.append({line.mid(i, n), int(i)});
        i += n;
    }
    return characters;
}

// The quality of the pair at character indexes i < j, before the word bonus.
int distanceQuality(qsizetype i, qsizetype j)
{
    if (j == i + 1)
        return Quality::Adjacent;
    return std::max(Quality::Lowest, Quality::Apart - Quality::ApartStep * int(j - i - 2));
}

// Each UTF-16 unit is shifted in 16 bits above the last, so up to four units fit. 诗经 packs as 诗 <<
// 16 | 经, and the keys of names of one length compare in text order.
quint64 packName(const QString &given)
{
    quint64 key = 0;
    for (const QChar c : given)
        key = key << 16 | c.unicode();
    return key;
}

// Takes units from the low end and prepends each one, which restores the order packName shifted
// them in. It stops as soon as the remaining key is zero.
QString unpackName(quint64 key)
{
    QString given;
    for (; key != 0; key >>= 16)
        given.prepend(QChar(char16_t(key & 0xFFFF)));
    return given;
}

// Each UTF-16 unit becomes a one-unit string. The shown lists hold only BMP characters, so a
// lookup with a whole character matches.
QSet<QString> charactersOfList(const QString &list)
{
    QSet<QString> set;
    for (const QChar c : list)
        set.insert(QString(c));
    return set;
}

// Compares first positions, then second positions. Only pairs are sorted with it, and two
// different pairs never share both positions, so the order std::sort gives is determinate.
bool before(const NamePick &a, const NamePick &b)
{
    return std::pair(a.first, a.second) < std::pair(b.first, b.second);
}

} // namespace

// The set is built once, on the first call, under C++ static initialization.
bool isFunctionWord(const QString &character)
{
    // Particles and connectives, pronouns, negations, question words, and
    // the modern particles a 词 sometimes carries.
    static const QSet<QString> words = charactersOfList(u"之乎者也兮其而以于於矣焉哉与所为则乃且亦曰夫耶邪欤诸已"
                                                        "吾余予我汝尔彼此斯是"
                                                        "不弗毋勿未"
                                                        "何岂孰奚胡"
                                                        "的了么呢吗吧啊个些这那谁"_s);
    return words.contains(character);
}

bool isWeakCharacter(const QString &character)
{
    static const QSet<QString> characters = charactersOfList(
        // being, having, lacking; place and direction; coming and going
        u"有无在自从向到往来去"_s
        // likeness
        "如似犹"
        // auxiliaries: will, want, can, must, should
        "将欲能当应须莫"
        // adverbs of all, still, only, more, already, again
        "皆俱都还便却只但更最曾又再"
        // the passive, causing, giving, towards, because, by, each
        "被把使令让给对因由得着过各每几"_s);
    return characters.contains(character);
}

// Entries are separated by blanks. SkipEmptyParts tolerates doubled blanks, including those at the
// joins of the literal pieces.
bool isUnfitWord(const QString &pair)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const QString list = u"东西 时候 知道 今天 明天 昨天 今年 明年 人家 大家 地方 意思 事情 工作 问题 先生 "
                             "男人 女人 妇人 老人 小人 多少 大小 长短 左右 前后 上下 里面 外面 中间 一个 一样 "
                             "一起 一切 一些 一半 一点 出来 回来 上来 下来 起来 回去 出去 上去 下去 看见 听见 "
                             "说话 回头 日子 孩子 儿子 女儿 妻子 丈夫 东边 西边 南边 北边 外人 别人 今日 明日 "
                             // love-making, courtesans, heartbreak, an early death, sorrow
                             "云雨 风月 春宵 风流 销魂 断肠 薄命 相思 离别 别离 寂寞 凄凉 憔悴 飘零 零落 凋零"_s;
        for (const QString &w : list.split(u' ', Qt::SkipEmptyParts))
            set.insert(w);
        return set;
    }();
    return words.contains(pair);
}

// A single mark character anywhere in the line is enough. The words are matched as substrings,
// because each of their characters is harmless alone.
bool isLamentLine(const QString &line)
{
    // Characters that carry grief, death or a curse wherever they stand.
    static const QString marks = u"哀悲恸泣哭啼涕泪殇殁丧死亡葬坟墓冢吊诔祭诅咒骂嗟咄恨怨愁"_s;
    // Words whose characters are harmless alone.
    static const QStringList words = {u"断肠"_s, u"薄命"_s, u"憔悴"_s, u"凄凉"_s, u"呜呼"_s, u"归西"_s,
                                      u"黄泉"_s, u"九泉"_s, u"长眠"_s, u"白骨"_s, u"枯骨"_s, u"孤魂"_s,
                                      u"亡魂"_s, u"招魂"_s, u"魂断"_s, u"泉下"_s, u"不幸"_s, u"永诀"_s};
    for (const QChar c : line)
        if (marks.contains(c))
            return true;
    for (const QString &w : words)
        if (line.contains(w))
            return true;
    return false;
}

// Each entry reads "word reading reading" and is split on single blanks, so every entry must keep
// exactly three fields, or f[2] is out of range. A match returns a copy of the stored pair.
std::optional<std::pair<QString, QString>> wordReading(const QString &pair)
{
    static const QHash<QString, std::pair<QString, QString>> readings = [] {
        QHash<QString, std::pair<QString, QString>> table;
        const QString list = u"白发 bái fà|华发 huá fà|鬓发 bìn fà|须发 xū fà|毛发 máo fà|黑发 hēi fà|"
                             "朝霞 zhāo xiá|朝晖 zhāo huī|朝阳 zhāo yáng|朝露 zhāo lù|朝云 zhāo yún|朝日 zhāo rì|"
                             "音乐 yīn yuè|乐府 yuè fǔ|乐章 yuè zhāng|"
                             "少年 shào nián|成长 chéng zhǎng|长老 zhǎng lǎo|"
                             "重阳 chóng yáng|重逢 chóng féng|重光 chóng guāng|"
                             "行列 háng liè|雁行 yàn háng|"
                             "参差 cēn cī|人参 rén shēn|"
                             "翘楚 qiáo chǔ|和鸣 hé míng|"
                             "礼乐 lǐ yuè|传记 zhuàn jì|数奇 shù jī"_s;
        for (const QString &entry : list.split(u'|')) {
            const QStringList f = entry.split(u' ');
            table.insert(f[0], {f[1], f[2]});
        }
        return table;
    }();
    const auto it = readings.constFind(pair);
    return it == readings.cend() ? std::nullopt : std::optional(*it);
}

// A word runs up to '/', a blank or any code at or below 32, which also stops it at the line's
// newline. Its length is counted in code points, so a character outside the BMP counts once.
// "天下/null" gives 天下 of length 2, which goes into words. Words of other lengths are dropped.
Lexicon Lexicon::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QSet<QString> words, longer;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        qsizetype end = 0;
        while (end < line.size() && line.at(end) != u'/' && line.at(end).unicode() > 32)
            ++end;
        const qsizetype length = QStringView(line).left(end).toUcs4().size();
        if (length == 2)
            words.insert(line.left(end));
        else if (length == 3)
            longer.insert(line.left(end));
    }
    return Lexicon(std::move(words), std::move(longer));
}

// Greedy from the left. At each index it tries a three-character word from m_longer first, then a
// two-character word from m_words, and takes the first that matches; otherwise the word is one
// character. Every character of the word gets the word's start. For 十一月 held in m_longer the
// result is [i, i, i], even if 一月 is a two-character word. Near the end of the line only the
// lengths that still fit are tried.
QList<int> Lexicon::segment(const QList<QStringView> &characters) const
{
    QList<int> start(characters.size());
    for (qsizetype i = 0; i < characters.size();) {
        qsizetype length = 1;
        for (qsizetype n = std::min<qsizetype>(3, characters.size() - i); n >= 2 && length == 1; --n) {
            QString word;
            for (qsizetype k = 0; k < n; ++k)
                word += characters[i + k];
            if (n == 2 ? m_words.contains(word) : m_longer.contains(word))
                length = n;
        }
        for (qsizetype k = 0; k < length; ++k)
            start[i + k] = int(i);
        i += length;
    }
    return start;
}

QString Lexicon::defaultPath()
{
    return u"/usr/share/friso/dict/UTF-8/lex-main.lex"_s;
}

QList<NamePick> namesInLine(const QString &line, const CharacterFilter &keep, const Lexicon *lexicon)
{
    const QList<Character> chars = charactersOf(line);
    QList<bool> usable;
    QList<bool> weak;
    QList<QStringView> texts;
    for (const Character &c : chars) {
        const QString text = c.text.toString();
        usable.append(!isFunctionWord(text) && (!keep || keep(text)));
        weak.append(isWeakCharacter(text));
        texts.append(c.text);
    }
    // The line's words: a name takes whole words, one character of a longer
    // word never (一 and 月 of 十一月).
    QList<int> wordStart(chars.size());
    // Without a lexicon each character is its own word, so alone() holds everywhere and oneWord()
    // never does.
    for (qsizetype i = 0; i < chars.size(); ++i)
        wordStart[i] = int(i);
    if (lexicon)
        wordStart = lexicon->segment(texts);
    // segment() gives contiguous runs, so counting from the word's start while the start stays the
    // same gives the word's length.
    const auto wordLength = [&](qsizetype i) {
        qsizetype end = wordStart[i];
        while (end < chars.size() && wordStart[end] == wordStart[i])
            ++end;
        return end - wordStart[i];
    };
    const auto alone = [&](qsizetype i) { return wordLength(i) == 1; };
    // True only for an adjacent pair that makes up a whole two-character word. A pair inside a
    // three-character word fails the length test.
    const auto oneWord = [&](qsizetype i, qsizetype j) {
        return j == i + 1 && wordStart[i] == wordStart[j] && wordLength(i) == 2;
    };

    QList<NamePick> pairs;
    QList<NamePick> singles;
    QHash<QString, qsizetype> index; // given name -> its place in pairs or singles
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (!usable[i])
            continue;
        const QString single = chars[i].text.toString();
        // A single comes only from a character that is a word of its own. Every single has the
        // same quality, so the first occurrence keeps the place.
        if (alone(i) && !index.contains(single)) {
            index.insert(single, singles.size());
            singles.append({single, chars[i].position, -1, Quality::Single});
        }
        // A pair needs two different usable characters that either form one two-character word or
        // are both words of their own. A character of a longer word therefore never pairs outside
        // it.
        for (qsizetype j = i + 1; j < chars.size() && j - i <= Quality::MaxDistance; ++j) {
            if (!usable[j] || chars[j].text == chars[i].text || !(oneWord(i, j) || (alone(i) && alone(j))))
                continue;
            const QString given = QString(single).append(chars[j].text);
            if (isUnfitWord(given))
                continue;
            // A weak character costs 50. An adjacent weak pair scores 50, and with one character
            // between it hits the floor of 10. A weak pair never gets the word bonus, while an
            // adjacent lexicon word scores 130.
            int quality = distanceQuality(i, j);
            if (weak[i] || weak[j])
                quality = std::max(Quality::Lowest, quality - Quality::Weak);
            else if (lexicon && lexicon->contains(given))
                quality += Quality::Word;
            // A repeated name is replaced only by a strictly higher quality, so on a tie the
            // earlier occurrence keeps its positions.
            const auto found = index.constFind(given);
            if (found == index.cend()) {
                index.insert(given, pairs.size());
                pairs.append({given, chars[i].position, chars[j].position, quality});
            } else if (pairs[*found].quality < quality) {
                pairs[*found] = {given, chars[i].position, chars[j].position, quality};
            }
        }
    }
    // A replacement can move a pair to later positions, so pairs are re-sorted. Singles were
    // appended in line order and stay after all the pairs.
    std::sort(pairs.begin(), pairs.end(), before);
    return pairs + singles;
}

// Chooses by distance alone, without the lexicon, the filters or weak characters. A single gives
// its first occurrence. A pair gives its closest occurrence within MaxDistance, and the earliest
// one on a tie, because only a strictly higher quality replaces the best so far.
std::pair<int, int> namePositions(const QString &line, const QString &given)
{
    const QList<Character> name = charactersOf(given);
    if (name.isEmpty() || name.size() > 2)
        return {-1, -1};
    const QList<Character> chars = charactersOf(line);
    std::pair<int, int> best{-1, -1};
    int bestQuality = -1;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (chars[i].text != name.value(0).text)
            continue;
        if (name.size() == 1)
            return {chars[i].position, -1};
        for (qsizetype j = i + 1; j < chars.size() && j - i <= Quality::MaxDistance; ++j) {
            if (chars[j].text == name.value(1).text && distanceQuality(i, j) > bestQuality) {
                bestQuality = distanceQuality(i, j);
                best = {chars[i].position, chars[j].position};
            }
        }
    }
    return best;
}

void NameCollector::add(qint64 line, const QString &book, const QList<NamePick> &picks)
{
    const int rank = bookRank(book);
    for (const NamePick &pick : picks) {
        Entry &e = m_names[packName(pick.given)];
        const Entry found{line, pick.first, pick.second, pick.quality, e.lines + 1, rank};
        if (found.betterThan(e))
            e = found;
        else
            ++e.lines;
    }
}

// The two counts are summed before a replacement, because assigning *it would otherwise leave only
// the other collector's count.
void NameCollector::merge(const NameCollector &other)
{
    for (auto it = other.m_names.cbegin(); it != other.m_names.cend(); ++it) {
        Entry &e = m_names[it.key()];
        const int lines = e.lines + it->lines;
        if (it->betterThan(e))
            e = *it;
        e.lines = lines;
    }
}

QList<SourcedName> NameCollector::names(qsizetype top) const
{
    // Sorted as flat copies: far quicker than through the hash's nodes.
    struct Item
    {
        Entry entry;
        quint64 key;
    };
    std::vector<Item> items;
    items.reserve(size_t(m_names.size()));
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        items.push_back({*it, it.key()});
    // Each key is unique, so the final comparison settles every tie and the order is fully
    // determined.
    auto better = [](const Item &a, const Item &b) {
        const Entry &x = a.entry;
        const Entry &y = b.entry;
        if (x.quality != y.quality)
            return x.quality > y.quality;
        if (x.lines != y.lines)
            return x.lines > y.lines;
        if (x.bookRank != y.bookRank)
            return x.bookRank < y.bookRank;
        if (x.rowId != y.rowId)
            return x.rowId < y.rowId;
        return a.key < b.key; // the same order as the texts for names of one length
    };
    // A negative top, or one past the end, means every name.
    if (top < 0 || top > qsizetype(items.size()))
        top = qsizetype(items.size());
    // A heap sort of every name is several times slower than a plain sort.
    if (top == qsizetype(items.size()))
        std::sort(items.begin(), items.end(), better);
    else
        std::partial_sort(items.begin(), items.begin() + top, items.end(), better);
    QList<SourcedName> names;
    names.reserve(top);
    for (qsizetype i = 0; i < top; ++i) {
        const Entry &e = items[size_t(i)].entry;
        names.append({{unpackName(items[size_t(i)].key), e.first, e.second, e.quality}, e.rowId, e.lines, e.bookRank});
    }
    return names;
}

} // namespace orv::classics
