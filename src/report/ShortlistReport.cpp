/*
 * Builds the shortlist report as one HTML page and writes it either as an HTML file or as PDF.
 * shortlistHtml puts the overview table first, then a heading and analysis table for each analysed
 * name; names without an analysis appear only in the overview. Both writers go through QSaveFile,
 * so the target changes only when commit succeeds. Every failure is thrown as the Error that
 * writeError builds.
 */
#include "ShortlistReport.h"

#include "AnalysisRows.h"
#include "Error.h"

#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Only the text is escaped, not the tag. Callers pass fixed tag names only.
QString cell(const QString &text, const QString &tag = u"td"_s)
{
    return u"<%1>%2</%1>"_s.arg(tag, text.toHtmlEscaped());
}

QString overviewTable(const QList<ShortlistName> &names)
{
    QString out = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>"_s;
    for (const QString &head : {u"名字"_s, u"拼音"_s, u"五行"_s, u"笔画"_s, u"评分"_s})
        out += cell(head, u"th"_s);
    out += u"</tr>"_s;
    for (const ShortlistName &n : names) {
        out += u"<tr>"_s + cell(n.fullName);
        // A name without an analysis fills the four remaining columns with one spanning notice, so
        // every row stays five columns wide.
        if (n.analysis)
            out += cell(n.analysis->pinyin()) + cell(nameElements(*n.analysis)) + cell(nameStrokes(*n.analysis))
                   + cell(scoreText(n.analysis->score.score));
        else
            out += u"<td colspan=\"4\">"_s + u"字典里查不全这个名字的字"_s.toHtmlEscaped() + u"</td>"_s;
        out += u"</tr>"_s;
    }
    return out + u"</table>"_s;
}

QString analysisTable(const NameAnalysis &analysis)
{
    QString out = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"_s;
    QString section;
    for (const AnalysisRow &row : analysisRows(analysis)) {
        // A heading row is added whenever the section differs from the previous row's. This
        // depends on analysisRows keeping each section's rows together; a section that reappeared
        // later would get a second heading.
        if (row.section != section) {
            section = row.section;
            out += u"<tr><th colspan=\"2\" align=\"left\" bgcolor=\"#eeeeee\">"_s + section.toHtmlEscaped()
                   + u"</th></tr>"_s;
        }
        // Labels unwrapped, so a copied line keeps its label whole.
        out += u"<tr><td style=\"white-space: nowrap\">"_s + row.label.toHtmlEscaped() + u"</td>"_s
               + cell(row.text) + u"</tr>"_s;
    }
    return out + u"</table>"_s;
}

Error writeError(const QString &path, const QSaveFile &file)
{
    // Native separators make the path read as the platform shows it, and the save file's own error
    // text says why the write failed.
    return Error(u"没能写入文件 %1（%2）。请换一个文件夹或文件名再试。"_s.arg(QDir::toNativeSeparators(path),
                                                                              file.errorString()));
}

} // namespace

QStringList reportFontFamilies()
{
    // WenQuanYi Micro Hei first: Noto Sans CJK maps the Kangxi radicals
    // (U+2F00…) to the glyphs of 一 人 火 子 …, and the PDF writer names each
    // glyph by its lowest code point, so a PDF in Noto would give 八十⼀数
    // for 八十一数 to a reader's search and copy. Noto stands in where Micro
    // Hei is missing (the package needs either).
    return {u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s};
}

QString shortlistHtml(const QList<ShortlistName> &names)
{
    const QString title = u"已选择的名字"_s;
    // The font families are joined into quoted CSS names, for example 'A', 'B', followed by a
    // generic sans-serif fallback.
    QString out = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + title
                  + u"</title><style>body { font-family: '%1', sans-serif; } "
                    "table { border-collapse: collapse; } th, td { vertical-align: top; }</style>"
                    "</head><body>\n"_s.arg(reportFontFamilies().join(u"', '"_s));
    out += u"<h1>"_s + title + u"</h1>\n"_s + overviewTable(names) + u'\n';
    for (const ShortlistName &n : names) {
        if (!n.analysis)
            continue;
        // page-break-before puts each analysed name on a fresh printed page. The heading text is
        // escaped as a whole.
        out += u"<h2 style=\"page-break-before: always\">"_s
               + u"%1（%2）%3 分"_s.arg(n.fullName, n.analysis->pinyin(), scoreText(n.analysis->score.score)).toHtmlEscaped()
               + u"</h2>\n"_s + analysisTable(*n.analysis) + u'\n';
    }
    out += u"<p>五格、三才、八十一数是民俗说法，仅供参考。</p>\n</body></html>\n"_s;
    return out;
}

void writeHtmlReport(const QString &path, const QString &html)
{
    QSaveFile file(path);
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure too. The short-circuit never reaches commit after an
    // earlier failure, so the uncommitted save file is discarded and the target is left untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw writeError(path, file);
}

void writePdfReport(const QString &path, const QString &html)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(path, file);
    // The writer draws into the open save file rather than into the path, so the PDF bytes also
    // reach the target only on commit.
    QPdfWriter pdf(&file);
    pdf.setTitle(u"已选择的名字"_s);
    pdf.setCreator(u"电脑Orvasel"_s);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                  QPageLayout::Millimeter));
    QTextDocument document;
    // The document's default font uses the same families as the page's CSS, at 10.5 points.
    QFont font;
    font.setFamilies(reportFontFamilies());
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&pdf); // its painter ends the PDF
    // The commit must follow print, because the PDF is complete only once printing has ended the
    // painter.
    if (!file.commit())
        throw writeError(path, file);
}

} // namespace orv
