// The rules of judging a name: five grids, three talents, 81 numbers, syllable
// parts, tone flow and pronunciation flags.
#include "FiveGrids.h"
#include "NameAnalysis.h"
#include "NameFacts.h"
#include "NameLists.h"
#include "Pinyin.h"
#include "Score.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace orv;

// Registering these enums as metatypes lets them serve as QTest data columns and be read back with
// QFETCH; without it addColumn<Element>, addColumn<Relation> and addColumn<Verdict> would not
// compile.
Q_DECLARE_METATYPE(orv::Element)
Q_DECLARE_METATYPE(orv::Relation)
Q_DECLARE_METATYPE(orv::Verdict)

namespace {

// The analysis of a full name written with its syllables ("刘德华", "liu2 de2
// hua2"); the surname has surnameLength characters.
NameAnalysis analyse(const QString &name, const QString &syllables, int surnameLength, ScoreOptions options = {})
{
    const QList<CharacterFacts> all = names::facts(name, syllables);
    // mid(0, n) takes the first n characters as the surname and mid(n) the rest as the given name.
    // For example, "欧阳文博" with surnameLength 2 gives a two-character surname and a two-character
    // given name. A surnameLength past the end leaves the given name empty.
    const ScoreContext context(all.mid(0, surnameLength), options);
    return analyseName(context, all.mid(surnameLength));
}

// Keeps only each note's text, in the notes' own order, so tests can compare counts and search the
// wording; no notes give an empty list.
QStringList texts(const QList<ScoreNote> &notes)
{
    QStringList out;
    for (const ScoreNote &n : notes)
        out << n.text;
    return out;
}

} // namespace

class TestNameRules : public QObject
{
    Q_OBJECT

private slots:
    // One line per character in the panel and on the command line.
    void characterSummary_data()
    {
        // Each row describes one character, 林 read lín with element 木 and 8 strokes. Only the
        // fields below vary, and the row gives the exact line expected for them.
        QTest::addColumn<int>("namingStrokes");
        QTest::addColumn<bool>("inauspicious");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<bool>("common");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << 8 << false << QString() << true << u"林 lín 木 8画"_s;
        // When the strokes used for the grids differ from the written strokes, they are appended
        // in parentheses.
        QTest::newRow("grids count apart") << 9 << false << QString() << true << u"林 lín 木 8画（五格按9画）"_s;
        // A namingStrokes of 0 is treated as unknown, so nothing is appended and the line equals
        // the plain one.
        QTest::newRow("grids count unknown") << 0 << false << QString() << true << u"林 lín 木 8画"_s;
        // Marks go in one bracket joined by commas, in the order inauspicious, sex, uncommon; a
        // set sex shows as the name it is mostly used for.
        QTest::newRow("every mark") << 8 << true << u"男"_s << false << u"林 lín 木 8画 [凶字，多用于男名，不常用]"_s;
        QTest::newRow("uncommon only") << 8 << false << QString() << false << u"林 lín 木 8画 [不常用]"_s;
    }
    void characterSummary()
    {
        QFETCH(int, namingStrokes);
        QFETCH(bool, inauspicious);
        QFETCH(QString, sex);
        QFETCH(bool, common);
        QFETCH(QString, line);
        // Fields not assigned below keep their default values.
        orv::CharacterFacts f;
        f.word = u"林"_s;
        f.reading = u"lín"_s;
        f.element = u"木"_s;
        f.strokes = 8;
        f.namingStrokes = namingStrokes;
        f.inauspicious = inauspicious;
        f.sex = sex;
        f.common = common;
        QCOMPARE(orv::characterSummary(f), line);
    }

