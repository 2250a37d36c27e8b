#pragma once

#include "ShortlistNames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

// The faces the report sets its text in, first choice first: Chinese faces
// that go into the PDF whole, so it prints anywhere and its text can be
// searched and copied.
[[nodiscard]] QStringList reportFontFamilies();

// The shortlist as an HTML page: an overview table (name, pinyin, elements,
// strokes, score), then every line of each name's analysis, each name on a
// page of its own when printed. Every text is escaped.
[[nodiscard]] QString shortlistHtml(const QList<ShortlistName> &names);

// Write the page as UTF-8 HTML, or laid out on A4 pages as PDF. Atomic: the
// file is written beside the target and renamed over it, so a failure leaves
// an existing file as it was. Throws orv::Error naming the file on failure.
void writeHtmlReport(const QString &path, const QString &html);
void writePdfReport(const QString &path, const QString &html);

} // namespace orv
