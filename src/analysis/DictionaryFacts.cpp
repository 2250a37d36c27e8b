/*
 * Reads every tWord row into CharacterFacts once, builds the look-ups the analysis uses (by ID, by
 * character and by name reading), and adds the name model's values and the compound-surname table
 * when the file has them. load() fills m_rows first. The ID index, the per-character lists, the
 * chosen name rows, the worked-out dictionary order and the model values are then derived from
 * m_rows in that order, so the stored row indexes hold only while m_rows is not resized.
 * DictionaryFactsCache keeps one such set for the last file asked for. prefetch() may read it
 * ahead on a thread of its own, and facts() takes it over.
 */
#include "DictionaryFacts.h"

#include "Database.h"
#include "Schema.h"
#include "Score.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <tuple>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Compound surnames for a dictionary without tCompoundSurname.
const QSet<QString> &knownCompounds()
{
    // Built once on the first call. The literal is split on single blanks, so each two-character
    // surname becomes one entry.
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const QString &w :
             u"欧阳 司马 上官 诸葛 东方 皇甫 尉迟 公孙 慕容 长孙 宇文 司徒 司空 夏侯 轩辕 令狐 端木 西门 南宫 "
             "独孤 百里 呼延 万俟 单于 澹台 公冶 太史 申屠 闻人 濮阳 淳于 赫连 钟离 宗政 拓跋 第五 东郭 "
             "左丘 梁丘 公羊 谷梁 乐正 漆雕 巫马 仲孙 叔孙 段干 亓官 司寇 羊舌 微生 夹谷 鲜于 闾丘"_s.split(u' '))
            s.insert(w);
        return s;
    }();
    return set;
}

// Tone order in a dictionary: 1, 2, 3, 4, then the neutral tone.
int toneOrder(int tone)
{
    // Maps the neutral tone 0 to 5 so it sorts after tone 4: hua with tone 0 comes after hua with
    // tone 4.
    return tone == 0 ? 5 : tone;
}

} // namespace

