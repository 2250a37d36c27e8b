#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orv {

// The shortlist file: GB18030 text (identical to GBK for every GBK character),
// lines ended by CR LF, no byte-order mark.

// The file's lines, split at CR LF, a lone CR or a lone LF. A text that ends
// with a line break gives a last empty element, so lines.join(u'\n') is the
// file's text with every break made one (what the shortlist memo shows).
// A missing file gives an empty list; an existing file that can't be read
// throws orv::Error.
[[nodiscard]] QStringList readShortlist(const QString &path);

// The memo text after the program adds one line at its end: an empty text or
// one ending with a line break gets the line and a break; any other text gets
// a break and the line, and then ends without a break.
[[nodiscard]] QString appendShortlistLine(const QString &text, const QString &line);

// The memo text without the last line that equals line (the line and its
// break); nothing when no line equals it. Breaks come back as \n.
[[nodiscard]] std::optional<QString> removeLastShortlistLine(const QString &text, const QString &line);

// Writes the memo text (breaks as \n, \r\n or \r) with every break as CR LF.
// Atomic: a temporary file beside it is renamed over it, so a crash or a full
// disk leaves the previous file whole. Throws orv::Error on failure.
void writeShortlist(const QString &path, const QString &text);

} // namespace orv
