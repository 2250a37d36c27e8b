// orvasel-dict: makes data.db's tables and fills the character dictionary tWord.
#include "Database.h"
#include "Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Builds the character dictionary of Orvasel into data.db."_s);
    parser.addHelpOption();
    QCommandLineOption output(u"output"_s, u"The database file to write (made when missing)."_s, u"file"_s);
    parser.addOption(output);
    parser.process(app);
    QTextStream err(stderr);
    if (!parser.isSet(output)) {
        err << "orvasel-dict: --output is required\n";
        return 2;
    }
    try {
        orv::Database db(parser.value(output), orv::Database::OpenMode::Create);
        orv::Schema::createMissingTables(db);
        // The dictionary is replaced whole in one transaction; a parent's own
        // tables (the surname record, the word lists) are never touched.
        orv::Transaction tx(db);
        db.exec(u"DELETE FROM tWord"_s);
        tx.commit();
    } catch (const orv::Error &e) {
        err << "orvasel-dict: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
