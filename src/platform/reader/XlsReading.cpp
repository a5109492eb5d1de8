// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) workbooks through FreeXL.
// FreeXL converts BIFF5 text from the workbook's code page to UTF-8.
//
// FreeXL trusts the structure of a file: a damaged file can make it read
// through bad pointers, and a few kilobytes can make it set aside gigabytes.
// So the program runs FreeXL only in its reader (Reader.h), never in a
// process that holds anything of the school's: the reader reads the whole
// workbook and sends every sheet and cell back, each shared text once
// however many cells show it.
#include "Reading.h"

#include "platform/workbook/WorkbookReader.h"

#include <freexl.h>

#include <QByteArray>

#include <cstring>
#include <unordered_map>

#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

using Kind = WorkbookError::Kind;

// Plain system calls and FreeXL, no Qt object but the name of the file.

// Characters of a UTF-8 text, counted up to limit + 1.
size_t utf8Characters(const char* text, size_t limit) {
    size_t count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if ((*p & 0xC0) != 0x80 && ++count > limit) break;
    return count;
}

// FreeXL's answer as the status of the end record.
qint32 statusOf(int rc) {
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return StatusError + qint32(Kind::NotFound);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return StatusError + qint32(Kind::NotAWorkbook);
    // Any other FreeXL error, memory beyond the budget among them: the file
    // is not a sound workbook.
    default: return StatusError + qint32(Kind::Damaged);
    }
}

} // namespace

qint32 readXls(int fd, RecordWriter& out, const ReaderLimits& limits) {
    // FreeXL opens a workbook by its name only: the descriptor's name, which
    // the reader answers with the descriptor itself (Reader.cpp).
    const QByteArray path = descriptorPath(fd);
    const void* handle = nullptr;
    int rc = freexl_open(path.constData(), &handle);
    // FreeXL has its own copy now, or never will.
    if (!descriptorTaken(fd)) ::close(fd);
    if (rc != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return statusOf(rc);
    }
    qint32 status = StatusOk;
    unsigned int info = 0;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        status = StatusEncrypted;
    } else if ((rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) {
        status = statusOf(rc);
    } else if (count == 0) {
        status = StatusNoSheets; // every workbook has a sheet
    } else if (qint64(count) > limits.budget.sheets) {
        status = StatusTooLarge;
    }
    // Texts already sent, by FreeXL's own copy of a shared text: the same
    // shared text has the same address in every cell that shows it.
    struct Sent {
        quint32 id;
        size_t characters;
    };
    std::unordered_map<const char*, Sent> sent;
    quint32 texts = 0;
    qint64 cells = 0;
    qint64 rowsWithValues = 0;
    qint64 characters = 0;
    const auto sendText = [&](const char* text, size_t bytes, size_t chars) {
        characters += qint64(chars);
        out.record('X', text, bytes);
        return texts++;
    };
    for (unsigned int i = 0; status == StatusOk && i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name)) != FREEXL_OK ||
            (rc = freexl_select_active_worksheet(handle, static_cast<unsigned short>(i))) != FREEXL_OK) {
            status = statusOf(rc);
            break;
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK) {
            status = statusOf(rc);
            break;
        }
        const bool tooLarge = qint64(rows) * columns > limits.budget.sheetCells;
        const size_t nameLength = name ? std::min<size_t>(std::strlen(name), MaxSheetNameBytes) : 0;
        characters += qint64(nameLength);
        char head[7];
        const quint32 r32 = rows;
        std::memcpy(head, &r32, 4);
        std::memcpy(head + 4, &columns, 2);
        head[6] = char(tooLarge ? SheetTooLarge : 0);
        out.record('S', head, sizeof head, name, nameLength);
        if (tooLarge) continue;
        for (unsigned int r = 0; status == StatusOk && r < rows; ++r) {
            bool rowCounted = false;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                if (v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE) {
                    const double number = v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value;
                    out.cell('N', r + 1, quint16(c + 1), &number, sizeof number);
                    ++cells;
                } else if ((v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT ||
                            v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME ||
                            v.type == FREEXL_CELL_TIME) &&
                           v.value.text_value) {
                    const char* text = v.value.text_value;
                    quint32 id;
                    const auto known = v.type == FREEXL_CELL_SST_TEXT ? sent.find(text) : sent.end();
                    if (known != sent.end()) {
                        id = known->second.id;
                        characters += qint64(known->second.characters);
                    } else {
                        const size_t chars = utf8Characters(text, WorkbookReader::MaxCellCharacters);
                        if (chars > WorkbookReader::MaxCellCharacters) {
                            status = StatusTextTooLong;
                            break;
                        }
                        id = sendText(text, std::strlen(text), chars);
                        characters += qint64(chars);
                        if (v.type == FREEXL_CELL_SST_TEXT) sent.emplace(text, Sent{id, chars});
                    }
                    out.cell('R', r + 1, quint16(c + 1), &id, sizeof id);
                    ++cells;
                } else {
                    continue;
                }
                if (!rowCounted) {
                    rowCounted = true;
                    ++rowsWithValues;
                }
                if (cells > limits.budget.cells || rowsWithValues > limits.budget.rows ||
                    characters > limits.budget.characters) {
                    status = StatusTooLarge;
                    break;
                }
            }
        }
        if (status == StatusOk && characters > limits.budget.characters) status = StatusTooLarge;
    }
    freexl_close(handle);
    return status;
}

} // namespace velmora::workbook::detail
