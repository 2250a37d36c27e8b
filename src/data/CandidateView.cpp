#include "CandidateView.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

void CandidateView::setSql(const QString &sql, const QVariantList &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void CandidateView::setFilter(const QString &filter)
{
    m_filter = filter;
    if (m_active)
        open();
}

QString CandidateView::effectiveSql() const
{
    if (m_filter.isEmpty())
        return m_sql;
    return u"SELECT * FROM (%1) WHERE %2"_s.arg(m_sql, m_filter);
}

void CandidateView::open()
{
    close();
    if (!m_db || !m_db->isOpen())
        throw DatabaseError(u"The database is not open"_s);
    Statement count = m_db->prepare(u"SELECT count(*) FROM (%1)"_s.arg(effectiveSql()));
    count.bindAll(m_params);
    m_count = count.step() ? count.int64(0) : 0;
    m_active = true;
    m_pos = 0;
    m_bof = true;
    m_eof = m_count == 0;
    scrolled();
}

void CandidateView::close()
{
    m_active = false;
    m_count = 0;
    m_pos = 0;
    m_eof = m_bof = true;
    m_pages.clear();
}

CandidateRow CandidateView::row(qint64 position) const
{
    if (!m_active || position < 0 || position >= m_count)
        return {};
    const qint64 page = position / PageSize;
    auto it = m_pages.constFind(page);
    if (it == m_pages.constEnd()) {
        if (m_pages.size() > 64)
            m_pages.clear();
        Statement st = m_db->prepare(u"SELECT * FROM (%1) LIMIT %2 OFFSET %3"_s.arg(effectiveSql()).arg(PageSize).arg(page * PageSize));
        st.bindAll(m_params);
        const int cId = st.columnIndex(u"id"_s), cName = st.columnIndex(u"Name"_s), cPY = st.columnIndex(u"PY"_s),
                  cYD = st.columnIndex(u"YD"_s), cPy1 = st.columnIndex(u"py1"_s), cWx = st.columnIndex(u"wuxing"_s),
                  cStrokes = st.columnIndex(u"strokes"_s), cSex = st.columnIndex(u"sex"_s),
                  cFn = st.columnIndex(u"fnORln"_s), cXiong = st.columnIndex(u"xiong"_s),
                  cFlag = st.columnIndex(u"Flag"_s);
        QList<CandidateRow> rows;
        while (st.step()) {
            CandidateRow r;
            r.id = st.int64(cId);
            r.name = st.text(cName);
            r.py = st.text(cPY);
            r.yd = st.text(cYD);
            r.py1 = st.text(cPy1);
            r.wuxing = st.text(cWx);
            r.strokes = st.value(cStrokes);
            r.sex = st.text(cSex);
            r.fnORln = st.text(cFn);
            r.xiong = st.value(cXiong);
            r.flag = st.int64(cFlag) != 0;
            rows << r;
        }
        it = m_pages.insert(page, rows);
    }
    const qint64 index = position - page * PageSize;
    return index < it->size() ? it->at(index) : CandidateRow{};
}

void CandidateView::setCurrentPosition(qint64 position)
{
    if (m_count == 0)
        return;
    m_pos = qBound<qint64>(0, position, m_count - 1);
    m_eof = m_bof = false;
    scrolled();
}

void CandidateView::first()
{
    m_pos = 0;
    m_bof = true;
    m_eof = m_count == 0;
    scrolled();
}

void CandidateView::last()
{
    m_pos = m_count > 0 ? m_count - 1 : 0;
    m_eof = true;
    m_bof = m_count == 0;
    scrolled();
}

void CandidateView::next()
{
    m_bof = false;
    if (m_pos + 1 < m_count)
        ++m_pos;
    else
        m_eof = true;
    scrolled();
}

void CandidateView::prior()
{
    m_eof = m_count == 0;
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
    scrolled();
}

CandidateRow CandidateView::currentRow() const
{
    return row(m_pos);
}

void CandidateView::setFlag(qint64 position, bool flag)
{
    const CandidateRow r = row(position);
    if (r.id == 0)
        return;
    m_db->exec(u"UPDATE tName SET Flag=? WHERE id=?"_s, {flag ? 1 : 0, r.id});
    m_pages.remove(position / PageSize);
}

void CandidateView::scrolled()
{
    if (afterScroll)
        afterScroll();
}

} // namespace orv
