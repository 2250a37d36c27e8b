/*
 * Converts the lines of the chinese-poetry corpus to simplified characters and writes them into
 * freshly recreated poem tables, all inside one database transaction. One OpenCC converter is
 * opened first and lent by reference to the corpus reader, which passes each line to a callback.
 * The callback gives the line to the PoemWriter and counts it per book. The writer is finished
 * before the commit, so any rows it still holds reach the tables inside the transaction.
 */
#include "PoetryBuilder.h"

#include "Corpus.h"
#include "Database.h"
#include "Error.h"
#include "PoemTable.h"

#include <opencc.h>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// OpenCC's C interface: one converter for the whole build.
class SimplifiedConverter
{
public:
    explicit SimplifiedConverter(const QString &profile)
        : m_handle(opencc_open(profile.toUtf8().constData()))
    {
        // opencc_open reports failure as the handle (opencc_t)-1, not as null; throwing here means
        // the destructor never runs on a handle that did not open.
        if (m_handle == reinterpret_cast<opencc_t>(-1))
            throw Error(u"OpenCC cannot open %1: %2"_s.arg(profile, QString::fromUtf8(opencc_error())));
    }
    ~SimplifiedConverter() { opencc_close(m_handle); }
    SimplifiedConverter(const SimplifiedConverter &) = delete;
    SimplifiedConverter &operator=(const SimplifiedConverter &) = delete;

    [[nodiscard]] QString operator()(const QString &text) const
    {
        const QByteArray utf8 = text.toUtf8();
        // The returned buffer belongs to OpenCC: it is copied into a QString and then released
        // with opencc_convert_utf8_free rather than free.
        char *converted = opencc_convert_utf8(m_handle, utf8.constData(), size_t(utf8.size()));
        if (!converted)
            throw Error(u"OpenCC cannot convert %1: %2"_s.arg(text, QString::fromUtf8(opencc_error())));
        const QString result = QString::fromUtf8(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

private:
    opencc_t m_handle;
};

} // namespace

PoetrySummary buildPoetry(const QString &databasePath, const QString &dir, const QString &openccProfile)
{
    const SimplifiedConverter convert(openccProfile);
    Database db(databasePath, Database::OpenMode::Create);
    Transaction transaction(db);
    classics::recreatePoemTables(db);
    classics::PoemWriter writer(db);
    PoetrySummary summary;
    // std::cref lends the non-copyable converter to the reader by reference. perBook counts runs
    // of lines: a new pair starts whenever a line's book differs from the last pair's. A book
    // whose lines came in two separate runs would therefore appear twice.
    classics::readCorpus(classics::distFolder(dir), std::cref(convert), [&](const classics::PoemLine &line) {
        writer.add(line);
        if (summary.perBook.isEmpty() || summary.perBook.last().first != line.book)
            summary.perBook.append({line.book, 0});
        ++summary.perBook.last().second;
        ++summary.rows;
    });
    writer.finish();
    transaction.commit();
    return summary;
}

} // namespace orv::dict
