/*
 * Loads the Unicode data files the dictionary builder needs: the radical list and the Unihan
 * tables, read as plain or bzip2-compressed text. readUnihan first maps radical numbers to
 * ideographs. It then takes the characters of the 2013 standard table from kTGH and fills in their
 * readings, definitions and traditional variants, which touch only characters already found. After
 * that, stroke and radical-stroke data are added for every code point that has them. Because of
 * this order, the 2013 table alone decides which characters have readings, and the count check
 * sees only table characters.
 */
#include "Unihan.h"

#include "Error.h"

#include <QDir>
#include <QFile>

#include <bzlib.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

QByteArray decompressBz2(const QByteArray &in, const QString &path)
{
    QByteArray out;
    // The output is pre-sized at six times the input only as a growth hint; decompressed text is
    // appended in chunks whatever its final size.
    out.reserve(in.size() * 6);
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
        throw Error(u"%1: cannot start bzip2 decompression"_s.arg(path));
    s.next_in = const_cast<char *>(in.constData());
    s.avail_in = unsigned(in.size());
    // Output is produced 64 KiB at a time into a reused buffer, and whatever each call wrote is
    // appended before its result is checked.
    static constexpr unsigned chunk = 1u << 16;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        s.next_out = buffer.data();
        s.avail_out = chunk;
        const int rc = BZ2_bzDecompress(&s);
        out.append(buffer.constData(), qsizetype(chunk - s.avail_out));
        if (rc == BZ_STREAM_END) {
            // End of a stream with no input left is the normal finish.
            if (s.avail_in == 0)
                break;
            // bzip2 files may hold several streams one after the other.
            char *next = s.next_in;
            const unsigned avail = s.avail_in;
            BZ2_bzDecompressEnd(&s);
            // A new stream needs a fresh decompressor state; the unread input position and count
            // are carried over from the finished one.
            s = bz_stream{};
            if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
                throw Error(u"%1: cannot start bzip2 decompression"_s.arg(path));
            s.next_in = next;
            s.avail_in = avail;
            continue;
        }
        // Running out of input while the output buffer still has room, without a stream end, means
        // the data stops early. A full output buffer only means more output may be pending, so the
        // loop goes round again.
        if (rc != BZ_OK || (s.avail_in == 0 && s.avail_out != 0)) {
            BZ2_bzDecompressEnd(&s);
            throw Error(u"%1: damaged or truncated bzip2 data (code %2)"_s.arg(path).arg(rc));
        }
    }
    BZ2_bzDecompressEnd(&s);
    return out;
}

// Calls fn(codePoint, field, value) for every data line of a Unihan file.
void forEachUnihanLine(const QByteArray &data,
                       const std::function<void(char32_t, QByteArrayView, QByteArrayView)> &fn)
{
    qsizetype pos = 0;
    const qsizetype size = data.size();
    while (pos < size) {
        // A last line without a newline runs to the end of the data, and pos then passes size so
        // the loop ends.
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            end = size;
        const QByteArrayView line(data.constData() + pos, end - pos);
        pos = end + 1;
        // Data lines look like "U+4E00<tab>field<tab>value"; comments, blank lines and lines with
        // fewer than two tabs are skipped.
        if (!line.startsWith("U+"))
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (tab2 < 0)
            continue;
        bool ok = false;
        // The hex digits between "U+" and the first tab give the code point; a line whose code
        // point does not parse is skipped.
        const uint cp = line.sliced(2, tab1 - 2).toUInt(&ok, 16);
        if (!ok)
            continue;
        QByteArrayView value = line.sliced(tab2 + 1);
        // Trailing carriage returns are removed so that files with CRLF line ends give the same
        // values.
        if (value.endsWith('\r'))
            value.chop(1);
        fn(char32_t(cp), line.sliced(tab1 + 1, tab2 - tab1 - 1), value);
    }
}

} // namespace

// radical and residual must point to valid ints; simplified may be null. Without a dot nothing is
// written and false is returned. With a dot, both outputs are written even when one of the numbers
// fails to parse.
bool parseRadicalStroke(QByteArrayView rs, int *radical, int *residual, bool *simplified)
{
    const qsizetype space = rs.indexOf(' ');
    if (space >= 0)
        rs = rs.first(space); // the first value is the primary one
    const qsizetype dot = rs.indexOf('.');
    if (dot < 0)
        return false;
    QByteArrayView rad = rs.first(dot);
    // Example: "120'.3" gives the radical text "120'", so simplified is true; the apostrophe is
    // stripped to give radical 120 and residual 3.
    if (simplified)
        *simplified = rad.endsWith('\'');
    while (rad.endsWith('\''))
        rad.chop(1);
    bool ok1 = false;
    bool ok2 = false;
    *radical = rad.toInt(&ok1);
    *residual = rs.sliced(dot + 1).toInt(&ok2);
    return ok1 && ok2;
}

