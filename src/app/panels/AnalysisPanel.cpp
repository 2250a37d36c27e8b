/*
 * Shows an offline analysis of one clicked name. showName stores the database, the name parts and
 * the wanted elements in State and calls render. render reads the characters through a
 * DictionaryFactsCache, builds a NameAnalysis with analyseName, and puts analysisText into the
 * read-only memo. Toggling the five-grids box renders the stored name again. The cache lives in
 * State across names, so the dictionary is not read again for each click.
 */
#include "AnalysisPanel.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "NameAnalysis.h"
#include "Skin.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Each character's reading from the candidate's pinyin ("míngān" → 明 míng,
// 安 ān); the name reading where the pinyin does not tell.
QList<CharacterFacts> givenReadings(const DictionaryFacts &facts, const QString &given, QString pinyin)
{
    QList<CharacterFacts> out;
    // toUcs4 counts a character outside the basic plane as one code, not as two halves.
    for (const char32_t code : given.toUcs4()) {
        const QString word = QString::fromUcs4(&code, 1);
        const CharacterFacts *found = nullptr;
        // Readings are tried in the order given. The first non-empty reading that begins the
        // remaining pinyin wins and is cut off the front. For "míngān", 明's "míng" matches and
        // leaves "ān" for 安.
        for (const CharacterFacts *f : facts.readings(word))
            if (!f->reading.isEmpty() && pinyin.startsWith(f->reading)) {
                found = f;
                pinyin = pinyin.mid(f->reading.size());
                break;
            }
        // The fallback does not shorten the pinyin, so the next character is matched against the
        // same remainder.
        if (!found)
            found = facts.nameReading(word);
        // A single character with no reading empties the whole list; render then reports the name
        // as not analysable.
        if (!found)
            return {};
        out << *found;
    }
    return out;
}

} // namespace

struct AnalysisPanel::State
{
    DictionaryFactsCache facts;
    Database *db = nullptr;
    QString surname, given, givenPinyin;
    QStringList wantedElements;

    // Reads through the cache for the given database; db must be set, which render checks first.
    const DictionaryFacts &dictionary() { return facts.facts(*db); }
};

// Builds the sections in a fixed order: name and pinyin, score with each part, meanings, tones,
// pronunciation, then the folk-reckoning grids, talents and numbers.
QString analysisText(const NameAnalysis &a)
{
    QString out;
    out += u"姓名：%1（%2）\n"_s.arg(a.fullName(), a.pinyin());

    out += u"\n评分：%1 分\n"_s.arg(scoreText(a.score.score));
    for (const PartResult &p : a.score.parts)
        out += u"  %1 %2 %3\n"_s.arg(partName(p.part), partPoints(p), p.reason);
    if (const QString line = a.commonnessLine(); !line.isEmpty())
        out += line + u'\n';

    out += u"\n字义：\n"_s;
    // Surname characters are listed before the given ones.
    for (const QList<CharacterFacts> *list : {&a.surname, &a.given})
        for (const CharacterFacts &f : *list) {
            out += u"  "_s + characterSummary(f);
            out += u" — "_s + (f.gloss.isEmpty() ? u"（无释义）"_s : f.gloss) + u'\n';
        }

    out += u"\n声调：%1"_s.arg(a.tonePattern);
    // With no tone flags the line ends with a note that the tones flow; otherwise each flag
    // follows on its own line.
    out += a.toneFlags.isEmpty() ? u"，起伏自然\n"_s : u"\n"_s;
    for (const ScoreNote &n : a.toneFlags)
        out += u"  ！"_s + n.text + u'\n';
    // The pronunciation line works the same way.
    out += u"读音："_s + (a.pronunciationFlags.isEmpty() ? u"没有不雅谐音，读来顺口\n"_s : u"\n"_s);
    for (const ScoreNote &n : a.pronunciationFlags)
        out += u"  ！"_s + n.text + u'\n';

    out += u"\n五格（民俗参考）：天%1 人%2 地%3 总%4 外%5\n"_s.arg(a.grids.heaven)
               .arg(a.grids.person)
               .arg(a.grids.earth)
               .arg(a.grids.total)
               .arg(a.grids.outer);
    out += u"三才（民俗参考）：%1%2%3，天→人 %4，人→地 %5，%6\n"_s.arg(
        elementText(a.talents.heaven), elementText(a.talents.person), elementText(a.talents.earth),
        relationText(a.talents.upper), relationText(a.talents.lower), verdictText(a.talents.verdict));
    out += u"八十一数（民俗参考）：\n"_s;
    // The five grids are listed in a fixed order, from heaven to outer, each with its number's
    // verdict and line.
    const QList<std::pair<QString, int>> grids = {
        {u"天格"_s, a.grids.heaven}, {u"人格"_s, a.grids.person}, {u"地格"_s, a.grids.earth},
        {u"总格"_s, a.grids.total},  {u"外格"_s, a.grids.outer},
    };
    for (const auto &[grid, number] : grids)
        out += u"  %1 %2 %3：%4\n"_s.arg(grid).arg(number).arg(verdictText(numberVerdict(number)), numberLine(number));
    return out;
}

