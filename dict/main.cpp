// orvasel-dict: makes data.db's tables and builds the character dictionary tWord
// from Unihan and the project's curated lists.
#include "DictionaryBuilder.h"
#include "Error.h"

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
    QCommandLineOption friso(u"friso"_s, u"Folder of friso-dict's UTF-8 lists (character frequencies, name characters)."_s,
                             u"folder"_s, u"/usr/share/friso/dict/UTF-8"_s);
    QCommandLineOption lists(u"lists"_s, u"Folder of the curated lists."_s, u"folder"_s,
                             QStringLiteral(ORVASEL_DICT_LISTS));
    QCommandLineOption level3(u"level3"_s, u"Take level 3 of the 2013 standard table whole (8,105 characters in all)."_s);
    QCommandLineOption quiet(u"quiet"_s, u"Print nothing on success."_s);
    parser.addOptions({output, unicode, friso, lists, level3, quiet});
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.isSet(output)) {
        err << "orvasel-dict: --output is required\n";
        return 2;
    }
    orv::dict::BuildOptions options;
    options.unicodeDir = parser.value(unicode);
    options.frisoDir = parser.value(friso);
    options.listsDir = parser.value(lists);
    options.maxLevel = parser.isSet(level3) ? 3 : 2;
    try {
        const orv::dict::BuildSummary s = orv::dict::buildDictionary(parser.value(output), options);
        if (!parser.isSet(quiet)) {
            out << "orvasel-dict: " << s.rows << " rows for " << s.characters << " characters (" << s.level3
                << " of level 3) in " << parser.value(output) << '\n';
            out << "  tones:";
            for (auto it = s.perTone.cbegin(); it != s.perTone.cend(); ++it)
                out << ' ' << it.key() << '=' << it.value();
            out << "\n  elements:";
            for (auto it = s.perElement.cbegin(); it != s.perElement.cend(); ++it)
                out << ' ' << it.key() << '=' << it.value();
            out << " (" << s.elementOverrides << " characters by wuxing.txt)";
            out << "\n  surname rows " << s.surname << ", compound surnames " << s.compoundSurnames << ", male rows "
                << s.male << ", female rows " << s.female << ", inauspicious rows " << s.inauspicious << '\n';
            out << "  readings added by the lists " << s.addedReadings << ", characters with a gloss " << s.glosses
                << ", common " << s.common << ", with a frequency rank " << s.withFreqRank << ", with a name rank "
                << s.withNameRank << '\n';
            out << "  lists:";
            for (auto it = s.listSizes.cbegin(); it != s.listSizes.cend(); ++it)
                out << ' ' << it.key() << '=' << it.value();
            out << "\n  checks:\n";
            for (const QString &check : s.checks)
                out << "    " << check << '\n';
        }
    } catch (const orv::Error &e) {
        err << "orvasel-dict: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
