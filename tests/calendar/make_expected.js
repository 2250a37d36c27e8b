// Makes tests/calendar/data/expected.tsv and terms.tsv: the expected values of
// an independent implementation, computed once and kept as fixed test data.
// Orvasel never runs this script and never depends on the package it uses.
//
// Made with lunar-javascript 1.7.7 (MIT), Node 20, installed outside the repository:
//   mkdir /tmp/lj && cd /tmp/lj && npm init -y && npm install lunar-javascript@1.7.7
//   NODE_PATH=/tmp/lj/node_modules node tests/calendar/make_expected.js tests/calendar/data
//
// The dates are drawn from a fixed seed, so the same command gives the same files.
'use strict';
const fs = require('fs');
const path = require('path');
const { Solar, LunarYear } = require('lunar-javascript');

const outDir = process.argv[2] || '.';
const TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
  '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];

// Where a birth lies within a minute of a term and this table's source and
// Orvasel place the term on different sides of the birth, the row says which
// result the tests expect and why: "field=value …; why". Filled in after
// comparing. In every case the term falls within the birth's minute (a birth
// is read as hh:mm:00) and the two computed moments differ by 16–32 s. All
// are after 2040, where most of that gap is ΔT, which for future years is a
// forecast (Orvasel: the Espenak–Meeus polynomial) that neither side can
// settle. Orvasel's own moment decides, so that the pillars it prints always
// agree with the term moment it prints beside them.
const ORVASEL_FIRST = 'Orvasel\'s term moment decides';
const DECISIONS = {
  '2041-02-03 19:25': `year=辛酉 month=庚寅 zodiacLichun=鸡; 立春 19:24:53 by Orvasel, 19:25:11 here: ${ORVASEL_FIRST}, the birth is 7 s after it`,
  '2042-06-05 20:38': `month=丙午; 芒种 20:37:59 by Orvasel, 20:38:15 here: ${ORVASEL_FIRST}, the birth is 1 s after it`,
  '2051-02-04 05:36': `year=辛未 month=庚寅 zodiacLichun=羊; 立春 05:35:46 by Orvasel, 05:36:14 here: ${ORVASEL_FIRST}, the birth is 14 s after it`,
  '2087-11-07 12:43': `month=辛亥; 立冬 12:42:56 by Orvasel, 12:43:13 here: ${ORVASEL_FIRST}, the birth is 4 s after it`,
  '2090-04-04 14:36': `month=庚辰; 清明 14:35:41 by Orvasel, 14:36:13 here: ${ORVASEL_FIRST}, the birth is 19 s after it`,
};

