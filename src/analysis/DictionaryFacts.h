#pragma once

#include "CharacterFacts.h"
#include "NameModel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace orv {

class Database;

// The dictionary's rows as CharacterFacts, read once. Works on both editions
// of tWord: a column the file lacks takes its default (no gloss, ranks
// unknown, common = level 1, the name reading and dictionary order worked
// out here the way the second edition's builder does).
class DictionaryFacts
{
public:
    DictionaryFacts() = default;
    [[nodiscard]] static DictionaryFacts load(Database &db);
    // The facts given (read before, kept by the window), or those of the
    // file read now into holder.
    [[nodiscard]] static const DictionaryFacts &givenOrLoaded(const DictionaryFacts *given, Database &db,
                                                              DictionaryFacts &holder)
    {
        if (given)
            return *given;
        holder = load(db);
        return holder;
    }

    [[nodiscard]] const std::vector<CharacterFacts> &rows() const { return m_rows; }
    [[nodiscard]] const CharacterFacts *byId(int id) const;
    // Every reading of a character, in ID order; empty when it is not there.
    [[nodiscard]] QList<const CharacterFacts *> readings(const QString &word) const;
    // The reading used in given names.
    [[nodiscard]] const CharacterFacts *nameReading(const QString &word) const;
    // One row per character: its name reading, in ID order.
    [[nodiscard]] QList<const CharacterFacts *> nameReadings() const;

    // True for a compound surname the dictionary (or, for a first-edition
    // file, our short list of the common ones) knows.
    [[nodiscard]] bool isCompoundSurname(const QString &text) const;
    // The surname's characters in their surname readings: a compound
    // surname's own readings when known, else each character's first row (as
    // the surname look-up takes it). Empty when a character is missing.
    [[nodiscard]] QList<CharacterFacts> surname(const QString &text) const;

    // What was learned from real names; null for a file without it.
    [[nodiscard]] const std::shared_ptr<const NameModel> &nameModel() const { return m_model; }

private:
    std::vector<CharacterFacts> m_rows;
    std::shared_ptr<const NameModel> m_model;
    std::vector<int> m_indexById;         // -1 where no row has the ID
    QHash<QString, QList<int>> m_byWord;  // row indexes in ID order
    QHash<QString, int> m_nameRow;
    QList<int> m_nameRows;
    QHash<QString, QString> m_compounds;  // word → "yù chí"; empty in a first edition
    bool m_hasCompoundTable = false;
};

// The facts of the data file last asked for, read once per file: the
// dictionary does not change under a running window.
class DictionaryFactsCache
{
public:
    DictionaryFactsCache() = default;
    ~DictionaryFactsCache(); // waits for a reading begun by prefetch()
    DictionaryFactsCache(DictionaryFactsCache &&) noexcept = default;
    DictionaryFactsCache &operator=(DictionaryFactsCache &&) noexcept = default;

    // whileWaiting, when given, is called every 20 ms while a reading begun
    // by prefetch() is still under way.
    [[nodiscard]] const DictionaryFacts &facts(Database &db, const std::function<void()> &whileWaiting = {});
    // Begins reading the facts of the file at path on a thread of its own
    // (with a read-only connection of its own), for facts() to take when it
    // is first asked: a window starts it as it opens, so its first run finds
    // them read. A reading that fails is forgotten; facts() then reads them
    // itself and reports what it meets.
    void prefetch(const QString &path);

private:
    DictionaryFacts m_facts;
    QString m_path; // the data file m_facts was read from
    std::future<std::optional<DictionaryFacts>> m_pending;
    QString m_pendingPath;
};

} // namespace orv