QByteArray readUnicodeFile(const QString &dir, const QString &name)
{
    const QString bz2 = QDir(dir).filePath(name + u".bz2"_s);
    const QString plain = QDir(dir).filePath(name);
    // The compressed file wins when both forms exist; the error names whichever file was tried.
    const bool compressed = QFile::exists(bz2);
    QFile file(compressed ? bz2 : plain);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2 (install Debian's unicode-data package)"_s.arg(file.fileName(), file.errorString()));
    const QByteArray data = file.readAll();
    return compressed ? decompressBz2(data, bz2) : data;
}

const CharData &Unihan::at(char32_t cp) const
{
    // Code points without data get a shared empty record, so tgh and totalStrokes read as 0 and
    // the lists read as empty instead of failing.
    static const CharData none;
    const auto it = chars.constFind(cp);
    return it == chars.cend() ? none : *it;
}

Unihan readUnihan(const QString &dir)
{
    Unihan u;
    {
        const QStringList lines = QString::fromUtf8(readUnicodeFile(dir, u"CJKRadicals.txt"_s)).split(u'\n');
        for (const QString &line : lines) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(u';');
            if (f.size() < 3)
                continue;
            QString key = f.at(0).trimmed();
            const bool simplified = key.endsWith(u'\'');
            if (simplified)
                key.chop(1);
            bool ok1 = false;
            bool ok2 = false;
            const int number = key.toInt(&ok1);
            const uint cp = f.at(2).trimmed().toUInt(&ok2, 16);
            if (ok1 && ok2)
                (simplified ? u.simplifiedRadicalChar : u.radicalChar).insert(number, char32_t(cp));
        }
        // The third semicolon-separated field is taken as the code point. A trailing apostrophe on
        // the number sends the entry to the simplified map. The count of distinct full-form
        // numbers must be exactly 214, since a repeated number overwrites.
        if (u.radicalChar.size() != 214)
            throw Error(u"CJKRadicals.txt: %1 Kangxi radicals found, 214 expected"_s.arg(u.radicalChar.size()));
    }

    // Only kTGH values of the 2013 table make entries, as "2013:" followed by the number; this
    // pass decides which characters the later reading and variant passes fill in.
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_OtherMappings.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          if (field == "kTGH" && value.startsWith("2013:"))
                              u.chars[cp].tgh = value.sliced(5).toInt();
                      });
    // The count is checked here, before the stroke passes add entries for every ideograph they
    // mention.
    if (u.chars.size() < 8000)
        throw Error(u"Unihan: only %1 characters of the 2013 standard table found"_s.arg(u.chars.size()));

    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_Readings.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          // find rather than operator[]: readings, definitions and variants are
                          // kept only for characters already taken from the table.
                          const auto it = u.chars.find(cp);
                          if (it == u.chars.end())
                              return;
                          if (field == "kTGHZ2013") {
                              for (const QString &item : QString::fromUtf8(value).split(u' ', Qt::SkipEmptyParts)) {
                                  // The reading is the part of each space-separated item after its
                                  // first colon. It is put in NFC so that precomposed and
                                  // combining tone marks compare equal, and repeats are dropped
                                  // while the order is kept.
                                  const QString reading = item.section(u':', 1).normalized(QString::NormalizationForm_C);
                                  if (!reading.isEmpty() && !it->readings.contains(reading))
                                      it->readings << reading;
                              }
                          } else if (field == "kDefinition") {
                              it->definition = QString::fromUtf8(value);
                          } else if (field == "kMandarin") {
                              it->mandarin = QString::fromUtf8(value).section(u' ', 0, 0).normalized(QString::NormalizationForm_C);
                          }
                      });
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_Variants.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          const auto it = u.chars.find(cp);
                          if (it == u.chars.end() || field != "kTraditionalVariant")
                              return;
                          // Only space-separated items that start with "U+" and parse as hex
                          // become traditional forms; any other item is skipped.
                          for (const QByteArray &v : value.toByteArray().split(' ')) {
                              bool ok = false;
                              const uint t = v.startsWith("U+") ? v.mid(2).toUInt(&ok, 16) : 0;
                              if (ok)
                                  it->traditional << char32_t(t);
                          }
                      });
    // Stroke and radical data of every ideograph: the table's characters,
    // their traditional forms and the radicals themselves all need it.
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_IRGSources.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          // operator[] adds a record for any code point with stroke data, so
                          // radicals and traditional forms have strokes even outside the table.
                          // Only the first of several stroke counts is kept.
                          if (field == "kTotalStrokes") {
                              const qsizetype space = value.indexOf(' ');
                              u.chars[cp].totalStrokes = (space < 0 ? value : value.first(space)).toInt();
                          } else if (field == "kRSUnicode") {
                              u.chars[cp].rsUnicode = value.toByteArray();
                          }
                      });
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_RadicalStrokeCounts.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          if (field == "kRSKangXi")
                              u.chars[cp].rsKangXi = value.toByteArray();
                      });
    return u;
}

} // namespace orv::dict
