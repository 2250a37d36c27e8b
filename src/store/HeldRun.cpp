#include "HeldRun.h"

#include "Database.h"
#include "Error.h"
#include "Schema.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

QString exclusionText(const ExclusionBoxes &boxes)
{
    QString text;
    for (bool ticked : boxes)
        text += ticked ? u'1' : u'0';
    return text;
}

ExclusionBoxes exclusionFrom(const QString &text)
{
    ExclusionBoxes boxes{};
    for (size_t i = 0; i < boxes.size() && qsizetype(i) < text.size(); ++i)
        boxes[i] = text[qsizetype(i)] == u'1';
    return boxes;
}


// The mode column's value for names from the classics; the generator's
// modes are 0–2.
constexpr int ClassicsMode = 3;

} // namespace

// Each row sits under its candidate number plus one, unless the dictionary
// changed since: then it is found by its name and pinyin and moved to its
// new number.
void RestoreChosen(Database &db, StoreCandidates &held)
{
    struct Kept
    {
        qint64 id;
        QString name, py;
    };
    std::vector<Kept> kept;
    {
        Statement st = db.prepare(u"SELECT id, Name, PY FROM tName WHERE Flag=1"_s);
        while (st.step())
            kept.push_back({st.int64(0), st.text(1), st.text(2)});
    }
    CandidateStore &store = held.store();
    std::vector<std::pair<qint64, qint64>> moved; // old id, new id
    for (const Kept &k : kept) {
        std::optional<qint64> candidate;
        if (k.id >= 1 && k.id <= store.size()) {
            const StoreRow r = store.row(k.id - 1);
            if (r.name.toString() == k.name && r.py.toString() == k.py)
                candidate = k.id - 1;
        }
        if (!candidate)
            candidate = store.find(k.name, k.py);
        if (!candidate) {
            qWarning("A chosen name is no longer among the candidates: %s", qPrintable(k.name));
            continue;
        }
        store.setChosen(*candidate, true);
        if (*candidate + 1 != k.id)
            moved.emplace_back(k.id, *candidate + 1);
    }
    if (moved.empty())
        return;
    // Out of the way first, so no new number meets an old one.
    Transaction tx(db);
    for (const auto &[from, to] : moved)
        db.exec(u"UPDATE tName SET id=? WHERE id=?"_s, {-to, from});
    db.exec(u"UPDATE tName SET id=-id WHERE id<0"_s);
    tx.commit();
}

void RecordHeldRun(Database &db, const RunRecord &record)
{
    if (!Schema::hasTable(db, u"tRun"_s))
        return;
    const GenerationRequest &request = record.request;
    Transaction tx(db);
    Schema::addRunColumns(db);
    db.exec(u"DELETE FROM tRun"_s);
    const bool byTone = !record.fromClassics && request.mode != GenerationMode::AnyCombination;
    const std::optional<int> secondTone =
        byTone && request.mode == GenerationMode::TwoByTones && request.secondToneText
        ? ParseToneBox(request.secondToneText())
        : std::nullopt;
    db.exec(u"INSERT INTO tRun(token, exclusion, nameReadingsOnly, fiveGrids, held, mode, firstTone, secondTone,"
            " book, characters) VALUES(?,?,?,?,1,?,?,?,?,?)"_s,
            {record.token, exclusionText(request.exclusion), request.nameReadingsOnly ? 1 : 0,
             request.fiveGridsInScore ? 1 : 0, record.fromClassics ? ClassicsMode : int(request.mode),
             byTone ? QVariant(request.firstTone) : QVariant(), secondTone ? QVariant(*secondTone) : QVariant(),
             record.fromClassics ? QVariant(record.book) : QVariant(),
             record.fromClassics ? QVariant(record.characters) : QVariant()});
    tx.commit();
}

