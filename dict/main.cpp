// orvasel-dict: makes data.db's tables and builds the character dictionary tWord
// from Unihan and the project's curated lists.
#include "AppPaths.h"
#include "DataFileCheck.h"
#include "DictionaryBuilder.h"
#include "Error.h"
#include "PoetryBuilder.h"
#include "Repair.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // ORVASEL_VERSION is a build-time macro, shown by --version.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVASEL_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Builds the character dictionary of Orvasel (table tWord) into data.db. "
        "The surname record and the word lists in an existing file are kept."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    // --output has no default; it is checked once parsing is done, and without it the program
    // exits with 2.
    QCommandLineOption output(u"output"_s, u"The database file to write (made when missing)."_s, u"file"_s);
    QCommandLineOption unicode(u"unicode"_s, u"Folder of Unihan_*.txt.bz2 and CJKRadicals.txt."_s, u"folder"_s,
                               u"/usr/share/unicode"_s);
    QCommandLineOption friso(u"friso"_s, u"Folder of friso-dict's UTF-8 lists (character frequencies, name characters)."_s,
                             u"folder"_s, u"/usr/share/friso/dict/UTF-8"_s);
    // The curated lists: an installed program's beside its data
    // (share/orvasel/lists), else the source tree's it was built from.
    const QString installedLists = QDir(QCoreApplication::applicationDirPath()).filePath(u"../share/orvasel/lists"_s);
    // The default lists folder depends on where the binary runs from: share/orvasel/lists next to
    // its bin folder when that exists, else the ORVASEL_DICT_LISTS path fixed at build time.
    QCommandLineOption lists(u"lists"_s, u"Folder of the curated lists."_s, u"folder"_s,
                             QFileInfo::exists(installedLists) ? QDir::cleanPath(installedLists)
                                                               : QStringLiteral(ORVASEL_DICT_LISTS));
    QCommandLineOption jieba(u"jieba"_s, u"jieba's dictionary: the real names and everyday words the name model learns from."_s,
                             u"file"_s, u"/usr/lib/python3/dist-packages/jieba/dict.txt"_s);
    QCommandLineOption level3(u"level3"_s, u"Take level 3 of the 2013 standard table whole (8,105 characters in all)."_s);
    QCommandLineOption quiet(u"quiet"_s, u"Print nothing on success."_s);
    QCommandLineOption poetry(u"poetry"_s, u"Also replace tPoem with the lines of the chinese-poetry package installed in the folder."_s,
                              u"folder"_s);
    parser.addOptions({output, unicode, friso, lists, jieba, level3, quiet, poetry});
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
    // Without --level3 only levels 1 and 2 of the 2013 table are taken; with it, level 3 as well.
    options.maxLevel = parser.isSet(level3) ? 3 : 2;
    options.jiebaFile = parser.value(jieba);
    // Only orv::Error is caught below: it is printed with the program's prefix and gives exit code
    // 1. Any other exception leaves main uncaught.
    try {
        // The folder the file goes into (a new user's data folder) is made.
        const QString folder = QFileInfo(parser.value(output)).absolutePath();
        // mkpath also succeeds when the folder already exists, so a missing folder of a first run
        // is made and an existing one is left as it is.
        if (!QDir().mkpath(folder))
            throw orv::Error(u"cannot make the folder %1"_s.arg(folder));
        // A damaged file cannot be rebuilt in place: it is kept aside, a fresh
        // one made, and what it still gives of the user's tables copied over.
        const orv::RepairReport repair = orv::repairDamagedDataFile(parser.value(output));
        // A non-empty aside path means the file was damaged and has been replaced. The report goes
        // to standard error even with --quiet.
        if (!repair.aside.isEmpty())
            err << "orvasel-dict：" << orv::repairReportText(repair);
        // The dictionary is built and committed here, before any poetry work, so a later failure
        // in buildPoetry leaves the new dictionary in place while still ending with exit code 1.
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
            out << "\n  name model: " << s.model.realTwo << " two-character and " << s.model.realOne
                << " one-character real given names (" << s.model.heldBack << " held back), " << s.model.words
                << " everyday words, " << s.model.favoured << " favoured and " << s.model.dated << " dated characters, "
                << s.model.themes << " themes";
            out << "\n  checks:\n";
            for (const QString &check : s.checks)
                out << "    " << check << '\n';
        }
        // A repaired file gets its classics back from the corpus the set-up
        // fetched, when it is at hand.
        QString corpus = parser.value(poetry);
        // Without --poetry, the poem tables are rebuilt only for a repaired file, from the corpus
        // folder AppPaths gives; an ordinary run leaves tPoem untouched.
        if (corpus.isEmpty() && !repair.aside.isEmpty())
            corpus = orv::AppPaths::poetryFolder();
        // A repaired file with no corpus gets a message in Chinese: poetry-based naming is
        // unavailable until the command is run again with --poetry and a folder.
        if (!repair.aside.isEmpty() && corpus.isEmpty())
            err << "orvasel-dict：没有找到古诗文（chinese-poetry），“诗词取名”暂时不能用；"
                   "取得后加 --poetry <文件夹> 再运行一次这条命令。\n";
        if (!corpus.isEmpty()) {
            // The default OpenCC profile path is used, since no option sets it.
            const orv::dict::PoetrySummary p = orv::dict::buildPoetry(parser.value(output), corpus);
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
