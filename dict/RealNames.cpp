/*
 * Collects real given names and everyday words from jieba's dictionary for the name model.
 * readJieba reads the file line by line. Entries tagged nr whose first character is one of the
 * commonest surnames become person records. Every other entry adds its frequency to each of its
 * characters and may be kept as a word. Over the person records, surname-plus-first-character
 * pairs that look like a novel character's name followed by a verb are set aside. The remaining
 * given names are then filtered by character. Each kept name is counted by the distinct surnames
 * it was found with.
 */
#include "RealNames.h"

#include "Error.h"
#include "NameModel.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// Characters that mark a transliterated foreign name rather than a Chinese one.
const QString Transliteration = u"尔斯克特姆拉伊娅莎丝卡诺奥赫鲁蒂"_s;
// Second characters of titles, kin words and places that the tag takes for
// names (王先生, 张大哥, 李家庄, 刘氏).
const QString NotASecond = u"生哥人后军叔老爷兄弟姐妹氏府寺县州庄湾村侠帝监相主爹娘婆嫂"_s;

// Reads friso's surname list in file order. It keeps the first count lines that are exactly one
// code point, skipping comments and blanks. Compound surnames are left out, and lines after the
// limit are still read but ignored.
QStringList commonSurnames(const QString &frisoDir, int count)
{
    QFile file(QDir(frisoDir).filePath(u"lex-lname.lex"_s));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2 (install Debian's friso-dict package)"_s.arg(file.fileName(), file.errorString()));
    QStringList out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#') && t.toUcs4().size() == 1 && out.size() < count)
            out << t;
    }
    return out;
}

} // namespace

JiebaData readJieba(const QString &jiebaFile, const QString &frisoDir, const QSet<char32_t> &nameCharacters,
                    int minimumNames)
{
    QFile file(jiebaFile);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2 (install Debian's python3-jieba package)"_s.arg(jiebaFile, file.errorString()));
    const QStringList surnameList = commonSurnames(frisoDir, 150);
    const QSet<QString> surnames(surnameList.cbegin(), surnameList.cend());

    JiebaData data;
    struct Person
    {
        QString surname, given;
    };
    QList<Person> people;
    const auto isNameCharacter = [&](char32_t c) { return nameCharacters.contains(c); };
    while (!file.atEnd()) {
        // A line is word, frequency and tag separated by single spaces. Any other shape is
        // skipped. A frequency that does not parse counts as 0.
        const QList<QByteArray> f = file.readLine().trimmed().split(' ');
        if (f.size() != 3)
            continue;
        const QString word = QString::fromUtf8(f[0]);
        const int frequency = f[1].toInt();
        const QString tag = QString::fromUtf8(f[2]);
        const QList<uint> cs = word.toUcs4();
        if (tag == u"nr"_s) {
            ++data.names.entries;
            // Only two- or three-character nr entries under a listed surname count as people; the
            // given part is everything after the first code point, so it has one or two
            // characters. Longer or unrecognised nr entries still count in entries.
            if ((cs.size() == 3 || cs.size() == 2) && surnames.contains(QString::fromUcs4(&cs[0], 1)))
                people.append({QString::fromUcs4(&cs[0], 1), QString::fromUcs4(&cs[1], cs.size() - 1)});
            continue;
        }
        // A character that occurs twice in a word has the word's frequency added twice.
        for (uint c : cs)
            data.characterUse[char32_t(c)] += frequency;
        bool allKnown = true;
        for (uint c : cs)
            allKnown = allKnown && isNameCharacter(char32_t(c));
        if (allKnown && (cs.size() == 2 || (cs.size() == 4 && tag == u"i"_s)))
            data.words.insert(word, {frequency, tag});
    }
    if (data.names.entries < minimumNames)
        throw Error(u"%1: only %2 person names found; is it jieba's dictionary?"_s.arg(jiebaFile).arg(data.names.entries));

    // A character of a novel followed by whatever comes next (杨过叹, 杨过吓,
    // 郭靖道) makes one surname and first character pair with any second:
    // such a pair, when it holds most of the names its first character
    // begins, is no source of names.
    QHash<QString, int> byFirst;
    QHash<QString, QSet<QString>> bySurnameAndFirst;
    // Example: if 杨过 is followed by 10 different seconds and 过 begins 12 given names of two
    // characters in all, then 10 ≥ 8 and 10 > 0.4 × 12 = 4.8, so 杨过 is marked as noise. byFirst
    // counts name entries under every surname, while bySurnameAndFirst counts distinct given names
    // under one surname.
    for (const Person &p : std::as_const(people))
        if (p.given.size() >= 2) {
            ++byFirst[p.given.left(1)];
            bySurnameAndFirst[p.surname + p.given.left(1)].insert(p.given);
        }
    QSet<QString> noise;
    for (auto it = bySurnameAndFirst.cbegin(); it != bySurnameAndFirst.cend(); ++it)
        if (it->size() >= 8 && it->size() > 0.4 * byFirst.value(it.key().right(1)))
            noise.insert(it.key());

    // Index 0 holds one-character given names and index 1 two-character ones. Each maps a given
    // name to the set of distinct surnames it appeared with, so a name listed twice under the same
    // surname counts once.
    QHash<QString, QSet<QString>> bearers[2];
    for (const Person &p : std::as_const(people)) {
        if (noise.contains(p.surname + p.given.left(1)))
            continue;
        const QList<uint> g = p.given.toUcs4();
        bool ok = true;
        for (uint c : g)
            ok = ok && isNameCharacter(char32_t(c)) && !Transliteration.contains(QString::fromUcs4(&c, 1));
        if (!ok)
            continue;
        if (g.size() == 2) {
            if (NotASecond.contains(QString::fromUcs4(&g[1], 1)))
                continue;
            const auto word = data.words.constFind(p.given);
            // A given name is dropped as an everyday word only when jieba lists it as a word more
            // than 20 times under a tag that NameModel::readsAsWord accepts. Rarer entries, or
            // entries under other tags, keep the name.
            if (word != data.words.cend() && word->frequency > 20 && NameModel::readsAsWord(word->tag))
                continue;
        }
        bearers[g.size() - 1][p.given].insert(p.surname);
    }
    for (auto it = bearers[0].cbegin(); it != bearers[0].cend(); ++it)
        data.names.one.insert(it.key(), int(it.value().size()));
    for (auto it = bearers[1].cbegin(); it != bearers[1].cend(); ++it)
        data.names.two.insert(it.key(), int(it.value().size()));
    return data;
}

} // namespace orv::dict