    void fiveGrids_data()
    {
        QTest::addColumn<QList<int>>("strokes"); // s1, s2, g1, g2 (0: no character)
        QTest::addColumn<QList<int>>("grids");   // 天 人 地 总 外
        // This row traces as follows. heaven = 15 + 1 = 16, with 1 added for the missing second
        // surname character. person = 15 + 15 = 30 (last surname character plus first given
        // character). earth = 15 + 14 = 29. total = 15 + 0 + 15 + 14 = 44. outer = 16 + 29 − 30 =
        // 15. In every row, outer equals heaven + earth − person.
        QTest::newRow("刘德华") << QList{15, 0, 15, 14} << QList{16, 30, 29, 44, 15};
        QTest::newRow("司马光") << QList{5, 10, 6, 0} << QList{15, 16, 7, 21, 6};
        // A missing second given character also adds 1, so earth is 1 + 1 = 2.
        QTest::newRow("王一: one and one") << QList{4, 0, 1, 0} << QList{5, 5, 2, 5, 2};
        QTest::newRow("欧阳修 (歐 15, 陽 17, 修 10)") << QList{15, 17, 10, 0} << QList{32, 27, 11, 42, 16};
        QTest::newRow("诸葛亮明 (諸 16, 葛 15)") << QList{16, 15, 9, 8} << QList{31, 24, 17, 48, 24};
        // heaven 40 + 45 = 85 is expected as 5, and total 135 as 55, so both wrap by 80. outer is
        // 85 + 50 − 75 = 60, computed from the unwrapped heaven.
        QTest::newRow("over 81: 天 85 and 总 135") << QList{40, 45, 30, 20} << QList{5, 75, 50, 55, 60};
        // A total of exactly 81 (40 + 40 + 1) is kept as 81, not wrapped to 1. outer is 41 + 41 −
        // 80 = 2.
        QTest::newRow("exactly 81 stays") << QList{40, 0, 40, 1} << QList{41, 80, 41, 81, 2};
    }
    void fiveGrids()
    {
        QFETCH(QList<int>, strokes);
        QFETCH(QList<int>, grids);
        // A 0 in the second surname or second given position marks that character as absent.
        const FiveGrids g = computeFiveGrids(strokes[0], strokes[1], strokes[2], strokes[3]);
        QCOMPARE((QList{g.heaven, g.person, g.earth, g.total, g.outer}), grids);
    }