DictionaryFacts DictionaryFacts::load(Database &db)
{
    DictionaryFacts d;
    // ORDER BY ID keeps m_rows, and so every per-character list built from it, in ID order. The
    // name-reading choice and readings() rely on that order.
    Statement st = db.prepare(u"SELECT * FROM tWord ORDER BY ID"_s);
    // Each column is looked up by name. A column the file lacks gives a negative index, and text()
    // and number() then give an empty string or 0, which is how one loader serves both editions.
    const auto col = [&st](const char16_t *name) { return st.columnIndex(QString::fromUtf16(name)); };
    const int cId = col(u"ID"), cWord = col(u"Word"), cPy = col(u"PY"), cYd = col(u"YD"), cPy1 = col(u"PY1"),
              cStrokes = col(u"strokes"), cKx = col(u"kxStrokes"), cWuxing = col(u"wuxing"), cXiong = col(u"xiong"),
              cSex = col(u"sex"), cSurname = col(u"fnORln"), cLevel = col(u"level"), cGloss = col(u"gloss"),
              cNameReading = col(u"nameReading"), cFreq = col(u"freqRank"), cNameRank = col(u"nameRank"),
              cCommon = col(u"common"), cOrder = col(u"pyOrder");
    const auto text = [&st](int c) { return c >= 0 ? st.text(c) : QString(); };
    const auto number = [&st](int c) { return c >= 0 ? int(st.int64(c)) : 0; };

    // These flags are kept beside m_rows, one per row, only to choose the name reading below;
    // CharacterFacts does not store them.
    std::vector<bool> surnameRow;
    std::vector<bool> markedNameRow;
    while (st.step()) {
        CharacterFacts f;
        f.id = number(cId);
        f.word = text(cWord);
        f.reading = text(cPy);
        f.toneless = text(cPy1);
        f.tone = number(cYd);
        f.strokes = number(cStrokes);
        // With no kxStrokes column, or a NULL in it, the naming count is the ordinary stroke
        // count.
        f.namingStrokes = cKx >= 0 && !st.isNull(cKx) ? number(cKx) : f.strokes;
        f.element = text(cWuxing);
        f.inauspicious = text(cXiong) == u"1"_s;
        f.sex = text(cSex);
        f.freqRank = number(cFreq);
        f.nameRank = number(cNameRank);
        // A common column wins when present. Otherwise level 1 counts as common, and a file with
        // neither column counts every row as common.
        f.common = cCommon >= 0 ? number(cCommon) != 0 : (cLevel < 0 || number(cLevel) == 1);
        f.gloss = text(cGloss);
        f.pyOrder = number(cOrder);
        surnameRow.push_back(text(cSurname) == u"1"_s);
        markedNameRow.push_back(cNameReading >= 0 && number(cNameReading) == 1);
        d.m_rows.push_back(f);
    }

    const int rows = int(d.m_rows.size());
    int maxId = 0;
    for (const CharacterFacts &f : d.m_rows)
        maxId = std::max(maxId, f.id);
    // Sized to the largest ID plus one. With duplicate IDs the later row wins, and a row with a
    // negative ID is left out of the ID index.
    d.m_indexById.assign(size_t(maxId) + 1, -1);
    for (int i = 0; i < rows; ++i) {
        const CharacterFacts &f = d.m_rows[size_t(i)];
        if (f.id >= 0)
            d.m_indexById[size_t(f.id)] = i;
        d.m_byWord[f.word].append(i);
    }

    // The name reading: the marked row, else the first reading that is not a
    // surname reading, else the first.
    for (auto it = d.m_byWord.cbegin(); it != d.m_byWord.cend(); ++it) {
        // Two passes, so a marked row anywhere in the list beats an earlier unmarked one. For rows
        // A (a surname reading) and B (unmarked, not a surname reading), B is chosen; if A is
        // marked, A is chosen.
        int chosen = -1;
        for (int i : it.value())
            if (markedNameRow[size_t(i)] && chosen < 0)
                chosen = i;
        for (int i : it.value())
            if (!surnameRow[size_t(i)] && chosen < 0)
                chosen = i;
        d.m_nameRow.insert(it.key(), chosen >= 0 ? chosen : it.value().first());
    }
    // Walking the rows in index order keeps m_nameRows in ID order, with one entry per distinct
    // character.
    for (int i = 0; i < rows; ++i)
        if (d.m_nameRow.value(d.m_rows[size_t(i)].word, -1) == i)
            d.m_nameRows.append(i);

    // Runs only when the file has no pyOrder column. Rows are sorted on toneless pinyin, then tone
    // (neutral last), then strokes, then first code point, and numbered from 1.
    if (cOrder < 0) {
        std::vector<int> order(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
            order[size_t(i)] = i;
        const auto key = [&d](int i) {
            const CharacterFacts &f = d.m_rows[size_t(i)];
            return std::tuple(f.toneless.toLatin1(), toneOrder(f.tone), f.strokes, f.word.toUcs4().value(0));
        };
        // stable_sort keeps rows with equal keys in ID order, such as two readings of one
        // character with the same syllable, tone and strokes.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
        for (int pos = 0; pos < rows; ++pos)
            d.m_rows[size_t(order[size_t(pos)])].pyOrder = pos + 1;
    }

    // What the name model learned of each character, when the file has it.
    if (Schema::hasTable(db, u"tNameChar"_s)) {
        // Files made before the model learned each character's lean have no
        // lean columns: their characters lean to neither sex.
        const bool leans = Schema::hasColumn(db, u"tNameChar"_s, u"girlFirst"_s);
        Statement model = db.prepare(u"SELECT Word, first, second, single, era, eraNote, themes, %1 FROM tNameChar"_s.arg(
            leans ? u"girlFirst, girlSecond"_s : u"0, 0"_s));
        while (model.step()) {
            // A model character the dictionary lacks is skipped. One it has gets the same values
            // on every one of its readings.
            const auto rows = d.m_byWord.constFind(model.text(0));
            if (rows == d.m_byWord.cend())
                continue;
            QList<int> themes;
            // Theme ids are stored as a blank-separated list in one column.
            for (const QString &t : model.text(6).split(u' ', Qt::SkipEmptyParts))
                themes << t.toInt();
            for (int i : *rows) {
                CharacterFacts &f = d.m_rows[size_t(i)];
                f.modelled = true;
                f.nameFirst = model.value(1).toDouble();
                f.nameSecond = model.value(2).toDouble();
                f.nameSingle = model.value(3).toDouble();
                f.era = int(model.int64(4));
                f.eraNote = model.text(5);
                f.themes = themes;
                // Columns 7 and 8 are either the lean columns or the literal zeros selected in the
                // query above.
                f.girlFirst = model.value(7).toDouble();
                f.girlSecond = model.value(8).toDouble();
            }
        }
    }
    // Loaded after the model values are written into m_rows, since the rows are passed to it.
    d.m_model = NameModel::load(db, d.m_rows);

    Statement table = db.prepare(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"_s);
    table.bind(1, u"tCompoundSurname"_s);
    // A file without the table leaves m_compounds empty, and isCompoundSurname() then falls back
    // to knownCompounds().
    d.m_hasCompoundTable = table.step() && table.int64(0) > 0;
    if (d.m_hasCompoundTable) {
        Statement compounds = db.prepare(u"SELECT Word, PY FROM tCompoundSurname"_s);
        while (compounds.step())
            d.m_compounds.insert(compounds.text(0), compounds.text(1));
    }
    return d;
}

const CharacterFacts *DictionaryFacts::byId(int id) const
{
    // Rejects IDs outside the index and the gaps marked -1.
    if (id < 0 || size_t(id) >= m_indexById.size() || m_indexById[size_t(id)] < 0)
        return nullptr;
    return &m_rows[size_t(m_indexById[size_t(id)])];
}

QList<const CharacterFacts *> DictionaryFacts::readings(const QString &word) const
{
    QList<const CharacterFacts *> out;
    for (int i : m_byWord.value(word))
        out << &m_rows[size_t(i)];
    return out;
}

const CharacterFacts *DictionaryFacts::nameReading(const QString &word) const
{
    const int i = m_nameRow.value(word, -1);
    return i < 0 ? nullptr : &m_rows[size_t(i)];
}

QList<const CharacterFacts *> DictionaryFacts::nameReadings() const
{
    QList<const CharacterFacts *> out;
    out.reserve(m_nameRows.size());
    for (int i : m_nameRows)
        out << &m_rows[size_t(i)];
    return out;
}

bool DictionaryFacts::isCompoundSurname(const QString &text) const
{
    return m_hasCompoundTable ? m_compounds.contains(text) : knownCompounds().contains(text);
}

QList<CharacterFacts> DictionaryFacts::surname(const QString &text) const
{
    const QList<uint> characters = text.toUcs4();
    // For a surname not in m_compounds this list is empty, and each character falls back to its
    // first row.
    const QStringList compoundReadings = m_compounds.value(text).split(u' ', Qt::SkipEmptyParts);
    QList<CharacterFacts> out;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString word = QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[i]), 1);
        const QList<const CharacterFacts *> rows = readings(word);
        if (rows.isEmpty())
            return {};
        const CharacterFacts *chosen = rows.first();
        // Compound readings are used only when their count matches the number of characters, e.g.
        // two characters with two blank-separated readings in PY. Each character then takes the
        // row whose toned reading equals its own.
        if (compoundReadings.size() == characters.size())
            for (const CharacterFacts *r : rows)
                if (r->reading == compoundReadings[i]) {
                    chosen = r;
                    break;
                }
        out << *chosen;
    }
    return out;
}

