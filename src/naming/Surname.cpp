#include "Surname.h"

#include "Text.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

int charBytes(char32_t c)
{
    return c < 0x80 ? 1 : 2;
}

// The dictionary's first row for a character text, as containment like the
// window always did; % and _ in the text are matched as themselves.
std::optional<SurnameRecord> findCharacter(Database &db, const QString &character)
{
    Statement st = db.prepare(u"SELECT PY, YD, wuxing, strokes, xiong FROM tWord "
                              "WHERE Word LIKE ? ESCAPE '\\' ORDER BY ID LIMIT 1"_s);
    st.bind(1, containsPattern(character));
    if (!st.step())
        return std::nullopt;
    SurnameRecord r;
    r.word = character;
    r.py = st.text(0);
    r.yd = st.text(1);
    r.wuxing = st.text(2);
    r.strokes = st.text(3);
    r.xiong = st.text(4);
    return r;
}

bool exists(Database &db, const QString &sql, const QString &value)
{
    Statement st = db.prepare(sql);
    st.bind(1, value);
    return st.step();
}

// Whether the dictionary lists its compound surnames (a file made without
// them knows a two-character surname by its characters alone).
bool hasCompoundSurnames(Database &db)
{
    if (!exists(db, u"SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"_s, u"tCompoundSurname"_s))
        return false;
    Statement any = db.prepare(u"SELECT 1 FROM tCompoundSurname LIMIT 1"_s);
    return any.step();
}

// A compound surname's own reading of each character (尉迟 yù chí, 单于
// chán yú, 万俟 mò qí): the rows of those readings; nothing when the
// dictionary holds no such compound or lacks one of its readings.
std::optional<std::pair<SurnameRecord, SurnameRecord>> findCompound(Database &db, const QString &surname)
{
    if (!hasCompoundSurnames(db))
        return std::nullopt;
    Statement st = db.prepare(u"SELECT PY FROM tCompoundSurname WHERE Word=?"_s);
    st.bind(1, surname);
    if (!st.step())
        return std::nullopt;
    const QStringList syllables = st.text(0).split(u' ', Qt::SkipEmptyParts);
    const QList<uint> characters = surname.toUcs4();
    if (syllables.size() != 2 || characters.size() != 2)
        return std::nullopt;
    SurnameRecord parts[2];
    Statement row = db.prepare(u"SELECT PY, YD, wuxing, strokes, xiong FROM tWord WHERE Word=? AND PY=? ORDER BY ID LIMIT 1"_s);
    for (int i = 0; i < 2; ++i) {
        const char32_t c = characters[i];
        row.reset();
        row.bindAll({QString::fromUcs4(&c, 1), syllables[i]});
        if (!row.step())
            return std::nullopt;
        parts[i] = {QString::fromUcs4(&c, 1), row.text(0), row.text(1), row.text(3), row.text(2), row.text(4)};
    }
    return std::pair(parts[0], parts[1]);
}

} // namespace

bool IsKnownSurname(Database &db, const QString &surname)
{
    const QList<uint> characters = surname.toUcs4();
    if (characters.size() == 1)
        return exists(db, u"SELECT 1 FROM tWord WHERE Word=? AND fnORln='1' LIMIT 1"_s, surname);
    if (characters.size() != 2)
        return false;
    if (hasCompoundSurnames(db))
        return exists(db, u"SELECT 1 FROM tCompoundSurname WHERE Word=? LIMIT 1"_s, surname);
    for (uint c : characters) {
        const char32_t character = c;
        if (!exists(db, u"SELECT 1 FROM tWord WHERE Word=? LIMIT 1"_s, QString::fromUcs4(&character, 1)))
            return false;
    }
    return true;
}

QString TrimSurname(const QString &text)
{
    return trimBlanksAndControls(text);
}

int GbkLength(const QString &text)
{
    int bytes = 0;
    for (char32_t c : text.toUcs4())
        bytes += charBytes(c);
    return bytes;
}

QString GbkSlice(const QString &text, int from, int length)
{
    QString out;
    int offset = 0;
    for (char32_t c : text.toUcs4()) {
        if (offset >= from && offset < from + length)
            out += QString::fromUcs4(&c, 1);
        offset += charBytes(c);
    }
    return out;
}

SurnameRecord LookupSurname(Database &db, const QString &surname)
{
    SurnameRecord record;
    const int bytes = GbkLength(surname);
    if (bytes == 2) {
        if (auto found = findCharacter(db, surname)) {
            record = *found;
            record.word = surname;
        }
    } else if (bytes > 3) {
        // A compound surname reads its characters its own way; otherwise each
        // character's first row (its surname reading comes first).
        const auto compound = findCompound(db, surname);
        if (compound)
            record = compound->first;
        else if (auto first = findCharacter(db, GbkSlice(surname, 0, 2)))
            record = *first;
        if (auto second = compound ? std::optional(compound->second) : findCharacter(db, GbkSlice(surname, 2, 2))) {
            const bool hadFirst = !record.word.isEmpty();
            record.word += second->word;
            record.py += second->py;
            record.yd += second->yd;
            record.wuxing += second->wuxing;
            record.xiong += second->xiong;
            if (hadFirst) {
                // An empty or unreadable count counts as 0.
                record.strokes = QString::number(record.strokes.toLongLong() + second->strokes.toLongLong());
            } else {
                record.strokes = second->strokes;
            }
        }
    }
    return record;
}

void SaveSurname(Database &db, const SurnameRecord &record)
{
    db.exec(u"DELETE FROM TXing"_s);
    db.exec(u"INSERT INTO TXing(word,xing,Dao,strokes,wuxing,xiong) VALUES(?,?,?,?,?,?)"_s,
            {record.word, record.py, record.yd, record.strokes, record.wuxing, record.xiong});
}

std::optional<SurnameRecord> RestoreSurname(Database &db)
{
    Statement stored = db.prepare(u"select word, xing, Dao, strokes, wuxing, xiong from txing"_s);
    if (!stored.step())
        return std::nullopt;
    return SurnameRecord{stored.text(0), stored.text(1), stored.text(2),
                         stored.text(3), stored.text(4), stored.text(5)};
}

} // namespace orv
