// Searching the classics and taking names from them, on a data.db built with
// --poetry: orvasel-bench-classics [--data FILE]
#include "BenchUtil.h"
#include "ClassicsCommand.h"
#include "ClassicsGeneration.h"
#include "CandidateView.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "PoemTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = option(app.arguments(), u"--data"_s, QCoreApplication::applicationDirPath() + u"/data.db"_s);
    orv::Database db(path);

    // The slowest query per length: a rare or absent text scans the most.
    const QStringList queries{u"月"_s, u"鼋"_s, u"㐀"_s, u"明月"_s, u"淑女"_s, u"龘龘"_s,
                              u"明月光"_s, u"窈窕淑女"_s, u"不存在的句子"_s};
    double worst = 0;
    for (const QString &q : queries) {
        QElapsedTimer timer;
        timer.start();
        constexpr int rounds = 20;
        qsizetype found = 0;
        for (int i = 0; i < rounds; ++i)
            found = orv::classics::searchLines(db, q, 100).size();
        const double ms = seconds(timer) * 1000 / rounds;
        worst = std::max(worst, ms);
        std::printf("search %s (%lld lines) ms: %.2f\n", q.toUtf8().constData(), static_cast<long long>(found), ms);
    }
    report("search_worst_ms", worst, 2);

    QString text;
    QTextStream out(&text);
    QTextStream err(stderr);
    for (const QStringList &args : {QStringList{u"--surname"_s, u"李"_s, u"--book"_s, u"诗经"_s, u"--top"_s, u"20"_s},
                                    QStringList{u"--surname"_s, u"欧阳"_s, u"--top"_s, u"20"_s}}) {
        QElapsedTimer timer;
        timer.start();
        orv::cli::runClassics(args + QStringList{u"--data"_s, path}, out, err);
        std::printf("classics %s s: %.3f\n", args.join(u' ').toUtf8().constData(), seconds(timer));
    }

    // The window's 诗词取名 for 欧阳 over every book, on a copy of the file,
    // the dictionary's facts read before (as the window reads them when it
    // opens): reading the lines, holding the names, their first page.
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"data.db"_s);
    if (!QFile::copy(path, copy))
        return 1;
    orv::Database target(copy);
    orv::classics::ClassicsRequest request;
    request.surname = u"欧阳"_s;
    request.exclusion[0] = true;
    request.filters.commonOnly = true;
    request.characters = 2;
    const orv::classics::Lexicon lexicon = orv::classics::Lexicon::load(orv::classics::Lexicon::defaultPath());
    const orv::DictionaryFacts facts = orv::DictionaryFacts::load(target);
    resetPeakRss();
    const double before = rssMb();
    QElapsedTimer timer;
    timer.start();
    double readSeconds = 0;
    // The longest time the window would go without a pump (from the start,
    // between pumps, to the first page).
    QElapsedTimer sincePump;
    sincePump.start();
    double longestMs = 0;
    const auto pumped = [&] {
        longestMs = std::max(longestMs, sincePump.nsecsElapsed() / 1e6);
        sincePump.restart();
    };
    orv::classics::ClassicsCallbacks callbacks;
    callbacks.linesRead = [&](qint64 read, qint64 total) {
        if (read == total)
            readSeconds = seconds(timer);
    };
    callbacks.pump = pumped;
    const orv::HeldRun run = orv::classics::HoldClassics(target, request, lexicon, callbacks, &facts);
    orv::CandidateQuery table;
    if (!run.candidates->list(table, [&](int) {
            pumped();
            return true;
        }))
        return 1;
    pumped();
    QStringList firstPage;
    for (qint64 p = 0; p < std::min<qint64>(40, run.candidates->listedCount()); ++p)
        firstPage << run.candidates->listedRow(p).name;
    report("generate_ouyang_all_books_rows", double(run.result.rows), 0);
    report("generate_ouyang_all_books_read_s", readSeconds);
    report("generate_ouyang_all_books_to_first_page_s", seconds(timer));
    report("generate_ouyang_all_books_longest_pause_ms", longestMs, 0);
    report("generate_ouyang_all_books_peak_rss_mb", peakRssMb(), 0);
    report("generate_ouyang_all_books_rss_before_mb", before, 0);
    std::printf("first_page: %s\n", qPrintable(firstPage.mid(0, 12).join(u' ')));
    return 0;
}
