#include "Score.h"

#include "FiveGrids.h"

using namespace Qt::StringLiterals;

// The short reason shown beside each part's points.
namespace orv {

QString tonePattern(const QList<CharacterFacts> &characters)
{
    QString pattern;
    for (const CharacterFacts &f : characters)
        pattern += f.tone == 1 || f.tone == 2 ? u"平"_s : f.tone == 3 || f.tone == 4 ? u"仄"_s : u"轻"_s;
    return pattern;
}

QString ScoreContext::partReason(ScorePart part, const QList<CharacterFacts> &full,
                                 const QList<CharacterFacts> &given, const QList<ScoreNote> &notes) const
{
    QStringList texts;
    for (const ScoreNote &note : notes)
        if (note.part == part)
            texts << note.text;
    QStringList about;
    switch (part) {
    case ScorePart::Meaning:
        return texts.isEmpty() ? u"都是取名常用的字，没有凶字"_s : texts.join(u'；');
    case ScorePart::Commonness:
        for (const CharacterFacts &f : given) {
            const int c = commonness(f);
            about << f.word + (c >= 850 ? u"常用"_s : c >= 450 ? u"较常用"_s : u"生僻"_s);
        }
        return about.join(u'，');
    case ScorePart::Writing: {
        int strokes = 0;
        for (const CharacterFacts &f : given)
            strokes += f.strokes;
        return texts.isEmpty() ? u"名字共%1画，好写"_s.arg(strokes) : texts.join(u'；');
    }
    case ScorePart::ToneFlow: {
        return u"平仄：%1"_s.arg(tonePattern(full)) + (texts.isEmpty() ? u"，起伏自然"_s : u"；"_s + texts.join(u'；'));
    }
    case ScorePart::Pronunciation:
        return texts.isEmpty() ? u"没有不雅谐音，读来顺口"_s : texts.join(u'；');
    case ScorePart::SexFit:
        if (m_options.wantedSex.isEmpty())
            return u"未指定性别"_s;
        return texts.isEmpty() ? u"用字合乎%1名"_s.arg(m_options.wantedSex) : texts.join(u'；');
    case ScorePart::WantedElements: {
        if (m_options.wantedElements.isEmpty())
            return u"未指定想要的五行"_s;
        QStringList wantedNames;
        for (Element e : m_options.wantedElements)
            wantedNames << elementText(e);
        for (const CharacterFacts &f : given)
            about << f.word + f.element;
        return u"名字五行 %1，想要 %2"_s.arg(about.join(u' '), wantedNames.join(u'、'));
    }
    case ScorePart::FiveGrids: {
        const FiveGrids g = computeFiveGrids(m_surnameNaming1, m_surnameNaming2, given.value(0).namingStrokes,
                                             given.size() > 1 ? given[1].namingStrokes : 0);
        const auto grid = [](const QString &name, int number) {
            return u"%1%2%3"_s.arg(name).arg(number).arg(verdictText(numberVerdict(number)));
        };
        return QStringList{grid(u"人格"_s, g.person), grid(u"地格"_s, g.earth), grid(u"总格"_s, g.total),
                           grid(u"外格"_s, g.outer), u"三才"_s + verdictText(threeTalents(g).verdict)}
            .join(u' ');
    }
    }
    return QString();
}

} // namespace orv
