// libFuzzer target: the .xlsx reader (libzip and QXmlStreamReader) through
// WorkbookReader::open. Two kinds of input:
//  - a whole file, beginning as a zip ("PK\3\4"): read as it is;
//  - XML parts, separated by NUL bytes: the first is the sheet, the second
//    (if any) the shared strings, the third (if any) the workbook part; they
//    are put into a package of stored (uncompressed) parts around them, so
//    that libFuzzer's mutations and the XML dictionary (xlsx.dict) reach the
//    XML's structure instead of breaking the compressed stream.
// The program reads an .xlsx in its reader (velmora-reader); here it is read
// in this process, so that libFuzzer sees the reading's coverage and its
// memory: a workbook that gets past the counting and takes memory shows as a
// finding under -rss_limit_mb, instead of ending in the reader's own limit.
#include "FuzzWorkbook.h"

#include "platform/reader/Reading.h"
#include "platform/workbook/WorkbookSource.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <zip.h>

#include <cstring>

namespace {

const char* const Rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char* const WorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";
const char* const Workbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
    "name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

// The package around the parts, as a file's bytes; empty when libzip fails.
QByteArray package(const QList<QByteArray>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!zip) {
        if (buffer) zip_source_free(buffer);
        zip_error_fini(&error);
        return {};
    }
    zip_source_keep(buffer);
    const QByteArray sheet = parts.value(0);
    const QByteArray shared = parts.value(1);
    const QByteArray workbook = parts.size() > 2 ? parts[2] : QByteArray(Workbook);
    const std::pair<const char*, QByteArray> entries[] = {
        {"_rels/.rels", QByteArray(Rels)},
        {"xl/_rels/workbook.xml.rels", QByteArray(WorkbookRels)},
        {"xl/workbook.xml", workbook},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", shared},
    };
    for (const auto& [name, bytes] : entries) {
        if (bytes.isEmpty() && std::strcmp(name, "xl/sharedStrings.xml") == 0) continue;
        zip_source_t* s = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = s ? zip_file_add(zip, name, s, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) zip_source_free(s);
        else zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray out;
    if (zip_close(zip) == 0 && zip_source_open(buffer) == 0) {
        char chunk[65536];
        zip_int64_t n;
        while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, qsizetype(n));
        zip_source_close(buffer);
    } else if (zip_get_error(zip)) {
        zip_discard(zip);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::workbook::detail::setReadHere(nullptr, velmora::workbook::detail::readXlsx);
    // An .xls among the inputs goes to the reader of this build.
    velmora::workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
        velmora::fuzz::readWorkbook(data, size, "input.xlsx");
        return 0;
    }
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QByteArray file = package(parts.mid(0, 3));
    if (file.isEmpty()) return -1;
    velmora::fuzz::readWorkbook(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()),
                                "input.xlsx");
    return 0;
}
