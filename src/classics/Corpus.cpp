/*
 * Reads the poems of a fixed set of books from JSON files and splits every paragraph into clauses.
 * Each clause reaches the caller's sink as a PoemLine carrying its book, title and author. Books
 * are read in bookFiles order, which bookOrder and bookRank also follow, and the files of a
 * numbered book are read by ascending number. Text can be converted, for example to simplified
 * characters, before a paragraph is split.
 */
#include "Corpus.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orv::classics {

namespace {

// Where each book lives in the package. 唐诗 is the three hundred of
// 唐诗三百首 (in traditional characters); 宋词 is every 词 of the package.
struct BookFiles
{
    QString book;
    QString folder;
    QString pattern; // a file name, or a pattern with one number (ci.song.N.json)
};

const QList<BookFiles> &bookFiles()
{
    // The order here is the reading order of readCorpus and the rank order of bookRank.
    static const QList<BookFiles> files{
        {u"诗经"_s, u"shijing"_s, u"shijing.json"_s},
        {u"楚辞"_s, u"chuci"_s, u"chuci.json"_s},
        {u"论语"_s, u"lunyu"_s, u"lunyu.json"_s},
        {u"唐诗三百首"_s, u"quantangshi"_s, u"唐诗三百首.json"_s},
        {u"宋词"_s, u"songci"_s, u"ci.song.*.json"_s},
    };
    return files;
}

// The files of a book in reading order: ci.song.2000.json before ci.song.10000.json.
QStringList filesOf(const QString &distDir, const BookFiles &b)
{
    const QDir dir(distDir + u'/' + b.folder);
    if (!b.pattern.contains(u'*'))
        return {dir.filePath(b.pattern)};
    QStringList names = dir.entryList({b.pattern}, QDir::Files);
    if (names.isEmpty())
        throw Error(u"no %1 in %2"_s.arg(b.pattern, dir.path()));
    // Files are ordered by their first run of digits, so a name without digits gets key 0 and
    // sorts first.
    static const QRegularExpression number(u"(\\d+)"_s);
    auto key = [](const QString &name) { return number.match(name).captured(1).toLongLong(); };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &c) { return key(a) < key(c); });
    for (QString &n : names)
        n = dir.filePath(n);
    return names;
}

QJsonArray readArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"cannot read %1: %2"_s.arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A readable file that holds a JSON object rather than a list is rejected as well.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw Error(u"%1 is not a JSON list of poems: %2"_s.arg(path, error.errorString()));
    return doc.array();
}

// The package names its fields by book: content or paragraphs for the text,
// title, rhythmic (the tune of a 词) or chapter (论语) for the title.
QString titleOf(const QJsonObject &poem)
{
    // The first non-empty field in this order wins; a poem with none of them gets an empty title.
    for (const QString &key : {u"title"_s, u"rhythmic"_s, u"chapter"_s}) {
        const QString value = poem.value(key).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QJsonArray paragraphsOf(const QJsonObject &poem)
{
    const QJsonValue content = poem.value(u"content"_s);
    // When neither field holds a list, the poem has no paragraphs and yields no lines.
    return content.isArray() ? content.toArray() : poem.value(u"paragraphs"_s).toArray();
}

bool isDroppedMark(char32_t c)
{
    // These marks are skipped without ending the clause, so a quoted phrase stays joined to its
    // neighbours.
    switch (c) {
    case U'“': case U'”': case U'‘': case U'’': case U'「': case U'」': case U'『': case U'』':
    case U'《': case U'》': case U'〈': case U'〉': case U'"': case U'\'':
        return true;
    default:
        return false;
    }
}

int bracketDepthChange(char32_t c)
{
    switch (c) {
    case U'(': case U'（': case U'[': case U'【': case U'〔': case U'<':
        return 1;
    case U')': case U'）': case U']': case U'】': case U'〕': case U'>':
        return -1;
    default:
        return 0;
    }
}

} // namespace

const QStringList &bookOrder()
{
    static const QStringList order = [] {
        QStringList books;
        for (const BookFiles &b : bookFiles())
            books << b.book;
        return books;
    }();
    return order;
}

int bookRank(const QString &book)
{
    const qsizetype i = bookOrder().indexOf(book);
    // An unknown book ranks after every listed one: with five books it gets 5.
    return i < 0 ? int(bookOrder().size()) : int(i);
}

// A clause is a run of letters between other characters. For example, "关关雎鸠，在河之洲。" gives "关关雎鸠"
// and "在河之洲". Single-letter clauses and clauses with a lost character are dropped.
QStringList splitLines(const QString &paragraph)
{
    QStringList lines;
    QString clause;
    int length = 0;
    bool lost = false;
    int depth = 0;
    auto close = [&] {
        if (length >= 2 && !lost)
            lines << clause;
        clause.clear();
        length = 0;
        lost = false;
    };
    for (const char32_t c : paragraph.toUcs4()) {
        if (const int change = bracketDepthChange(c)) {
            // Clamping at zero keeps a stray closing bracket from cancelling the next opening one.
            // An unclosed bracket drops the rest of the paragraph.
            depth = std::max(0, depth + change);
            continue;
        }
        if (depth > 0 || isDroppedMark(c))
            continue;
        if (c == U'□' || c == 0xFFFD) {
            lost = true;
        } else if (QChar::isLetter(c)) {
            clause += QString::fromUcs4(&c, 1);
            ++length;
        } else {
            close();
        }
    }
    // Flushes a last clause that has no punctuation after it.
    close();
    return lines;
}

QString distFolder(const QString &dir)
{
    const QString inside = dir + u"/node_modules/chinese-poetry/dist"_s;
    return QFileInfo::exists(inside) ? inside : dir;
}

void readCorpus(const QString &distDir, const Converter &convert,
                const std::function<void(const PoemLine &)> &sink)
{
    // Without a converter, text passes through unchanged.
    auto simplified = [&](const QString &text) { return convert ? convert(text) : text; };
    for (const BookFiles &b : bookFiles()) {
        for (const QString &path : filesOf(distDir, b)) {
            for (const QJsonValue &value : readArray(path)) {
                const QJsonObject poem = value.toObject();
                // Book, title and author stay the same across a poem's lines; only the line text
                // is replaced for each clause.
                PoemLine line{b.book, simplified(titleOf(poem)), simplified(poem.value(u"author"_s).toString()), {}};
                for (const QJsonValue &paragraph : paragraphsOf(poem)) {
                    for (const QString &text : splitLines(simplified(paragraph.toString()))) {
                        line.line = text;
                        sink(line);
                    }
                }
            }
        }
    }
}

} // namespace orv::classics
