// orvasel-dict: makes data.db's tables and builds the character dictionary tWord
// from Unihan and the project's curated lists.
#include "DataFileCheck.h"
#include "DictionaryBuilder.h"
#include "Error.h"
#include "PoetryBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Builds the character dictionary of Orvasel (table tWord) into data.db. "
        "The surname record and the word lists in an existing file are kept."_s);
    parser.addHelpOption();
    QCommandLineOption output(u"output"_s, u"The database file to write (made when missing)."_s, u"file"_s);
    QCommandLineOption unicode(u"unicode"_s, u"Folder of Unihan_*.txt.bz2 and CJKRadicals.txt."_s, u"folder"_s,
                               u"/usr/share/unicode"_s);
    QCommandLineOption lists(u"lists"_s, u"Folder of the curated lists."_s, u"folder"_s,
                             QStringLiteral(ORVASEL_DICT_LISTS));
    QCommandLineOption level3(u"level3"_s, u"Add level 3 of the 2013 standard table (8,105 characters in all)."_s);
    QCommandLineOption quiet(u"quiet"_s, u"Print nothing on success."_s);
    QCommandLineOption poetry(u"poetry"_s, u"Also replace tPoem with the lines of the chinese-poetry package installed in the folder."_s,
                              u"folder"_s);
    parser.addOptions({output, unicode, lists, level3, quiet, poetry});
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.isSet(output)) {
        err << "orvasel-dict: --output is required\n";
        return 2;
    }
    orv::dict::BuildOptions options;
    options.unicodeDir = parser.value(unicode);
    options.listsDir = parser.value(lists);
    options.maxLevel = parser.isSet(level3) ? 3 : 2;
    try {
        // A damaged file cannot be rebuilt in place: it is kept aside and a fresh one made.
        const QString aside = orv::moveDamagedDataFileAside(parser.value(output));
        if (!aside.isEmpty())
            err << "orvasel-dict: " << parser.value(output) << " is damaged; moved it to " << aside
                << " and building a fresh one\n";
        const orv::dict::BuildSummary s = orv::dict::buildDictionary(parser.value(output), options);
        if (!parser.isSet(quiet)) {
            out << "orvasel-dict: " << s.rows << " rows for " << s.characters << " characters in "
                << parser.value(output) << '\n';
            out << "  tones:";
            for (auto it = s.perTone.cbegin(); it != s.perTone.cend(); ++it)
                out << ' ' << it.key() << '=' << it.value();
            out << "\n  elements:";
            for (auto it = s.perElement.cbegin(); it != s.perElement.cend(); ++it)
                out << ' ' << it.key() << '=' << it.value();
            out << "\n  surname " << s.surname << ", male " << s.male << ", female " << s.female
                << ", inauspicious " << s.inauspicious << '\n';
        }
        if (parser.isSet(poetry)) {
            const orv::dict::PoetrySummary p = orv::dict::buildPoetry(parser.value(output), parser.value(poetry));
            if (!parser.isSet(quiet)) {
                out << "  tPoem: " << p.rows << " lines:";
                for (const auto &[book, rows] : p.perBook)
                    out << ' ' << book << '=' << rows;
                out << '\n';
            }
        }
    } catch (const orv::Error &e) {
        err << "orvasel-dict: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
