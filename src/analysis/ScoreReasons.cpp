/*
 * Builds the Chinese sentence shown beside each score part of a candidate given name. partReason
 * first gathers the ScoreNotes tagged with the part; for most parts any such notes replace the
 * default sentence and are joined with '；'. NameLike goes to nameLikeReason, which reads the
 * learned model in m_model: how often each character takes its place in real names, whether the
 * pair is an everyday word or a seen name, any sex lean, and era notes. Without a model, the parts
 * that need it fall back to fixed texts.
 */
#include "Score.h"

#include "FiveGrids.h"

#include <cmath>

using namespace Qt::StringLiterals;

// The sentence shown for each part: what the parent can act on.
namespace orv {

namespace {

// A lean to one sex (log odds) worth telling the parent.
constexpr double NotableLean = 0.7;

// How often a character takes a place in real names, by where its value lies
// among the name characters'.
QString placeWord(double share)
{
    // Thresholds run from the top down, for example 0.8 gives 常, exactly 0.4 gives 有时, and
    // anything under 0.4, negatives included, gives 很少.
    return share >= 0.95 ? u"很常"_s : share >= 0.75 ? u"常"_s : share >= 0.4 ? u"有时"_s : u"很少"_s;
}

} // namespace

// One mark per character: tones 1 and 2 are 平, 3 and 4 are 仄, and any other value is 轻, so tones
// 2, 4, 0 give 平仄轻; an empty list gives an empty text.
QString tonePattern(const QList<CharacterFacts> &characters)
{
    QString pattern;
    for (const CharacterFacts &f : characters)
        pattern += f.tone == 1 || f.tone == 2 ? u"平"_s : f.tone == 3 || f.tone == 4 ? u"仄"_s : u"轻"_s;
    return pattern;
}

QString ScoreContext::nameLikeReason(const QList<CharacterFacts> &given) const
{
    // Without a learned model the whole part is this one sentence: the sex lean and era clauses
    // below are not added either.
    if (!m_model)
        return u"按两字在名字里的常用程度估计（这个字典没有从真实名字学到的资料）"_s;
    QStringList about;
    // The first argument of placeShare picks the slot (0 first character, 1 second, 2 a name of
    // one character), paired with the matching count on the facts.
    if (given.size() == 1) {
        about << u"“%1”%2单独作名"_s.arg(given[0].word, placeWord(m_model->placeShare(2, given[0].nameSingle)));
    } else {
        about << u"“%1”%2作名字的第一个字，“%3”%4作第二个字"_s.arg(
            given[0].word, placeWord(m_model->placeShare(0, given[0].nameFirst)), given[1].word,
            placeWord(m_model->placeShare(1, given[1].nameSecond)));
        const QString both = given[0].word + given[1].word;
        // A positive weight means the pair is a word the model knows, which adds a warning clause.
        if (m_model->wordWeight(both) > 0)
            about << u"“%1”是日常用词，听来像词不像名字"_s.arg(both);
        // Only whether bearers were found matters; the count itself is not shown.
        if (const int bearers = m_model->bearers(both); bearers > 0)
            about << u"真实人名里见过这个名字"_s;
    }
    // With a sex wanted, a character of neither sex by our list that real
    // names of one sex keep using in its place.
    if (!m_options.wantedSex.isEmpty()) {
        // Any wanted sex other than 男 is read as 女, so "other" is then 男.
        const QString other = m_options.wantedSex == u"男"_s ? u"女"_s : u"男"_s;
        for (qsizetype i = 0; i < given.size(); ++i) {
            const CharacterFacts &f = given[i];
            // The slot follows placeShare: 2 for a one-character name, otherwise the character's
            // index.
            const double toWanted = leanToWanted(f, given.size() == 1 ? 2 : int(i));
            // Only characters our list gives no sex and whose lean is at least 0.7 either way are
            // told; for example -0.9 reports the character as mostly seen in names of the other
            // sex.
            if (!f.sex.isEmpty() || std::abs(toWanted) < NotableLean)
                continue;
            about << (toWanted > 0 ? u"“%1”在%2孩的名字里更常见"_s.arg(f.word, m_options.wantedSex)
                                   : u"“%1”多见于%2孩的名字"_s.arg(f.word, other));
        }
    }
    // An era note needs both a nonzero era and a text.
    for (const CharacterFacts &f : given)
        if (f.era != 0 && !f.eraNote.isEmpty())
            about << u"“%1”%2"_s.arg(f.word, f.eraNote);
    // No clauses gives an empty text.
    return about.join(u'；');
}

QString ScoreContext::partReason(ScorePart part, const QList<CharacterFacts> &full,
                                 const QList<CharacterFacts> &given, const QList<ScoreNote> &notes) const
{
    // Notes keep their order and are filtered to this part only.
    QStringList texts;
    for (const ScoreNote &note : notes)
        if (note.part == part)
            texts << note.text;
    QStringList about;
    switch (part) {
    case ScorePart::NameLike:
        // NameLike ignores the notes entirely.
        return nameLikeReason(given);
    case ScorePart::Meaning: {
        if (!texts.isEmpty())
            return texts.join(u'；');
        // An idiom beats a shared theme, and the first theme of the first character also found on
        // the second wins; both need two characters and a model.
        if (given.size() == 2 && m_model) {
            const QString both = given[0].word + given[1].word;
            if (const QString idiom = m_model->idiomOf(both); !idiom.isEmpty())
                return u"“%1”出自“%2”"_s.arg(both, idiom);
            for (int t : given[0].themes)
                if (given[1].themes.contains(t))
                    return u"“%1”“%2”同属“%3”：%4"_s.arg(given[0].word, given[1].word, m_model->themeName(t),
                                                      m_model->themeNote(t));
        }
        return u"没有不宜入名的字"_s;
    }
    case ScorePart::Commonness:
        for (const CharacterFacts &f : given) {
            // For example commonness 600 falls between 450 and 850 and reads 较常用; the
            // per-character list shows only when there are no notes.
            const int c = commonness(f);
            about << f.word + (c >= 850 ? u"常用"_s : c >= 450 ? u"较常用"_s : u"生僻"_s);
        }
        return texts.isEmpty() ? about.join(u'，') : texts.join(u'；');
    case ScorePart::Writing: {
        int strokes = 0;
        for (const CharacterFacts &f : given)
            strokes += f.strokes;
        // Strokes are summed over the given characters only, for example 8 and 12 give 名字共20画.
        return texts.isEmpty() ? u"名字共%1画，好写"_s.arg(strokes) : texts.join(u'；');
    }
    case ScorePart::ToneFlow:
        // The pattern covers the full name, surname included, and notes are appended after it
        // rather than replacing it.
        return u"平仄：%1"_s.arg(tonePattern(full)) + (texts.isEmpty() ? u"，起伏自然"_s : u"；"_s + texts.join(u'；'));
    case ScorePart::Pronunciation:
        return texts.isEmpty() ? u"没有不雅谐音，读来顺口"_s : texts.join(u'；');
    case ScorePart::SexFit:
        if (!texts.isEmpty())
            return texts.join(u'；');
        return m_options.wantedSex.isEmpty() ? u"未指定性别；用字没有男女混搭"_s : u"用字合乎%1孩的名字"_s.arg(m_options.wantedSex);
    case ScorePart::WantedElements: {
        // This part never uses the notes: with no wanted elements it is a fixed sentence.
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
        // The surname's strokes come from the context; given.value(0) yields default facts for an
        // empty list, and a missing second character counts 0 strokes.
        const FiveGrids g = computeFiveGrids(m_surnameNaming1, m_surnameNaming2, given.value(0).namingStrokes,
                                             given.size() > 1 ? given[1].namingStrokes : 0);
        const auto grid = [](const QString &name, int number) {
            // Each arg fills the lowest remaining marker in turn, so name, number and verdict land
            // in that order.
            return u"%1%2%3"_s.arg(name).arg(number).arg(verdictText(numberVerdict(number)));
        };
        return QStringList{grid(u"人格"_s, g.person), grid(u"地格"_s, g.earth), grid(u"总格"_s, g.total),
                           grid(u"外格"_s, g.outer), u"三才"_s + verdictText(threeTalents(g).verdict)}
            .join(u' ');
    }
    }
    // Reached only for a part value outside the switch.
    return QString();
}

} // namespace orv