    void numbers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("1") << 1 << Verdict::Good;
        QTest::newRow("2") << 2 << Verdict::Poor;
        QTest::newRow("17") << 17 << Verdict::Fair;
        QTest::newRow("44") << 44 << Verdict::Poor;
        QTest::newRow("81") << 81 << Verdict::Good;
        // 82 and 95 are expected to share the verdicts of 2 and 15, which matches subtracting 80
        // above 81.
        QTest::newRow("82 counts as 2") << 82 << Verdict::Poor;
        QTest::newRow("95 counts as 15") << 95 << Verdict::Good;
    }
    void numbers()
    {
        QFETCH(int, number);
        QFETCH(Verdict, verdict);
        QCOMPARE(numberVerdict(number), verdict);
        // The descriptive line must also wrap the same way: a number's line equals the line of its
        // reduced form.
        QCOMPARE(numberLine(number), numberLine(reduceTo81(number)));
    }

    void everyNumberHasALine()
    {
        // Every number from 1 to 81 is checked, and a failure prints the number whose line lacks
        // the phrase.
        for (int n = 1; n <= 81; ++n)
            QVERIFY2(numberLine(n).contains(u"之数"_s), qPrintable(QString::number(n)));
    }

    void threeTalents_data()
    {
        QTest::addColumn<QList<int>>("grids"); // 天 人 地
        // The three elements come in the order heaven, person, earth. In every row, a grid's
        // element agrees with its last digit: 1–2 木, 3–4 火, 5–6 土, 7–8 金, 9–0 水.
        QTest::addColumn<QString>("elements");
        // upper relates heaven to person, and lower relates person to earth, each named from the
        // first element's side. For example, heaven 土 over person 水 is Overcomes.
        QTest::addColumn<Relation>("upper");
        QTest::addColumn<Relation>("lower");
        // In these rows each relation is worth Same 1, Generates or GeneratedBy 2, and Overcomes
        // or OvercomeBy 0. A sum of 1 is Poor, 2 is Fair, and 3 or 4 is Good.
        QTest::addColumn<Verdict>("verdict");
        // 土克水, 水同水: 0 + 1.
        QTest::newRow("刘德华") << QList{16, 30, 29} << u"土水水"_s << Relation::Overcomes << Relation::Same << Verdict::Poor;
        // 土同土, 土生金: 1 + 2.
        QTest::newRow("司马光") << QList{15, 16, 7} << u"土土金"_s << Relation::Same << Relation::Generates << Verdict::Good;
        // 木 feeds 火 and 火 feeds 土, so both relations are Generates: 2 + 2.
        QTest::newRow("木生火生土") << QList{11, 13, 15} << u"木火土"_s << Relation::Generates << Relation::Generates
                                 << Verdict::Good;
        // 火 is made by 木 (被生); 木 is subdued by 金 (被克): 2 + 0.
        QTest::newRow("被生 then 被克") << QList{13, 21, 17} << u"火木金"_s << Relation::GeneratedBy
                                    << Relation::OvercomeBy << Verdict::Fair;
        // 0 + 2 gives the same Fair as 2 + 0 in the row above, so here the order of the two
        // relations does not change the verdict.
        QTest::newRow("水克火 then 火生土") << QList{19, 23, 35} << u"水火土"_s << Relation::Overcomes
                                       << Relation::Generates << Verdict::Fair;
    }
    void threeTalents()
    {
        QFETCH(QList<int>, grids);
        QFETCH(QString, elements);
        QFETCH(Relation, upper);
        QFETCH(Relation, lower);
        QFETCH(Verdict, verdict);
        // Only the three grids the talents use are set; total and outer keep their defaults.
        FiveGrids g;
        g.heaven = grids[0];
        g.person = grids[1];
        g.earth = grids[2];
        // The orv:: qualification is needed because inside the class the slot named threeTalents
        // would hide the free function of the same name.
        const ThreeTalents t = orv::threeTalents(g);
        QCOMPARE(elementText(t.heaven) + elementText(t.person) + elementText(t.earth), elements);
        QCOMPARE(t.upper, upper);
        QCOMPARE(t.lower, lower);
        QCOMPARE(t.verdict, verdict);
    }

    void syllableParts_data()
    {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("final");
        // w and y are not initials. The spelt-out final is restored: wang gives uang, wei gives
        // uei, you gives iou.
        QTest::newRow("wang") << u"wang"_s << u""_s << u"uang"_s;
        QTest::newRow("wei") << u"wei"_s << u""_s << u"uei"_s;
        QTest::newRow("wu") << u"wu"_s << u""_s << u"u"_s;
        // ü is written v, so yu and yuan give v and van.
        QTest::newRow("yu") << u"yu"_s << u""_s << u"v"_s;
        QTest::newRow("yuan") << u"yuan"_s << u""_s << u"van"_s;
        QTest::newRow("ying") << u"ying"_s << u""_s << u"ing"_s;
        QTest::newRow("you") << u"you"_s << u""_s << u"iou"_s;
        // After a consonant, the contracted spellings iu, ui and un expand to iou, uei and uen.
        QTest::newRow("liu") << u"liu"_s << u"l"_s << u"iou"_s;
        QTest::newRow("hui") << u"hui"_s << u"h"_s << u"uei"_s;
        QTest::newRow("lun") << u"lun"_s << u"l"_s << u"uen"_s;
        // After j, a written u stands for ü, so ju and jun give v and vn; lv spells ü directly.
        QTest::newRow("ju") << u"ju"_s << u"j"_s << u"v"_s;
        QTest::newRow("jun") << u"jun"_s << u"j"_s << u"vn"_s;
        QTest::newRow("lv") << u"lv"_s << u"l"_s << u"v"_s;
        // The i after zh and s gets its own finals, ih and ii, distinct from the plain i in li.
        QTest::newRow("zhi") << u"zhi"_s << u"zh"_s << u"ih"_s;
        QTest::newRow("si") << u"si"_s << u"s"_s << u"ii"_s;
        QTest::newRow("li") << u"li"_s << u"l"_s << u"i"_s;
        QTest::newRow("shuang") << u"shuang"_s << u"sh"_s << u"uang"_s;
        // er has no initial, so the whole syllable is the final.
        QTest::newRow("er") << u"er"_s << u""_s << u"er"_s;
    }
    void syllableParts()
    {
        QFETCH(QString, syllable);
        QFETCH(QString, initial);
        QFETCH(QString, final);
        const pinyin::SyllableParts parts = pinyin::split(syllable);
        QCOMPARE(parts.initial, initial);
        QCOMPARE(parts.final, final);
        // Every syllable in the table must also be accepted as a valid syllable.
        QVERIFY(pinyin::isSyllable(syllable));
    }

    // A misspelt key would never match a name.
    void listsAreWellFormed()
    {
        const NameLists &lists = NameLists::shipped();
        QVERIFY(lists.teasing().size() >= 300);
        // A teasing key is syllables separated by single spaces, and each one must be a valid
        // syllable. A failure prints the key with its word.
        for (const SoundEntry &e : lists.teasing())
            for (const QString &s : e.key.split(u' '))
                QVERIFY2(pinyin::isSyllable(s), qPrintable(e.key + u" / "_s + e.word));
        // An initials key must be 2 to 4 uppercase ASCII letters.
        for (const SoundEntry &e : lists.initials()) {
            QVERIFY2(e.key.size() >= 2 && e.key.size() <= 4, qPrintable(e.key));
            for (QChar c : e.key)
                QVERIFY2(c >= u'A' && c <= u'Z', qPrintable(e.key));
        }
        // These are spot checks both ways: one character is on the name list and one is not.
        QVERIFY(lists.isNameCharacter(U'涵'));
        QVERIFY(!lists.isNameCharacter(U'矮'));
    }

    void toneFlow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("syllables");
        QTest::addColumn<int>("surnameLength");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("flags"); // a word of each flag's text, in order
        // One verdict a name, its worst fault costed once, quoting the whole name.
        QTest::newRow("刘德华: all second tones") << u"刘德华"_s << u"liu2 de2 hua2"_s << 1 << u"平平平"_s
                                              << QStringList{u"“刘德华”每个字都是二声"_s};
        // The repeated second tone costs one flag for the whole name, not one per adjacent pair.
        QTest::newRow("王文博: once, not twice") << u"王文博"_s << u"wang2 wen2 bo2"_s << 1 << u"平平平"_s
                                            << QStringList{u"“王文博”每个字都是二声"_s};
        // Only three consecutive characters are second tones (ou1 is first), yet the flag quotes
        // all four.
        QTest::newRow("欧阳文博: the whole name quoted") << u"欧阳文博"_s << u"ou1 yang2 wen2 bo2"_s << 2 << u"平平平平"_s
                                                   << QStringList{u"“欧阳文博”有三个字连着都是二声"_s};
        // Tones 1 and 2 both count as 平, so a mix of them still raises the all-level flag.
        QTest::newRow("欧阳白安: all level, never 起伏自然") << u"欧阳白安"_s << u"ou1 yang2 bai2 an1"_s << 2
                                                      << u"平平平平"_s << QStringList{u"全是平声"_s};
        // Two-character names whose tones are all 3 or 4 are flagged as all oblique, whether the
        // tones are 3+4 or 3+3.
        QTest::newRow("李静: all oblique") << u"李静"_s << u"li3 jing4"_s << 1 << u"仄仄"_s << QStringList{u"仄声"_s};
        QTest::newRow("李想: all oblique") << u"李想"_s << u"li3 xiang3"_s << 1 << u"仄仄"_s << QStringList{u"仄声"_s};
        // An empty list means no flag at all, because the count is compared first.
        QTest::newRow("王芳: fine") << u"王芳"_s << u"wang2 fang1"_s << 1 << u"平平"_s << QStringList{};
        QTest::newRow("张子涵: fine") << u"张子涵"_s << u"zhang1 zi3 han2"_s << 1 << u"平仄平"_s << QStringList{};
        // Tone 0 shows as 轻 and does not count as 平, so the all-level flag is not raised.
        QTest::newRow("欧阳子 neutral") << u"欧阳子"_s << u"ou1 yang2 zi0"_s << 2 << u"平平轻"_s << QStringList{};
        QTest::newRow("司马相如: 4 characters, fine") << u"司马相如"_s << u"si1 ma3 xiang1 ru2"_s << 2 << u"平仄平平"_s
                                          << QStringList{};
        // The row's syllables read the surname as mo4 qi2, so the pattern starts with 仄.
        QTest::newRow("万俟嫣然 4-char") << u"万俟嫣然"_s << u"mo4 qi2 yan1 ran2"_s << 2 << u"仄平平平"_s
                                      << QStringList{};
        // Three oblique tones that include a third tone get the general 仄声 flag.
        QTest::newRow("赵志勇: all oblique") << u"赵志勇"_s << u"zhao4 zhi4 yong3"_s << 1 << u"仄仄仄"_s
                                           << QStringList{u"仄声"_s};
        // All fourth tones get the more specific flag instead, still as a single flag.
        QTest::newRow("赵志毅: three fourth tones") << u"赵志毅"_s << u"zhao4 zhi4 yi4"_s << 1 << u"仄仄仄"_s
                                               << QStringList{u"每个字都是四声"_s};
        // Tones 1, 2, 2 are all level, so only the all-level flag is raised, not the
        // repeated-ending one.
        QTest::newRow("张明明: ends on a repeated tone") << u"张明明"_s << u"zhang1 ming2 ming2"_s << 1 << u"平平平"_s
                                                   << QStringList{u"全是平声"_s};
        // With a third tone first the name is not all level, so the repeated last two tones are
        // what gets flagged.
        QTest::newRow("李明明: ends on a repeated tone") << u"李明明"_s << u"li3 ming2 ming2"_s << 1 << u"仄平平"_s
                                                   << QStringList{u"末两字同为二声"_s};
    }
    void toneFlow()
    {
        QFETCH(QString, name);
        QFETCH(QString, syllables);
        QFETCH(int, surnameLength);
        QFETCH(QString, pattern);
        QFETCH(QStringList, flags);
        const NameAnalysis a = analyse(name, syllables, surnameLength);
        QCOMPARE(a.tonePattern, pattern);
        // The count is compared before matching, so an extra or missing flag fails. Each expected
        // word must then appear in the flag at the same position, so order matters. A failure
        // lists every flag text.
        const QStringList got = texts(a.toneFlags);
        QCOMPARE(got.size(), flags.size());
        for (qsizetype i = 0; i < flags.size(); ++i)
            QVERIFY2(got[i].contains(flags[i]), qPrintable(got.join(u" | "_s)));
    }

    void teasingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("syllables");
        QTest::addColumn<int>("surnameLength");
        QTest::addColumn<QString>("word"); // the word the first flag names, "" for a flag without one
        QTest::addColumn<QString>("text");
        QTest::newRow("杜子腾") << u"杜子腾"_s << u"du4 zi3 teng2"_s << 1 << u"肚子疼"_s << u"肚子疼"_s;
        QTest::newRow("范统") << u"范统"_s << u"fan4 tong3"_s << 1 << u"饭桶"_s << u"饭桶"_s;
        QTest::newRow("史珍香") << u"史珍香"_s << u"shi3 zhen1 xiang1"_s << 1 << u"屎真香"_s << u"屎真香"_s;
        QTest::newRow("朱逸群") << u"朱逸群"_s << u"zhu1 yi4 qun2"_s << 1 << u"猪一群"_s << u"猪一群"_s;
        QTest::newRow("吴仁耀") << u"吴仁耀"_s << u"wu2 ren2 yao4"_s << 1 << u"无人要"_s << u"无人要"_s;
        QTest::newRow("杨伟") << u"杨伟"_s << u"yang2 wei3"_s << 1 << u"阳痿"_s << u"阳痿"_s;
        // The matched word spans the surname and the first given character.
        QTest::newRow("秦寿生: the surname's run") << u"秦寿生"_s << u"qin2 shou4 sheng1"_s << 1 << u"禽兽"_s << u"禽兽"_s;
        QTest::newRow("沈京兵") << u"沈京兵"_s << u"shen3 jing1 bing1"_s << 1 << u"神经病"_s << u"神经病"_s;
        // The tones here match the word's own tones; the popular list's shen3 jing4 shows the same
        // syllables with other tones raising nothing.
        QTest::newRow("沈晶: 神经 with its tones") << u"沈晶"_s << u"shen2 jing1"_s << 1 << u"神经"_s << u"神经"_s;
        QTest::newRow("庞光") << u"庞光"_s << u"pang2 guang1"_s << 1 << u"膀胱"_s << u"膀胱"_s;
        QTest::newRow("刘产") << u"刘产"_s << u"liu2 chan3"_s << 1 << u"流产"_s << u"流产"_s;
        QTest::newRow("魏生津") << u"魏生津"_s << u"wei4 sheng1 jin1"_s << 1 << u"卫生巾"_s << u"卫生巾"_s;
        QTest::newRow("姬从良") << u"姬从良"_s << u"ji1 cong2 liang2"_s << 1 << u"从良"_s << u"从良"_s;
        // The compound surname takes no part; the match lies in the two given characters alone.
        QTest::newRow("欧阳飞武: the given name alone") << u"欧阳飞武"_s << u"ou1 yang2 fei1 wu3"_s << 2 << u"废物"_s
                                                 << u"废物"_s;
        // The word column holds the lowercase spelling, while the flag text shows it capitalised.
        QTest::newRow("刘浦柯: read abroad") << u"刘浦柯"_s << u"liu2 pu3 ke1"_s << 1 << u"puke"_s << u"护照上写作 Puke"_s;
        QTest::newRow("欧阳如德: read abroad") << u"欧阳如德"_s << u"ou1 yang2 ru2 de2"_s << 2 << u"rude"_s
                                          << u"Rude"_s;
        QTest::newRow("孙斌: initials") << u"孙斌"_s << u"sun1 bin1"_s << 1 << u"SB"_s << u"SB"_s;
        // For initials, the flag text may give the word the letters stand for rather than the
        // letters themselves.
        QTest::newRow("倪超: initials") << u"倪超"_s << u"ni2 chao1"_s << 1 << u"NC"_s << u"脑残"_s;
        // Flags about sounds repeated within the name carry an empty word.
        QTest::newRow("李丽: same syllable") << u"李丽"_s << u"li3 li4"_s << 1 << u""_s << u"同音相连"_s;
        QTest::newRow("李丽莉: three alike") << u"李丽莉"_s << u"li3 li4 li4"_s << 1 << u""_s << u"同音相连"_s;
        // All three syllables share the final ang, though two have different initials.
        QTest::newRow("张帐昌: three finals") << u"张帐昌"_s << u"zhang1 zhang4 chang1"_s << 1 << u""_s << u"韵母相同"_s;
        QTest::newRow("丁婷婷: three finals") << u"丁婷婷"_s << u"ding1 ting2 ting2"_s << 1 << u""_s << u"韵母相同"_s;
        QTest::newRow("陶涛滔: three initials") << u"陶涛滔"_s << u"tao2 tao1 tao1"_s << 1 << u""_s << u"声母相同"_s;
        QTest::newRow("李利林: three initials") << u"李利林"_s << u"li3 li4 lin2"_s << 1 << u""_s << u"声母相同"_s;
        // The given name's last syllable repeats a sound from the compound surname.
        QTest::newRow("欧阳梦阳: the surname heard again") << u"欧阳梦阳"_s << u"ou1 yang2 meng4 yang2"_s << 2 << u""_s
                                                  << u"与姓里的“阳”同音"_s;
        QTest::newRow("李文丽: the surname's sound again") << u"李文丽"_s << u"li3 wen2 li4"_s << 1 << u""_s
                                                   << u"全名里读两遍"_s;
        // Three l initials with no identical syllables; the flag cites the shared initial.
        QTest::newRow("刘龙兰: three initials, no same") << u"刘龙兰"_s << u"liu2 long2 lan2"_s << 1 << u""_s
                                                  << u"声母相同（l）"_s;
    }
    void teasingNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, syllables);
        QFETCH(int, surnameLength);
        QFETCH(QString, word);
        QFETCH(QString, text);
        const NameAnalysis a = analyse(name, syllables, surnameLength);
        // QVERIFY2 returns from the test on failure, so first() below is never reached on an empty
        // list.
        QVERIFY2(!a.pronunciationFlags.isEmpty(), qPrintable(name));
        // Only the first flag's word is checked, but the text may appear in any flag.
        QCOMPARE(a.pronunciationFlags.first().word, word);
        QVERIFY2(texts(a.pronunciationFlags).join(u'|').contains(text), qPrintable(texts(a.pronunciationFlags).join(u'|')));
        // Any pronunciation flag must cost points, leaving that part below zero.
        QVERIFY(a.score.parts[int(ScorePart::Pronunciation)].points < 0);
    }

    // Ordinary popular names raise no pronunciation flag at all; a doubled
    // given name (范冰冰) is no fault.
    void popularNamesRaiseNoFlag()
    {
        // Each entry pairs a name with its syllables as UTF-16 literals. Every name has a
        // one-character surname, because analyse is called with 1 below.
        static const char16_t *const list[][2] = {
            {u"王伟", u"wang2 wei3"},        {u"李娜", u"li3 na4"},          {u"张敏", u"zhang1 min3"},
            // The sound of a word heard only with its own tones (神经, 汉奸).
            {u"沈静", u"shen3 jing4"},       {u"韩剑", u"han2 jian4"},
            {u"刘洋", u"liu2 yang2"},        {u"陈静", u"chen2 jing4"},      {u"王芳", u"wang2 fang1"},
            {u"李强", u"li3 qiang2"},        {u"张伟", u"zhang1 wei3"},      {u"王秀英", u"wang2 xiu4 ying1"},
            {u"李秀英", u"li3 xiu4 ying1"},  {u"张丽", u"zhang1 li4"},       {u"刘伟", u"liu2 wei3"},
            {u"王静", u"wang2 jing4"},       {u"李静", u"li3 jing4"},        {u"王丽", u"wang2 li4"},
            {u"张静", u"zhang1 jing4"},      {u"李军", u"li3 jun1"},         {u"王磊", u"wang2 lei3"},
            {u"张杰", u"zhang1 jie2"},       {u"刘芳", u"liu2 fang1"},       {u"陈杰", u"chen2 jie2"},
            {u"王勇", u"wang2 yong3"},       {u"李明", u"li3 ming2"},        {u"张勇", u"zhang1 yong3"},
            {u"王艳", u"wang2 yan4"},        {u"刘军", u"liu2 jun1"},        {u"杨帆", u"yang2 fan1"},
            {u"赵敏", u"zhao4 min3"},        {u"黄磊", u"huang2 lei3"},      {u"周杰", u"zhou1 jie2"},
            {u"吴静", u"wu2 jing4"},         {u"徐明", u"xu2 ming2"},        {u"孙丽", u"sun1 li4"},
            {u"马超", u"ma3 chao1"},         {u"朱琳", u"zhu1 lin2"},        {u"胡军", u"hu2 jun1"},
            {u"郭涛", u"guo1 tao1"},         {u"何静", u"he2 jing4"},        {u"高峰", u"gao1 feng1"},
            {u"林峰", u"lin2 feng1"},        {u"罗敏", u"luo2 min3"},        {u"郑爽", u"zheng4 shuang3"},
            {u"梁静", u"liang2 jing4"},      {u"谢娜", u"xie4 na4"},         {u"宋佳", u"song4 jia1"},
            {u"唐嫣", u"tang2 yan1"},        {u"许晴", u"xu3 qing2"},        {u"韩雪", u"han2 xue3"},
            {u"冯佳", u"feng2 jia1"},        {u"邓超", u"deng4 chao1"},      {u"曹颖", u"cao2 ying3"},
            {u"彭丽媛", u"peng2 li4 yuan2"}, {u"曾志伟", u"zeng1 zhi4 wei3"}, {u"肖战", u"xiao1 zhan4"},
            {u"田亮", u"tian2 liang4"},      {u"董洁", u"dong3 jie2"},       {u"袁泉", u"yuan2 quan2"},
            {u"潘婷", u"pan1 ting2"},        {u"蒋欣", u"jiang3 xin1"},      {u"蔡明", u"cai4 ming2"},
            {u"余文乐", u"yu2 wen2 le4"},    {u"杜鹃", u"du4 juan1"},        {u"叶子", u"ye4 zi3"},
            {u"程浩", u"cheng2 hao4"},       {u"苏婷", u"su1 ting2"},        {u"魏晨", u"wei4 chen2"},
            {u"吕薇", u"lv3 wei1"},          {u"丁磊", u"ding1 lei3"},       {u"任静", u"ren4 jing4"},
            {u"沈腾", u"shen3 teng2"},       {u"姚明", u"yao2 ming2"},       {u"卢静", u"lu2 jing4"},
            {u"姜文", u"jiang1 wen2"},       {u"崔健", u"cui1 jian4"},       {u"钟欣", u"zhong1 xin1"},
            {u"谭晶", u"tan2 jing1"},        {u"陆毅", u"lu4 yi4"},          {u"汪涵", u"wang1 han2"},
            {u"范冰冰", u"fan4 bing1 bing1"}, {u"金晨", u"jin1 chen2"},      {u"石磊", u"shi2 lei3"},
            {u"廖凡", u"liao4 fan2"},        {u"贾玲", u"jia3 ling2"},       {u"夏雨", u"xia4 yu3"},
            {u"方圆", u"fang1 yuan2"},       {u"白雪", u"bai2 xue3"},        {u"孔令辉", u"kong3 ling4 hui1"},
            {u"邹凯", u"zou1 kai3"},         {u"熊黛林", u"xiong2 dai4 lin2"}, {u"秦岚", u"qin2 lan2"},
            {u"江涛", u"jiang1 tao1"},       {u"史可", u"shi3 ke3"},         {u"顾婷", u"gu4 ting2"},
            {u"侯勇", u"hou2 yong3"},        {u"邵峰", u"shao4 feng1"},      {u"孟飞", u"meng4 fei1"},
            {u"龙飞", u"long2 fei1"},        {u"万茜", u"wan4 qian4"},       {u"段奕宏", u"duan4 yi4 hong2"},
            {u"雷佳音", u"lei2 jia1 yin1"},  {u"钱程", u"qian2 cheng2"},     {u"张子涵", u"zhang1 zi3 han2"},
            {u"王梓轩", u"wang2 zi3 xuan1"}, {u"李欣怡", u"li3 xin1 yi2"},   {u"刘浩然", u"liu2 hao4 ran2"},
            {u"陈思远", u"chen2 si1 yuan3"}, {u"杨一诺", u"yang2 yi1 nuo4"}, {u"黄雨萱", u"huang2 yu3 xuan1"},
            {u"赵子墨", u"zhao4 zi3 mo4"},   {u"周可馨", u"zhou1 ke3 xin1"},
            // Given names whose own initials spell an insult: no name anyone says.
            {u"王思博", u"wang2 si1 bo2"},   {u"李家宝", u"li3 jia1 bao3"},  {u"张碧婷", u"zhang1 bi4 ting2"},
            {u"王宁超", u"wang2 ning2 chao1"}, {u"刘博成", u"liu2 bo2 cheng2"}, {u"王松柏", u"wang2 song1 bai3"},
        };
        for (const auto &entry : list) {
            const QString name = QString::fromUtf16(entry[0]);
            const NameAnalysis a = analyse(name, QString::fromUtf16(entry[1]), 1);
            // A failure prints the name followed by every flag it raised.
            QVERIFY2(a.pronunciationFlags.isEmpty(), qPrintable(name + u": "_s + texts(a.pronunciationFlags).join(u'|')));
            // The part must be exactly 0.0, so a name with no flag carries no pronunciation
            // deduction either.
            QCOMPARE(a.score.parts[int(ScorePart::Pronunciation)].points, 0.0);
        }
    }
};

// QTEST_GUILESS_MAIN runs every private slot as a test without creating a GUI application.
QTEST_GUILESS_MAIN(TestNameRules)
#include "tst_namerules.moc"
