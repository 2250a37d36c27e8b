// What the name model must know, learned by the dictionary builder from a
// small jieba-style file of real names and words: places, words, sex; and
// how a best-first list's head is varied.
#include "BestFirst.h"
#include "Database.h"
#include "NameAnalysis.h"
#include "DictionaryFacts.h"
#include "NameModelBuilder.h"
#include "RealNames.h"
#include "Schema.h"
#include "Score.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

struct Char
{
    const char16_t *word, *py, *py1;
    int tone;
    const char16_t *sex;
    bool surname;
};

// Surnames, and characters of names and of words.
const Char Chars[] = {
    {u"王", u"wáng", u"wang", 2, u"", true},   {u"张", u"zhāng", u"zhang", 1, u"", true},
    {u"李", u"lǐ", u"li", 3, u"", true},       {u"刘", u"liú", u"liu", 2, u"", true},
    {u"陈", u"chén", u"chen", 2, u"", true},   {u"杨", u"yáng", u"yang", 2, u"", true},
    {u"浩", u"hào", u"hao", 4, u"男", false},  {u"然", u"rán", u"ran", 2, u"", false},
    {u"清", u"qīng", u"qing", 1, u"", false},  {u"扬", u"yáng", u"yang", 2, u"", false},
    {u"河", u"hé", u"he", 2, u"", false},      {u"水", u"shuǐ", u"shui", 3, u"", false},
    {u"思", u"sī", u"si", 1, u"", false},      {u"远", u"yuǎn", u"yuan", 3, u"", false},
    {u"子", u"zǐ", u"zi", 3, u"", false},      {u"涵", u"hán", u"han", 2, u"", false},
    {u"美", u"měi", u"mei", 3, u"女", false},  {u"玲", u"líng", u"ling", 2, u"女", false},
    {u"志", u"zhì", u"zhi", 4, u"男", false},  {u"强", u"qiáng", u"qiang", 2, u"男", false},
    {u"雨", u"yǔ", u"yu", 3, u"", false},      {u"桐", u"tóng", u"tong", 2, u"", false},
    {u"宇", u"yǔ", u"yu", 3, u"", false},      {u"轩", u"xuān", u"xuan", 1, u"", false},
    {u"欣", u"xīn", u"xin", 1, u"", false},    {u"天", u"tiān", u"tian", 1, u"", false},
};

// Real names, each borne by the given surnames.
const std::pair<const char16_t *, const char16_t *> Names[] = {
    {u"浩宇", u"王张李刘陈杨"}, {u"清扬", u"王李"},   {u"思远", u"王张李刘"}, {u"子涵", u"王张陈"},
    {u"美玲", u"王张李"},       {u"志强", u"王张李刘陈"}, {u"雨桐", u"王杨"},   {u"浩轩", u"张"},
    {u"浩然", u"王张李"},       {u"子强", u"陈"},       {u"清远", u"杨"},     {u"雨涵", u"王张李刘"},
    // 欣 and 天, of neither sex by our list, each first in as many names:
    // 欣 in girls', 天 in boys'.
    {u"欣玲", u"王张李"},       {u"欣美", u"王张李"},   {u"天强", u"王张李"}, {u"天浩", u"王张李"},
};

