#include "WordListImport.h"

#include "Text.h"

#include "Database.h"

#include <QList>
#include <QVariantList>

#include <optional>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// A line as whole characters, cut the way the line formats describe: positions
// from 1, 0 for a separator that does not occur.
class Characters
{
public:
    explicit Characters(const QString &text) : m_chars(text.toUcs4()) {}

    [[nodiscard]] qsizetype find(char32_t c) const
    {
        const qsizetype i = m_chars.indexOf(uint(c));
        return i < 0 ? 0 : i + 1;
    }

    // From position start (below 1 counts as 1), at most count characters.
    [[nodiscard]] QString copy(qsizetype start, qsizetype count) const
    {
        start = std::max<qsizetype>(start, 1) - 1;
        if (count <= 0 || start >= m_chars.size())
            return {};
        count = std::min(count, m_chars.size() - start);
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(m_chars.constData()) + start,
                                 count);
    }

    [[nodiscard]] qsizetype size() const { return m_chars.size(); }

private:
    QList<uint> m_chars;
};

qint64 wholeNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        throw Error(u"笔画数（BF）是空的"_s);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        throw Error(u"笔画数（BF）“%1”不是整数"_s.arg(text));
    return value;
}

QString insertSql(WordListFormat format)
{
    switch (format) {
    case WordListFormat::NewWord:
        return u"INSERT INTO TnewWord(Word,WuXing,BF) VALUES(?,?,?)"_s;
    case WordListFormat::WordDesc:
        return u"INSERT INTO TWordDesc(Word,WuXing,BF,Remark) VALUES(?,?,?,?)"_s;
    case WordListFormat::WordDesc2:
        return u"INSERT INTO TWordDesc2(Word,BF,Remark) VALUES(?,?,?)"_s;
    case WordListFormat::WordDesc3:
        return u"INSERT INTO TWordDesc3(Word,Remark,BF) VALUES(?,?,?)"_s;
    case WordListFormat::WordDiao:
        return u"INSERT INTO TwordDiao(Word,PY) VALUES(?,?)"_s;
    }
    Q_UNREACHABLE();
}

// The values of one trimmed, non-empty line, in the order of insertSql().
QVariantList cutLine(WordListFormat format, const QString &line, const QString &edit8,
                     const QString &edit9)
{
    const Characters chars(line);
    switch (format) {
    case WordListFormat::NewWord: {
        const qsizetype p = chars.find(U'(');
        return {chars.copy(1, p - 1), chars.copy(p + 1, 1), wholeNumber(edit8)};
    }
    case WordListFormat::WordDesc: {
        const qsizetype p = chars.find(U'：');
        return {trimBlanksAndControls(chars.copy(1, p - 1)), edit9, wholeNumber(edit8), line};
    }
    case WordListFormat::WordDesc2: {
        const qsizetype open = chars.find(U'（');
        const qsizetype strokes = chars.find(U'划');
        return {chars.copy(1, open - 1), wholeNumber(chars.copy(open + 1, strokes - open - 1)),
                line};
    }
    case WordListFormat::WordDesc3: {
        const qsizetype p = chars.find(U'：');
        return {chars.copy(1, p - 1), line, wholeNumber(edit8)};
    }
    case WordListFormat::WordDiao:
        return {chars.copy(1, 1), chars.copy(2, chars.size())};
    }
    Q_UNREACHABLE();
}

} // namespace

WordListImportResult ImportMemoLines(Database &db, WordListFormat format, const QStringList &lines,
                                     const QString &edit8, const QString &edit9)
{
    const bool goesOnAfterFailure = format == WordListFormat::WordDesc2;
    WordListImportResult result;

    // A failed line is its own: the rows before it stay stored. Committing per
    // line would cost a disk flush each (minutes for a long list), so the run
    // is one transaction committed at its end, also after a failure. Inside a
    // transaction of a generation run the rows join that run's transaction.
    auto keepEverything = [&](const QString &message) {
        result.storedLines.clear();
        result.failures << message;
        result.keptLines = lines;
        return result;
    };
    std::optional<Transaction> transaction;
    std::optional<Statement> insert;
    try {
        if (!db.inTransaction())
            transaction.emplace(db);
        insert.emplace(db.prepare(insertSql(format)));
    } catch (const Error &e) {
        return keepEverything(e.message());
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = trimBlanksAndControls(lines.at(i));
        if (line.isEmpty())
            continue;
        try {
            insert->bindAll(cutLine(format, line, edit8, edit9));
            insert->exec();
            result.storedLines << line;
        } catch (const Error &e) {
            const QString message = u"第 %1 行“%2”：%3"_s.arg(i + 1).arg(line, e.message());
            // A full disk or an I/O error may end the whole transaction:
            // then no row of this run is stored.
            if (!db.inTransaction())
                return keepEverything(message);
            result.failures << message;
            if (!goesOnAfterFailure) {
                result.keptLines = lines.mid(i);
                break;
            }
            result.keptLines << lines.at(i);
        }
    }

    try {
        if (transaction)
            transaction->commit();
    } catch (const Error &e) {
        return keepEverything(e.message());
    }
    return result;
}

} // namespace orv