HeldRun HoldCandidates(Database &db, const GenerationRequest &asked, const GenerationCallbacks &callbacks,
                       const DictionaryFacts *facts)
{
    // The second tone box is read once, at the start: the store and the
    // record take the same tone. A box that holds no tone gives no names.
    GenerationRequest request = asked;
    std::optional<int> secondTone;
    if (request.mode == GenerationMode::TwoByTones && request.secondToneText) {
        secondTone = ParseToneBox(request.secondToneText());
        request.secondToneText = [text = secondTone ? QString::number(*secondTone) : QString()] { return text; };
    }
    HeldRun run;
    run.result.surname = BeginRun(db, request, callbacks);
    QElapsedTimer sincePump;
    sincePump.start();
    const auto pump = [&] {
        if (callbacks.pump && sincePump.elapsed() >= 40) {
            callbacks.pump();
            sincePump.restart();
        }
    };
    if (callbacks.pump)
        callbacks.pump();
    CandidateStore store = CandidateStore::build(db, request, [&](int) {
        pump();
        return !(callbacks.stopRequested && callbacks.stopRequested());
    }, facts);
    run.result.stopped = store.stopped();
    // Shown first character by first character, in dictionary order, as the
    // other runs write them; a stop keeps the characters before it.
    const qint64 total = store.size();
    if (callbacks.progress)
        callbacks.progress(0, total);
    for (qsizetype block = 0; block < store.blockCount(); ++block) {
        if (callbacks.rowStarted)
            callbacks.rowStarted(store.blockCharacter(block));
        ++run.result.statements;
        if (callbacks.progress)
            callbacks.progress(store.blockEnd(block), total);
        pump();
        if (callbacks.stopRequested && callbacks.stopRequested()) {
            store.keepBlocks(block + 1);
            run.result.stopped = true;
            break;
        }
    }
    run.result.rows = store.size();
    // A file from before held runs (told at start) serves the run; only a
    // second copy cannot make it again.
    RunRecord record;
    record.token = Schema::newRunToken();
    record.request = request;
    RecordHeldRun(db, record);
    const qint64 token = record.token;
    run.candidates = std::make_shared<StoreCandidates>(std::move(store), token);
    return run;
}

std::shared_ptr<StoreCandidates> RestoreHeldRun(Database &db, const std::function<const DictionaryFacts &()> &facts,
                                                const RemakeList &remakeList)
{
    if (!Schema::hasTable(db, u"tRun"_s))
        return nullptr;
    RunRecord record;
    GenerationRequest &request = record.request;
    request.mode = GenerationMode::AnyCombination;
    {
        // A run that wrote tName records its token only (held 0); a file
        // from before by-tone runs were held records any combination only.
        const bool modes = Schema::hasColumn(db, u"tRun"_s, u"mode"_s);
        const bool books = Schema::hasColumn(db, u"tRun"_s, u"book"_s);
        Statement st = db.prepare(
            u"SELECT token, exclusion, nameReadingsOnly, fiveGrids, %1, %2 FROM tRun%3"_s.arg(
                modes ? u"mode, firstTone, secondTone"_s : u"2, NULL, NULL"_s,
                books ? u"book, characters"_s : u"NULL, NULL"_s,
                Schema::hasColumn(db, u"tRun"_s, u"held"_s) ? u" WHERE held"_s : QString()));
        if (!st.step())
            return nullptr;
        record.token = st.int64(0);
        request.exclusion = exclusionFrom(st.text(1));
        request.nameReadingsOnly = st.int64(2) != 0;
        request.fiveGridsInScore = st.int64(3) != 0;
        const qint64 mode = st.int64(4);
        if (mode < 0 || mode > ClassicsMode)
            throw Error(u"tRun 记录的生成方式 %1 不认识"_s.arg(mode));
        record.fromClassics = mode == ClassicsMode;
        request.mode = record.fromClassics ? GenerationMode::TwoByTones : GenerationMode(mode);
        request.firstTone = st.isNull(5) ? 0 : int(st.int64(5));
        const QString second = st.isNull(6) ? QString() : QString::number(st.int64(6));
        request.secondToneText = [second] { return second; };
        record.book = st.isNull(7) ? QString() : st.text(7);
        record.characters = st.isNull(8) ? 0 : int(st.int64(8));
    }
    if (record.fromClassics && !remakeList)
        return nullptr;
    const std::optional<SurnameRecord> surname = RestoreSurname(db);
    if (!surname)
        return nullptr;
    request.surname = surname->word;
    request.filters = RestoreFilters(db).value_or(GenerationFilters{});
    auto held = std::make_shared<StoreCandidates>(
        record.fromClassics ? remakeList(db, record) : CandidateStore::build(db, request, {}, facts ? &facts() : nullptr),
        record.token);
    RestoreChosen(db, *held);
    return held;
}

} // namespace orv
