#pragma once

#include <QObject>

class QLineEdit;
class QPlainTextEdit;

namespace orv {

class Session;
enum class WordListFormat;

// The test page's word-list importers: the memo's lines, in one of the
// formats, into the dictionary's word tables.
class WordListPage : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QPlainTextEdit *lines = nullptr; // the lines to load; keeps those not stored
        QLineEdit *flag = nullptr;       // the BF value
        QLineEdit *element = nullptr;    // the WuXing value
    };
    WordListPage(Session &session, const Widgets &widgets, QObject *parent = nullptr);

    // Loads the lines; the ones not stored stay in the memo, to be corrected
    // and loaded again. Failures of the one-by-one format are told a dialog
    // each; the others' are thrown together.
    void import(WordListFormat format);
    void selectAll();

private:
    Session &m_session;
    Widgets m_w;
};

} // namespace orv