DictionaryFactsCache::~DictionaryFactsCache()
{
    if (m_pending.valid())
        m_pending.wait();
}

void DictionaryFactsCache::prefetch(const QString &path)
{
    // Does nothing while a reading is already pending, or when facts for the same path are already
    // held.
    if (m_pending.valid() || (m_path == path && !m_facts.rows().empty()))
        return;
    m_pendingPath = path;
    // The lambda takes path by value and opens its own connection, so it shares nothing with the
    // caller's Database. Any std::exception becomes an empty optional.
    m_pending = std::async(std::launch::async, [path]() -> std::optional<DictionaryFacts> {
        try {
            Database db(path, Database::OpenMode::ReadOnly);
            DictionaryFacts facts = DictionaryFacts::load(db);
            // A first context makes the model's pair table, which every
            // later one shares.
            (void)ScoreContext({}, ScoreOptions{}, facts.nameModel());
            return facts;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    });
}

const DictionaryFacts &DictionaryFactsCache::facts(Database &db, const std::function<void()> &whileWaiting)
{
    if (m_pending.valid()) {
        // With no whileWaiting the loop does not run, and get() blocks until the reading finishes.
        while (whileWaiting && m_pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            whileWaiting();
        // get() leaves m_pending invalid, so later calls skip this block. A failed reading changes
        // nothing here, and the check below reads the file itself.
        std::optional<DictionaryFacts> read = m_pending.get();
        if (read) { // another file's facts are replaced below
            m_facts = std::move(*read);
            m_path = m_pendingPath;
        }
    }
    // Facts prefetched for another path, or none at all, are replaced by reading the caller's own
    // db here.
    if (m_path != db.path() || m_facts.rows().empty()) {
        m_facts = DictionaryFacts::load(db);
        m_path = db.path();
    }
    return m_facts;
}

} // namespace orv