let seed = 20260204;
function random() { // mulberry32: small, seeded, the same on every Node
  seed = (seed + 0x6D2B79F5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (n) => Math.floor(random() * n);
const pad = (n) => String(n).padStart(2, '0');

function termTable(year) { // the 24 terms of a Gregorian year, 小寒 first
  const table = Solar.fromYmd(year, 7, 1).getLunar().getJieQiTable();
  return TERMS.map((name) => table[name === '冬至' ? 'DONG_ZHI' : name]);
}

// A Solar one whole minute from a term's moment: offset -1 is the minute
// before the one the term falls in, +1 the minute after it.
function nearTerm(term, offsetMinutes) {
  const t = new Date(Date.UTC(term.getYear(), term.getMonth() - 1, term.getDay(), term.getHour(),
    term.getMinute() + offsetMinutes));
  return Solar.fromYmdHms(t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(),
    t.getUTCMinutes(), 0);
}

const rows = [];
function add(kind, solar, note) {
  const s = Solar.fromYmdHms(solar.getYear(), solar.getMonth(), solar.getDay(), solar.getHour(), solar.getMinute(), 0);
  const key = `${s.getYear()}-${pad(s.getMonth())}-${pad(s.getDay())} ${pad(s.getHour())}:${pad(s.getMinute())}`;
  if (rows.some((r) => r[1] === key))
    return;
  const lunar = s.getLunar();
  const late = lunar.getEightChar();
  late.setSect(1); // the day changes at 23:00
  const midnight = s.getLunar().getEightChar();
  midnight.setSect(2); // the day changes at 00:00
  rows.push([kind, key, late.getYear(), late.getMonth(), late.getDay(), midnight.getDay(), late.getTime(),
    lunar.getYear(), Math.abs(lunar.getMonth()), lunar.getMonth() < 0 ? 1 : 0, lunar.getDay(),
    lunar.getYearShengXiaoExact(), lunar.getYearShengXiao(), note || '', DECISIONS[key] || '']);
}

// Spread: one date in each 20-month stretch of 1900-2100, any time of day.
for (let i = 0; i < 120; ++i) {
  const year = 1900 + Math.floor(i * 201 / 120);
  add('spread', Solar.fromYmdHms(year, 1 + pick(12), 1 + pick(28), pick(24), pick(60), 0));
}
// 立春: the minute before the term's minute, its minute, and the minute after.
for (let year = 1901; year <= 2100; year += 10) {
  const t = termTable(year)[2];
  for (const offset of [-1, 0, 1])
    add('lichun', nearTerm(t, offset), `立春 ${t.toYmdHms()}`);
}
// The other 节 (month changes), likewise.
for (let i = 0; i < 20; ++i) {
  const year = 1900 + pick(201);
  const k = (2 * (2 + pick(11))) % 24; // any 节 but 立春: 惊蛰 … 大雪, 小寒
  const t = termTable(year)[k];
  for (const offset of [-1, 0, 1])
    add('jie', nearTerm(t, offset), `${TERMS[k]} ${t.toYmdHms()}`);
}
// 23:00-23:59, and a few just after midnight.
for (let i = 0; i < 30; ++i)
  add('zishi', Solar.fromYmdHms(1900 + pick(201), 1 + pick(12), 1 + pick(28), 23, pick(60), 0));
for (let i = 0; i < 10; ++i)
  add('zishi', Solar.fromYmdHms(1900 + pick(201), 1 + pick(12), 1 + pick(28), 0, pick(60), 0));
// Leap months: the day before the leap month, its first day, a day inside it.
let leapYears = 0;
for (let year = 1900; year <= 2099 && leapYears < 30; year += 1 + pick(4)) {
  const leap = LunarYear.fromYear(year).getLeapMonth();
  if (leap === 0)
    continue;
  ++leapYears;
  const first = LunarYear.fromYear(year).getMonth(-leap).getFirstJulianDay();
  const start = Solar.fromJulianDay(first);
  add('leap', start.next(-1), `闰${leap}`);
  add('leap', Solar.fromYmdHms(start.getYear(), start.getMonth(), start.getDay(), pick(24), pick(60), 0), `闰${leap}`);
  add('leap', start.next(10 + pick(18)), `闰${leap}`);
}
// Between lunar new year and 立春 (the two zodiac conventions part), and first days of months.
for (let i = 0; i < 15; ++i) {
  const year = 1900 + 1 + pick(200);
  const newYear = LunarYear.fromYear(year).getMonth(1).getFirstJulianDay();
  const liChun = termTable(year)[2];
  const s = Solar.fromJulianDay(newYear);
  const day = s.isBefore(liChun) ? s : Solar.fromJulianDay(newYear - 1);
  add('newyear', Solar.fromYmdHms(day.getYear(), day.getMonth(), day.getDay(), 12, 0, 0));
}
for (let i = 0; i < 20; ++i) {
  const year = 1900 + 1 + pick(199);
  const month = LunarYear.fromYear(year).getMonth(1 + pick(12));
  const s = Solar.fromJulianDay(month.getFirstJulianDay());
  add('newmoon', Solar.fromYmdHms(s.getYear(), s.getMonth(), s.getDay(), 0, 30, 0));
}

const header = ['kind', 'birth', 'year', 'month', 'day23', 'day00', 'hour', 'lunarYear', 'lunarMonth', 'leap',
  'lunarDay', 'zodiacLichun', 'zodiacNewYear', 'note', 'decision'];
const lines = [
  '# Expected values from lunar-javascript 1.7.7 (MIT); made by tests/calendar/make_expected.js, see there.',
  '# birth: China Standard Time. day23: day pillar when the day changes at 23:00; day00: at 00:00.',
  '# leap: 1 in a leap month. note: the term nearby (as that package computes it) or the leap month.',
  '# decision: where Orvasel departs from the value given here, the field, its value and why.',
  header.join('\t'),
  ...rows.map((r) => r.join('\t'))];
fs.writeFileSync(path.join(outDir, 'expected.tsv'), lines.join('\n') + '\n');

const terms = ['# Moments of the 24 terms (China Standard Time) from lunar-javascript 1.7.7, 1900-2100.',
  'year\tterm\tmoment'];
for (let year = 1900; year <= 2100; ++year)
  termTable(year).forEach((t, i) => terms.push(`${year}\t${TERMS[i]}\t${t.toYmdHms()}`));
fs.writeFileSync(path.join(outDir, 'terms.tsv'), terms.join('\n') + '\n');
console.log(`${rows.length} dates, ${terms.length - 2} term moments`);
