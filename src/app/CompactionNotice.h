#pragma once

#include <QString>

class QWidget;

// Compacts the data file as orv::CompactDataFile does, on a worker thread while
// the window waits; when it takes more than half a second a small note
// (objectName "CompactionNotice": 正在整理数据文件…) shows over the window until
// it ends. Its DatabaseError is thrown here. User input waits meanwhile.
void CompactShowingWait(const QString &path, QWidget *over);
