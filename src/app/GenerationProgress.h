#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

// The bar under the candidate grid while a generation run writes its rows:
// how many are written, how many the run will write, the rate and the time left.
class GenerationProgress : public QProgressBar
{
    Q_OBJECT
public:
    explicit GenerationProgress(QWidget *parent = nullptr);

    void start();
    void report(qint64 written, qint64 expected);
    void finish() { hide(); }

    // "已写 N / 共 M 个名字，每秒 R 个，约剩 T 秒"; without a rate yet (nothing
    // written, no time gone) only the counts.
    [[nodiscard]] static QString describe(qint64 written, qint64 expected, qint64 elapsedMs);

private:
    QElapsedTimer m_clock;
};
