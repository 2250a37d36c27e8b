#pragma once

// A small corpus in the chinese-poetry package's layout (dist/<book folder>/
// <file>.json), written into a folder by the test that needs it.
#include <QDir>
#include <QFile>
#include <QString>

namespace fixture {

inline bool writeFile(const QString &path, const QString &json)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(json.toUtf8()) > 0;
}

// Writes the corpus under prefix/node_modules/chinese-poetry/dist, as npm
// install --prefix leaves it, and returns the dist folder. 唐诗三百首 is in
// traditional characters, as the package ships it; 宋词 comes in two files
// whose number order differs from their name order.
inline QString writeCorpus(const QString &prefix)
{
    const QString dist = prefix + QStringLiteral("/node_modules/chinese-poetry/dist");
    bool ok = writeFile(dist + QStringLiteral("/shijing/shijing.json"), QStringLiteral(
        R"([{"title": "关雎", "chapter": "国风", "section": "周南",
             "content": ["关关雎鸠，在河之洲。窈窕淑女，君子好逑。", "悠哉悠哉，辗转反侧。"]}])"));
    ok = ok && writeFile(dist + QStringLiteral("/chuci/chuci.json"), QStringLiteral(
        R"([{"title": "离骚", "section": "离骚", "author": "屈原",
             "content": ["纷吾既有此内美兮，又重之以修能。", "彼尧、舜之耿介兮，既遵道而得路。"]}])"));
    ok = ok && writeFile(dist + QStringLiteral("/lunyu/lunyu.json"), QStringLiteral(
        R"([{"chapter": "学而篇", "paragraphs": ["子曰：“学而时习之，不亦说乎？”"]}])"));
    ok = ok && writeFile(dist + QStringLiteral("/quantangshi/唐诗三百首.json"), QStringLiteral(
        R"([{"author": "駱賓王", "title": "在獄詠蟬", "tags": ["唐诗三百首"],
             "paragraphs": ["西陸蟬聲唱，南冠客思侵。", "無人信高潔，誰爲表予心。"]}])"));
    ok = ok && writeFile(dist + QStringLiteral("/songci/ci.song.10000.json"), QStringLiteral(
        R"([{"author": "后人", "rhythmic": "后调", "paragraphs": ["淑女如云。"]}])"));
    ok = ok && writeFile(dist + QStringLiteral("/songci/ci.song.2000.json"), QStringLiteral(
        R"([{"author": "前人", "rhythmic": "前调", "paragraphs": ["清风明月，□□在。", "惟是有、一波湘水（一作江水）。"]}])"));
    // Files the build must leave alone.
    ok = ok && writeFile(dist + QStringLiteral("/songci/author.song.json"), QStringLiteral("{}"));
    ok = ok && writeFile(dist + QStringLiteral("/quantangshi/poet.tang.0.json"), QStringLiteral("[]"));
    return ok ? dist : QString();
}

} // namespace fixture
