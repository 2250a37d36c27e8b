// The shortlist judged and written out: which names a shortlist holds, the
// HTML report's content, the PDF's text (through pdftotext when installed),
// and a report that cannot be written.
#include "AnalysisRows.h"
#include "DictionaryFacts.h"
#include "DictionaryFixture.h"
#include "Error.h"
#include "ShortlistNames.h"
#include "ShortlistReport.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace orv;

class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DictionaryFacts m_facts;

    // 刘德华, 欧阳明 and 王子涵 judged for the surname 刘.
    QList<ShortlistName> threeNames() const
    {
        return analyseShortlist(m_facts, u"刘"_s, {u"刘德华"_s, u"欧阳明"_s, u"王子涵"_s}, ScoreOptions());
    }

    static QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Database db(m_dir.filePath(u"dict.db"_s), Database::OpenMode::Create);
        fixture::makeDictionary(db, true);
        m_facts = DictionaryFacts::load(db);
    }

    void namesOfTheShortlist_data()
    {
        QTest::addColumn<QString>("surname"); // the surname record
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names"); // as the table lists them
        QTest::addColumn<QStringList>("pinyin"); // "" for a name the dictionary cannot judge
        QTest::newRow("the record's surname, its reading as a surname")
            << u"华"_s << QStringList{u"华光"_s} << QStringList{u"华光"_s} << QStringList{u"huà guāng"_s};
        QTest::newRow("given characters in their name reading")
            << u"刘"_s << QStringList{u"刘华"_s, u"刘行"_s} << QStringList{u"刘华"_s, u"刘行"_s}
            << QStringList{u"liú huá"_s, u"liú xíng"_s};
        QTest::newRow("another surname: a compound one, else the first character")
            << u"刘"_s << QStringList{u"欧阳明"_s, u"王子涵"_s} << QStringList{u"欧阳明"_s, u"王子涵"_s}
            << QStringList{u"ōu yáng míng"_s, u"wáng zǐ hán"_s};
        QTest::newRow("a two-character record's surname")
            << u"司马"_s << QStringList{u"司马光"_s} << QStringList{u"司马光"_s} << QStringList{u"sī mǎ guāng"_s};
        QTest::newRow("blank lines, blanks around and repeats skipped")
            << u"刘"_s << QStringList{u""_s, u" 刘德 "_s, u"刘德"_s, u"  "_s, u"刘安"_s}
            << QStringList{u"刘德"_s, u"刘安"_s} << QStringList{u"liú dé"_s, u"liú ān"_s};
        QTest::newRow("characters the dictionary lacks, too long, no given name")
            << u"刘"_s << QStringList{u"刘龘"_s, u"刘德华安"_s, u"刘"_s, u"刘德"_s}
            << QStringList{u"刘龘"_s, u"刘德华安"_s, u"刘"_s, u"刘德"_s} << QStringList{u""_s, u""_s, u""_s, u"liú dé"_s};
    }
    void namesOfTheShortlist()
    {
        QFETCH(QString, surname);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QFETCH(QStringList, pinyin);
        const QList<ShortlistName> got = analyseShortlist(m_facts, surname, lines, ScoreOptions());
        QStringList gotNames, gotPinyin;
        for (const ShortlistName &n : got) {
            gotNames << n.fullName;
            gotPinyin << (n.analysis ? n.analysis->pinyin() : QString());
            if (n.analysis)
                QCOMPARE(n.analysis->fullName(), n.fullName);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotPinyin, pinyin);
    }

    void analysisRowsLineUpAcrossNames()
    {
        // One label per line, the same labels in the same order for names of
        // the same shape, and the texts that tell them apart.
        const QList<ShortlistName> names = threeNames();
        QCOMPARE(names.size(), 3);
        const QList<AnalysisRow> a = analysisRows(*names.at(0).analysis);
        const QList<AnalysisRow> b = analysisRows(*names.at(2).analysis);
        QStringList labelsA, labelsB;
        for (const AnalysisRow &r : a)
            labelsA << r.section + u'/' + r.label;
        for (const AnalysisRow &r : b)
            labelsB << r.section + u'/' + r.label;
        QCOMPARE(labelsA, labelsB);
        for (const QString &label : {u"概要/评分"_s, u"评分/寓意"_s, u"评分/五格（民俗参考）"_s, u"字义/姓"_s, u"字义/名（一）"_s,
                                     u"字义/名（二）"_s, u"音律/平仄"_s, u"音律/谐音"_s, u"五格（民俗参考）/三才"_s,
                                     u"八十一数（民俗参考）/天格"_s, u"八十一数（民俗参考）/外格"_s})
            QVERIFY2(labelsA.count(label) == 1, qPrintable(label));
        QCOMPARE(a.at(labelsA.indexOf(u"字义/名（一）"_s)).text.left(4), u"德 dé"_s);
        QVERIFY(a.at(labelsA.indexOf(u"字义/名（一）"_s)).text.contains(u"品行，德行"_s));
        // 刘德华: 天 16, 人 30, 地 29, 总 44, 外 15 on naming strokes 15 15 14.
        QCOMPARE(a.at(labelsA.indexOf(u"五格（民俗参考）/五格"_s)).text, u"天16 人30 地29 总44 外15"_s);
        QVERIFY(a.at(labelsA.indexOf(u"八十一数（民俗参考）/人格"_s)).text.startsWith(u"30 "_s));
        QCOMPARE(nameElements(*names.at(0).analysis), u"火火水"_s);
        QCOMPARE(nameStrokes(*names.at(0).analysis), u"6 15 6"_s);
    }

    void htmlReport()
    {
        QList<ShortlistName> names = threeNames();
        names.append({u"刘<b>&"_s, std::nullopt}); // a line typed into the memo by hand
        const QString html = shortlistHtml(names);
        const QString path = m_dir.filePath(u"report.html"_s);
        writeHtmlReport(path, html);
        const QString written = readAll(path);
        QCOMPARE(written, html);
        QVERIFY(written.contains(u"<meta charset=\"utf-8\">"_s));
        // Every line of every name's analysis, each name once in the overview
        // and once as a heading.
        for (const ShortlistName &n : std::as_const(names)) {
            if (!n.analysis)
                continue;
            QCOMPARE(written.count(u"<td>"_s + n.fullName + u"</td>"_s), 2); // the overview, the 姓名 line
            QVERIFY(written.contains(u"<h2"_s) && written.contains(n.fullName + u"（"_s + n.analysis->pinyin()));
            for (const AnalysisRow &row : analysisRows(*n.analysis))
                QVERIFY2(written.contains(row.text.toHtmlEscaped()), qPrintable(row.text));
        }
        // Text is text, never markup.
        QVERIFY(written.contains(u"刘&lt;b&gt;&amp;"_s));
        QVERIFY(!written.contains(u"刘<b>"_s));
    }

    void pdfReport()
    {
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QList<ShortlistName> names = threeNames();
        const QString path = m_dir.filePath(u"report.pdf"_s);
        writePdfReport(path, shortlistHtml(names));

        QProcess text;
        text.start(pdftotext, {u"-layout"_s, path, u"-"_s});
        QVERIFY(text.waitForFinished());
        QCOMPARE(text.exitCode(), 0);
        // Blanks and line breaks are where the layout put them.
        QString out = QString::fromUtf8(text.readAllStandardOutput());
        out.remove(QRegularExpression(u"\\s"_s));
        // Every line of every name's analysis, as a reader would copy it out.
        for (const ShortlistName &n : names) {
            QVERIFY2(out.contains(n.fullName), qPrintable(n.fullName));
            for (const AnalysisRow &row : analysisRows(*n.analysis)) {
                QString text = row.text;
                text.remove(QRegularExpression(u"\\s"_s));
                QVERIFY2(out.contains(row.label) && out.contains(text), qPrintable(row.label + u' ' + row.text));
            }
        }
        QVERIFY(out.contains(u"天16人30地29总44外15"_s));
        QVERIFY(out.contains(u"品行，德行"_s));

        // A4, the Chinese face carried in the file.
        QProcess info;
        info.start(QStandardPaths::findExecutable(u"pdfinfo"_s), {path});
        QVERIFY(info.waitForFinished());
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"(A4)"_s));
        QProcess fonts;
        fonts.start(QStandardPaths::findExecutable(u"pdffonts"_s), {path});
        QVERIFY(fonts.waitForFinished());
        const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(fontList.contains(u"WenQuanYi"_s) || fontList.contains(u"NotoSansCJK"_s), qPrintable(fontList));
    }

    void unwritableReport_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("html") << false;
        QTest::newRow("pdf") << true;
    }
    void unwritableReport()
    {
        QFETCH(bool, pdf);
        // A folder that is a file: no one, root included, can write below it.
        const QString notAFolder = m_dir.filePath(u"plain-file"_s);
        {
            QFile f(notAFolder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString path = notAFolder + (pdf ? u"/report.pdf"_s : u"/report.html"_s);
        try {
            (pdf ? writePdfReport : writeHtmlReport)(path, shortlistHtml(threeNames()));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(path));
    }
};

// QPdfWriter and the text layout need a Gui application (offscreen under ctest).
QTEST_MAIN(TestReport)
#include "tst_report.moc"
