/*
 * Gives the sub-commands a shared command-line layer on top of QCommandLineParser. A command adds
 * its own options and the common ones, calls parse, then reads score options and opens the data
 * file, all inside guarded. guarded maps every UsageError or Error thrown along the way to a
 * message on err and exit code 2 or 1. The remaining helpers turn option text into elements or
 * single characters and check characters against the dictionary.
 */
#include "CliSupport.h"

#include "AppPaths.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "Score.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace orv::cli {

// UsageError derives from Error, so it must be caught first; with the order reversed, every usage
// fault would exit 1 without the --help hint. Exceptions of other types are not caught here.
int guarded(const QString &command, QTextStream &err, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const UsageError &e) {
        err << u"orvasel-name %1：%2\n（orvasel-name %1 --help 列出参数）\n"_s.arg(command, e.message());
        return UsageExit;
    } catch (const Error &e) {
        err << u"orvasel-name %1：%2\n"_s.arg(command, e.message());
        return RuntimeExit;
    }
}

bool parse(QCommandLineParser &parser, const QStringList &args, QTextStream &out, bool takesPositionals)
{
    // In this mode a single dash before a word is read as a long option, so "-json" works like
    // "--json".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // QCommandLineParser treats the first element as the program name, so a fixed name is put in
    // front of the arguments.
    if (!parser.parse(QStringList{u"orvasel-name"_s} + args))
        throw UsageError(parser.errorText());
    if (parser.isSet(u"help"_s)) {
        out << parser.helpText();
        return false;
    }
    // By default a command takes no positional arguments, and any leftover word is a usage error
    // that names it.
    if (!takesPositionals && !parser.positionalArguments().isEmpty())
        throw UsageError(u"多余的参数：%1"_s.arg(parser.positionalArguments().join(u' ')));
    return true;
}

void addCommonOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {u"data"_s, u"字典文件（默认：程序旁的 data.db）"_s, u"FILE"_s},
        {u"sex"_s, u"想要的性别：男 或 女（计入“性别”一项）"_s, u"男|女"_s},
        {u"elements"_s, u"想要的五行，如 木,水（计入“五行”一项）"_s, u"LIST"_s},
        {u"grids"_s, u"把五格（民俗参考）计入评分"_s},
    });
    parser.addHelpOption();
}

void openData(Database &db, const QCommandLineParser &parser)
{
    // Before a first start of the window a new user has no data file yet:
    // the commands read the one the package ships.
    const AppPaths::Places places = AppPaths::forThisProgram();
    // --data wins; otherwise AppPaths chooses a file that can be read, which may be the shipped
    // one.
    const QString path = parser.isSet(u"data"_s) ? parser.value(u"data"_s) : AppPaths::readableDataFile(places);
    if (!QFileInfo::exists(path))
        throw Error(u"找不到字典文件 %1；用这条命令生成：%2"_s.arg(path, AppPaths::makeDataFileCommand(path)));
    try {
        // The shipped file is opened read-only and any other file read-write.
        db.open(path, path == places.shippedDataFile ? Database::OpenMode::ReadOnly : Database::OpenMode::ReadWrite);
        Statement check = db.prepare(u"SELECT count(*) FROM tWord"_s);
        // A file whose tWord table has no rows is refused, because every command needs characters.
        if (!check.step() || check.int64(0) == 0)
            throw Error(u"字典文件 %1 里没有字"_s.arg(path));
    } catch (const DatabaseError &e) {
        // Database failures are rethrown as Error so that guarded reports them with exit 1.
        throw Error(u"打不开字典文件 %1：%2"_s.arg(path, e.message()));
    }
}

ScoreOptions scoreOptions(const QCommandLineParser &parser)
{
    ScoreOptions options;
    if (parser.isSet(u"sex"_s)) {
        const QString sex = parser.value(u"sex"_s).trimmed();
        if (sex != u"男"_s && sex != u"女"_s)
            throw UsageError(u"--sex 只能是“男”或“女”，不是“%1”"_s.arg(sex));
        options.wantedSex = sex;
    }
    if (parser.isSet(u"elements"_s))
        options.wantedElements = parseElements(parser.value(u"elements"_s));
    // enable is always called, so the five grids are switched off explicitly when --grids is
    // absent.
    options.enable(ScorePart::FiveGrids, parser.isSet(u"grids"_s));
    return options;
}

QList<Element> parseElements(const QString &text)
{
    QList<Element> elements;
    // Repeated elements are kept once, in their first order: "水,木,水" gives water, then wood. Any
    // unknown character fails the whole list.
    for (const QString &c : parseCharacters(text)) {
        const Element e = elementFromText(c);
        if (e == Element::None)
            throw UsageError(u"“%1”不是五行：只能是金、木、水、火、土"_s.arg(c));
        if (!elements.contains(e))
            elements << e;
    }
    if (elements.isEmpty())
        throw UsageError(u"--elements 至少要有一个五行"_s);
    return elements;
}

QStringList parseCharacters(const QString &text)
{
    QStringList out;
    for (char32_t c : text.toUcs4()) {
        // Works on UCS-4 so a character outside the BMP stays whole. Code points up to 32, ASCII
        // and full-width commas, the enumeration comma and the ideographic space are dropped, so
        // "军，建" and "军 建" both give 军 and 建.
        if (c <= 32 || c == U',' || c == U'，' || c == U'、' || c == U'\u3000')
            continue;
        out << QString::fromUcs4(&c, 1);
    }
    return out;
}

void requireInDictionary(const DictionaryFacts &facts, const QString &text)
{
    // Stops at the first character with no reading; an empty text passes.
    for (const QString &c : parseCharacters(text))
        if (facts.readings(c).isEmpty())
            throw Error(u"字典里没有“%1”"_s.arg(c));
}

} // namespace orv::cli