void write(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

class TestNameModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::optional<Database> m_db;
    std::optional<DictionaryFacts> m_facts;

    int score(const QString &given, const QString &sex = {}) const
    {
        ScoreOptions options;
        options.wantedSex = sex;
        const ScoreContext context(m_facts->surname(u"王"_s), options, m_facts->nameModel());
        QList<CharacterFacts> g;
        for (const QString &c : {given.left(1), given.mid(1, 1)})
            g << *m_facts->nameReading(c);
        return context.explain(g).score;
    }

private slots:
    void initTestCase()
    {
        // The dictionary.
        m_db.emplace(m_dir.filePath(u"data.db"_s), Database::OpenMode::Create);
        Schema::createMissingTables(*m_db);
        int order = 0;
        for (const Char &c : Chars)
            m_db->exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,common,nameReading,pyOrder,"
                       "level,freqRank) VALUES(?,?,?,?,8,?,?,'0','木',1,1,?,1,500)"_s,
                       {QString::fromUtf16(c.word), QString::fromUtf16(c.py), c.tone, QString::fromUtf16(c.py1),
                        c.surname ? u"1"_s : u"0"_s, QString::fromUtf16(c.sex), ++order});
        // jieba's dictionary: the names, a few words; friso's surnames; our lists.
        QString jieba;
        for (const auto &[given, surnames] : Names)
            for (const QChar s : QString::fromUtf16(surnames))
                jieba += u"%1%2 3 nr\n"_s.arg(s).arg(QString::fromUtf16(given));
        jieba += u"河水 917 ns\n浩然 38 a\n清扬 107 v\n思涵 300 n\n"_s;
        write(m_dir.filePath(u"dict.txt"_s), jieba);
        QVERIFY(QDir(m_dir.path()).mkpath(u"friso"_s));
        write(m_dir.filePath(u"friso/lex-lname.lex"_s), u"#姓\n王\n张\n李\n刘\n陈\n杨\n"_s);
        QVERIFY(QDir(m_dir.path()).mkpath(u"lists"_s));
        write(m_dir.filePath(u"lists/favoured.txt"_s), u"桐\t中\t清雅，近年常用\n"_s);
        write(m_dir.filePath(u"lists/dated.txt"_s), u"志\t男\t七八十年代的男名用字\n强\t男\t七八十年代的男名用字\n"_s);
        write(m_dir.filePath(u"lists/themes.txt"_s), u"# 山水\t山高水长\n河 水 清\n"_s);

        dict::NameModelOptions options;
        options.jiebaFile = m_dir.filePath(u"dict.txt"_s);
        options.frisoDir = m_dir.filePath(u"friso"_s);
        options.listsDir = m_dir.filePath(u"lists"_s);
        options.minimumNames = 10;
        const dict::NameModelSummary summary = dict::buildNameModel(*m_db, options);
        QVERIFY(summary.realTwo >= 10);
        QCOMPARE(summary.favoured, 1);
        QCOMPARE(summary.themes, 1);
        m_facts.emplace(DictionaryFacts::load(*m_db));
        QVERIFY(m_facts->nameModel());
    }

    // What the model must know, each as a better and a worse given name.
    void knows_data()
    {
        QTest::addColumn<QString>("better");
        QTest::addColumn<QString>("worse");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("margin"); // tenths of a point
        QTest::newRow("a real name above its characters reversed") << u"思远"_s << u"远思"_s << QString() << 50;
        QTest::newRow("a name above a word: 清扬 over 河水") << u"清扬"_s << u"河水"_s << QString() << 50;
        // 涵 is the stronger second character; 思涵 is an everyday word.
        QTest::newRow("a name above an everyday word of name characters") << u"思远"_s << u"思涵"_s << QString() << 100;
        // 浩宇 and 志强 are the commonest names of the file.
        QTest::newRow("a boy's name above a girl's under 男") << u"志强"_s << u"美玲"_s << u"男"_s << 10;
        QTest::newRow("a girl's name above a boy's under 女") << u"美玲"_s << u"浩宇"_s << u"女"_s << 10;
        QTest::newRow("one sex above a mix") << u"美玲"_s << u"浩玲"_s << QString() << 10;
        QTest::newRow("a first character of girls' names above one of boys' under 女")
            << u"欣远"_s << u"天远"_s << u"女"_s << 10;
        QTest::newRow("a first character of boys' names above one of girls' under 男")
            << u"天远"_s << u"欣远"_s << u"男"_s << 10;
        QTest::newRow("a favoured character above a dated one") << u"雨桐"_s << u"雨强"_s << QString() << 10;
    }
    void knows()
    {
        QFETCH(QString, better);
        QFETCH(QString, worse);
        QFETCH(QString, sex);
        QFETCH(int, margin);
        QVERIFY2(score(better, sex) >= score(worse, sex) + margin,
                 qPrintable(u"%1 %2, %3 %4"_s.arg(better).arg(score(better, sex)).arg(worse).arg(score(worse, sex))));
    }

    // A held-back given name is never learned: 然, the second character of
    // 浩然 only (borne by three), stays below 轩, that of 浩轩 (borne by one);
    // the name's commonness still counts its bearers.
    void heldBackNamesAreNotLearned()
    {
        QVERIFY(NameModel::isHeldBack(u"浩然"_s));
        QVERIFY(!NameModel::isHeldBack(u"浩轩"_s));
        QCOMPARE(m_facts->nameModel()->bearers(u"浩然"_s), 3);
        QVERIFY(m_facts->nameReading(u"然"_s)->nameSecond < m_facts->nameReading(u"轩"_s)->nameSecond);
        // The pair itself: 浩宇 is learned, and 宇浩 reads as it turned round;
        // 浩然 is neither.
        const ScoreContext context(m_facts->surname(u"王"_s), {}, m_facts->nameModel());
        QVERIFY(!NameModel::isHeldBack(u"浩宇"_s));
        QVERIFY(context.wordValue(U'浩', U'宇') > 0);
        QVERIFY(context.wordValue(U'宇', U'浩') < 0);
        QCOMPARE(context.wordValue(U'浩', U'然'), 0);
        QCOMPARE(context.wordValue(U'然', U'浩'), 0);
    }

    // A real name of a character that dates it (志强, both on the fixture's
    // dated list, borne by five) is no pattern for today's names: the pair
    // gains nothing, though turned round it still reads as the name reversed.
    void datedNamesAreNoPattern()
    {
        const ScoreContext context(m_facts->surname(u"王"_s), {}, m_facts->nameModel());
        QVERIFY(!NameModel::isHeldBack(u"志强"_s));
        QCOMPARE(context.wordValue(U'志', U'强'), 0);
        QVERIFY(context.wordValue(U'强', U'志') < 0);
    }

    // The scores of millions of pairs are the one-by-one scores, the pairs
    // with a value of their own (浩宇, 宇浩, 河水) among them.
    void pairScoresEqualScore()
    {
        const ScoreContext context(m_facts->surname(u"王"_s), {}, m_facts->nameModel());
        std::vector<CharacterPartial> partials;
        QStringList words;
        for (const Char &c : Chars)
            if (!c.surname) {
                partials.push_back(context.partial(*m_facts->nameReading(QString::fromUtf16(c.word))));
                words << QString::fromUtf16(c.word);
            }
        // Asked along the way, and told to stop, it stops and says so.
        int asked = 0;
        const PairScores stopped(context, partials, [&asked] { return ++asked < 2; });
        QCOMPARE(asked, 2);
        QVERIFY(!stopped.complete());
        const PairScores pairs(context, partials, [&asked] { return ++asked > 0; });
        QVERIFY(pairs.complete());
        QStringList differ;
        for (size_t a = 0; a < partials.size(); ++a)
            for (size_t b = 0; b < partials.size(); ++b)
                if (const int want = context.score(partials[a], partials[b]); pairs.score(a, b) != want)
                    differ << u"%1%2: %3, not %4"_s.arg(words[qsizetype(a)], words[qsizetype(b)]).arg(pairs.score(a, b)).arg(want);
        QCOMPARE(differ, QStringList());
        // A first character's row at once: the seconds ascending, as a block
        // holds them, and going back.
        std::vector<quint16> seconds;
        for (size_t b = 0; b < partials.size(); ++b)
            seconds.push_back(quint16(b));
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                std::reverse(seconds.begin(), seconds.end());
            std::vector<int> got(seconds.size());
            for (size_t a = 0; a < partials.size(); ++a) {
                pairs.scores(a, seconds.data(), seconds.size(), got.data());
                for (size_t i = 0; i < seconds.size(); ++i)
                    if (got[i] != pairs.score(a, seconds[i]))
                        differ << u"%1%2 in a row: %3"_s.arg(words[qsizetype(a)], words[qsizetype(seconds[i])]).arg(got[i]);
            }
        }
        QCOMPARE(differ, QStringList());
    }

    // Every part says something a parent can act on; the model's part tells
    // where the characters stand in real names and what a shared theme means.
    void explains()
    {
        const ScoreContext context(m_facts->surname(u"王"_s), {}, m_facts->nameModel());
        const ScoreResult r = context.explain({*m_facts->nameReading(u"清"_s), *m_facts->nameReading(u"水"_s)});
        const QString nameLike = r.parts[int(ScorePart::NameLike)].reason;
        QVERIFY2(nameLike.contains(u"“清”"_s) && nameLike.contains(u"第一个字"_s), qPrintable(nameLike));
        const QString meaning = r.parts[int(ScorePart::Meaning)].reason;
        QVERIFY2(meaning.contains(u"山水"_s) && meaning.contains(u"山高水长"_s), qPrintable(meaning));
        const ScoreResult word = context.explain({*m_facts->nameReading(u"河"_s), *m_facts->nameReading(u"水"_s)});
        QVERIFY2(word.parts[int(ScorePart::NameLike)].reason.contains(u"日常用词"_s),
                 qPrintable(word.parts[int(ScorePart::NameLike)].reason));
        // With a girl wanted, the company 天 keeps in real names is told.
        ScoreOptions girl;
        girl.wantedSex = u"女"_s;
        const ScoreContext forGirl(m_facts->surname(u"王"_s), girl, m_facts->nameModel());
        const QString lean = forGirl.explain({*m_facts->nameReading(u"天"_s), *m_facts->nameReading(u"远"_s)})
                                 .parts[int(ScorePart::NameLike)].reason;
        QVERIFY2(lean.contains(u"“天”多见于男孩的名字"_s), qPrintable(lean));
    }

    // A file whose model was learned before the characters' lean to one sex
    // still gives its model, its characters leaning to neither sex.
    void fileWithoutLeans()
    {
        const QString path = m_dir.filePath(u"older.db"_s);
        QVERIFY(QFile::copy(m_dir.filePath(u"data.db"_s), path));
        {
            Database older(path);
            older.exec(u"ALTER TABLE tNameChar DROP COLUMN girlFirst"_s);
            older.exec(u"ALTER TABLE tNameChar DROP COLUMN girlSecond"_s);
        }
        Database older(path, Database::OpenMode::ReadOnly);
        const DictionaryFacts facts = DictionaryFacts::load(older);
        QVERIFY(facts.nameModel());
        const CharacterFacts *tian = facts.nameReading(u"天"_s);
        QVERIFY(tian && tian->modelled);
        QCOMPARE(tian->nameFirst, m_facts->nameReading(u"天"_s)->nameFirst);
        QCOMPARE(tian->girlFirst, 0.0);
        QVERIFY(m_facts->nameReading(u"天"_s)->girlFirst < 0);
    }

    // How common a name is, in a word, from how many bear it; a name no one
    // bears is told so.
    void commonness_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("reason");
        QTest::newRow("six surnames") << u"浩宇"_s << u"很常见"_s << u"6 个不同姓氏"_s;
        QTest::newRow("four surnames") << u"思远"_s << u"很常见"_s << u"4 个不同姓氏"_s;
        QTest::newRow("two surnames") << u"清扬"_s << u"常见"_s << u"2 个不同姓氏"_s;
        QTest::newRow("one bearer") << u"浩轩"_s << u"少见"_s << u"有一人"_s;
        QTest::newRow("none") << u"河桐"_s << QString() << u"没有“河桐”"_s;
    }
    void commonness()
    {
        QFETCH(QString, given);
        QFETCH(QString, word);
        QFETCH(QString, reason);
        const QString line = commonnessLine(*m_facts, given);
        QVERIFY2(line.startsWith(u"常见程度："_s) && line.contains(reason), qPrintable(line));
        if (!word.isEmpty())
            QVERIFY2(line.startsWith(u"常见程度：%1——"_s.arg(word)), qPrintable(line));
    }

    // 避开常见名: a very common name gives way to one nearly as good, never to
    // one merely rarer.
    void avoidingCommonNames()
    {
        const QList<VarietyKey> keys = {
            {u"haoyu"_s, U'浩', U'宇', 900, Commonness::VeryCommon},
            {u"qingyang"_s, U'清', U'扬', 890, Commonness::Rare},
            {u"hetong"_s, U'河', U'桐', 850, Commonness::Rare},
        };
        const auto key = [&](size_t i) { return keys[qsizetype(i)]; };
        QCOMPARE(orv::varietyOrder(3, key), (std::vector<size_t>{0, 1, 2}));
        QCOMPARE(orv::varietyOrder(3, key, true), (std::vector<size_t>{1, 0, 2}));
    }

    // A best-first head: a sound once (the better-scored writing first), a
    // character in at most three of twenty names in a row; what waits comes
    // right after the head, the rest as it was.
    void varietyOrder()
    {
        QList<VarietyKey> keys;
        keys << VarietyKey{u"aibao"_s, U'爱', U'宝'} << VarietyKey{u"aibao"_s, U'爱', U'保'}
             << VarietyKey{u"aicheng"_s, U'爱', U'成'} << VarietyKey{u"aicheng"_s, U'爱', U'诚'}
             << VarietyKey{u"aiming"_s, U'爱', U'明'} << VarietyKey{u"aihua"_s, U'爱', U'华'}
             << VarietyKey{u"haoran"_s, U'浩', U'然'};
        for (int i = 0; i < 300; ++i)
            keys << VarietyKey{u"x%1"_s.arg(i), char32_t(0x4E00 + i), char32_t(0x5E00 + i)};
        const std::vector<size_t> order = orv::varietyOrder(size_t(keys.size()), [&](size_t i) { return keys[qsizetype(i)]; });
        QCOMPARE(order.size(), size_t(keys.size()));
        QCOMPARE(order[0], size_t(0)); // 爱宝 before 爱保
        QCOMPARE(order[1], size_t(2)); // 爱成
        QCOMPARE(order[2], size_t(4)); // 爱明: 爱's third
        QCOMPARE(order[3], size_t(6)); // 浩然; 爱华 waits
        QSet<QString> head;
        for (size_t p = 0; p < size_t(VarietyHead); ++p) {
            const QString sound = keys[qsizetype(order[p])].sound;
            QVERIFY(!head.contains(sound));
            head.insert(sound);
        }
        const std::vector<size_t> waited(order.begin() + VarietyHead, order.begin() + VarietyHead + 3);
        QCOMPARE(waited, (std::vector<size_t>{1, 3, 5}));
        QCOMPARE(order.back(), size_t(keys.size() - 1));
    }
};

QTEST_GUILESS_MAIN(TestNameModel)
#include "tst_namemodel.moc"