AnalysisPanel::AnalysisPanel(QWidget *parent) : QWidget(parent, Qt::Window), m_state(std::make_unique<State>())
{
    setObjectName(u"AnalysisPanel"_s);
    setWindowTitle(u"五格分析"_s);
    setFont(skin::defaultFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, skin::FaceColor);
    setPalette(pal);
    setAutoFillBackground(true);

    lTitle = new QLabel(this);
    lTitle->setObjectName(u"lTitle"_s);
    lTitle->setFont(skin::titleFont());
    cbFiveGrids = new QCheckBox(u"五格计入评分（民俗参考）"_s, this);
    cbFiveGrids->setObjectName(u"cbFiveGrids"_s);
    mText = new skin::Memo(this);
    mText->setObjectName(u"mText"_s);
    mText->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(lTitle);
    layout->addWidget(mText, 1);
    layout->addWidget(cbFiveGrids);
    resize(skin::scaled(460), skin::scaled(560));
    skin::fitOnScreen(this);

    // The next run's scores follow the box too (the window reads it).
    connect(cbFiveGrids, &QCheckBox::toggled, this, [this] { render(); });
}

AnalysisPanel::~AnalysisPanel() = default;

bool AnalysisPanel::weighsFiveGrids() const
{
    return cbFiveGrids->isChecked();
}

QString AnalysisPanel::text() const
{
    return mText->toPlainText();
}

void AnalysisPanel::showName(Database &db, const QString &surname, const QString &given, const QString &givenPinyin,
                             const QStringList &wantedElements)
{
    *m_state = {std::move(m_state->facts), &db, surname, given, givenPinyin, wantedElements};
    render();
}

void AnalysisPanel::render()
{
    State &s = *m_state;
    // No database, a closed one, or no given name yet shows the prompt instead.
    if (!s.db || !s.db->isOpen() || s.given.isEmpty()) {
        lTitle->setText(u"五格分析"_s);
        mText->setPlainText(u"请先在名字列表里点一个名字。"_s);
        return;
    }
    const DictionaryFacts &dict = s.dictionary();
    const QList<CharacterFacts> surname = dict.surname(s.surname);
    const QList<CharacterFacts> given = givenReadings(dict, s.given, s.givenPinyin);
    lTitle->setText(s.surname + s.given);
    // Only given names of one or two characters are analysed; a missing surname or given character
    // also stops here.
    if (surname.isEmpty() || given.isEmpty() || given.size() > 2) {
        mText->setPlainText(u"字典里查不全“%1%2”的字，无法分析。"_s.arg(s.surname, s.given));
        return;
    }
    // The checkbox is read at each render, so the score follows its current state.
    const ScoreOptions options = scoreOptionsFor(s.wantedElements, cbFiveGrids->isChecked());
    mText->setPlainText(analysisText(analyseName(ScoreContext(surname, options, dict.nameModel()), given)));
}

} // namespace orv
