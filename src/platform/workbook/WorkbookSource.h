#pragma once
// The two file formats behind WorkbookReader. Internal to the workbook
// library.
#include "WorkbookError.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velmora::workbook::detail {

class Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    // Loads the cells of sheet `index` (from 0), dropping those of the
    // sheet loaded before. Throws WorkbookError.
    virtual void select(int index) = 0;
    // Text of a cell of the loaded sheet; row and column from 1.
    virtual QString cell(int row, int column) const = 0;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
};

std::unique_ptr<Source> openXls(const QString& path);
std::unique_ptr<Source> openXlsx(const QString& path);

} // namespace velmora::workbook::detail
