#pragma once
// What both fuzz targets do with one input: write it to a file and read it
// the way the imports do, through WorkbookReader::open, then every sheet
// and the cells an import looks at. Any WorkbookError is a proper answer;
// a crash, a sanitizer report, a hang or memory past libFuzzer's limit is a
// finding.
#include "platform/workbook/WorkbookReader.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>

namespace velmora::fuzz {

inline void readWorkbook(const uint8_t* data, size_t size, const char* fileName) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(fileName));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    using workbook::WorkbookError;
    using workbook::WorkbookReader;
    WorkbookReader reader;
    try {
        reader.open(path);
    } catch (const WorkbookError&) {
        return;
    }
    const QStringList names = reader.sheetNames();
    for (const QString& name : names.mid(0, 200)) {
        try {
            reader.selectSheet(name);
        } catch (const WorkbookError&) {
            continue;
        }
        // The title, course and section cells, the header row and the
        // first student rows of a courses sheet; the tracks sheet's columns.
        size_t sum = 0;
        for (const char* a1 : {"I17", "C8", "C12", "D5", "A1", "XFD1048576"}) sum += size_t(reader.cell(QLatin1String(a1)).size());
        const int rows = std::min(reader.rowCount(), 200);
        const int columns = std::min(reader.columnCount(), 30);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) sum += size_t(reader.cell(r, c).size());
        if (sum == size_t(-1)) __builtin_trap(); // keeps the reads
    }
}

} // namespace velmora::fuzz
