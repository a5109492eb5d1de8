// Excel workbooks (.xlsx, Office Open XML) through libzip and
// QXmlStreamReader, read in the program's reader (Reader.h). The
// parts are found through the package relationships: _rels/.rels names the
// workbook part, its relationships name the sheets and the shared strings.
// XML is streamed from the zip in chunks; the reader keeps the shared
// strings and the cells of one sheet at a time, and sends each sheet's cells
// once it is read.
//
// What the workbook costs is counted as it is read, against the reader's
// budget: bytes of XML, elements (empty ones too), shared strings (empty
// ones too), cells, rows and characters, comments, CDATA sections and
// processing instructions among them. The XML's structure is bounded as
// well: no spreadsheet program writes a DOCTYPE, so one is refused at once,
// as are elements nested deeper than MaxXmlDepth and a single token (a
// comment, a text, a tag) longer than MaxXmlTokenBytes, which the XML
// reader would hold whole before it reports any of it.
#include "Reading.h"

#include "platform/workbook/CellText.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

using Kind = WorkbookError::Kind;

WorkbookError damaged() { return WorkbookError::make(Kind::Damaged); }

// ------------------------------------------------------------------ package

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
// Owned handles: closed on every path, a throw from a constructor included.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

// The size of the zip's central directory, from its end record (zip64 or
// not); -1 when there is none to be found (libzip then says what is wrong).
// libzip keeps an entry in memory for each one the directory lists, so a
// directory far larger than a workbook's is refused before it is read.
qint64 centralDirectorySize(int fd) {
    const auto readAt = [fd](qint64 at, qint64 length) {
        QByteArray bytes(length, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, bytes.data(), size_t(length), off_t(at));
        bytes.truncate(n < 0 ? 0 : qsizetype(n));
        return bytes;
    };
    const off_t end0 = ::lseek(fd, 0, SEEK_END);
    if (end0 < 0) return -1;
    const qint64 size = end0;
    const qint64 tail = std::min<qint64>(size, 22 + 65535 + 20);
    const QByteArray bytes = readAt(size - tail, tail);
    const auto u32 = [](const char* p) {
        quint32 v;
        std::memcpy(&v, p, 4);
        return qFromLittleEndian(v);
    };
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || bytes.size() - end < 22) return -1;
    const quint32 directory = u32(bytes.constData() + end + 12);
    if (directory != 0xFFFFFFFFu) return directory;
    // zip64: the locator just before the end record gives the zip64 end record.
    if (end < 20 || bytes.mid(end - 20, 4) != QByteArray("PK\x06\x07", 4)) return -1;
    quint64 at;
    std::memcpy(&at, bytes.constData() + end - 20 + 8, 8);
    at = qFromLittleEndian(at);
    if (at > quint64(size)) return -1;
    const QByteArray record = readAt(qint64(at), 56);
    if (record.size() < 56 || !record.startsWith(QByteArray("PK\x06\x06", 4))) return -1;
    quint64 directory64;
    std::memcpy(&directory64, record.constData() + 40, 8);
    directory64 = qFromLittleEndian(directory64);
    return directory64 > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                     : qint64(directory64);
}

// The workbook's descriptor as libzip's source of bytes, read with pread:
// no new descriptor, no stream, nothing but reading what is open (libzip's
// own zip_fdopen would duplicate the descriptor, which the reader may not).
class DescriptorSource {
public:
    // Takes the descriptor; its size is where it ends (-1 when it cannot be
    // told).
    explicit DescriptorSource(int fd) : fd_(fd), size_(::lseek(fd, 0, SEEK_END)) { zip_error_init(&error_); }
    ~DescriptorSource() {
        zip_error_fini(&error_);
        ::close(fd_);
    }
    DescriptorSource(const DescriptorSource&) = delete;
    DescriptorSource& operator=(const DescriptorSource&) = delete;

    int fd() const { return fd_; }
    zip_int64_t size() const { return size_; }

    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<DescriptorSource*>(self)->run(data, length, command);
    }

private:
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN: offset_ = 0; return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t left = offset_ < size_ ? zip_uint64_t(size_ - offset_) : 0;
            ssize_t n;
            do {
                n = ::pread(fd_, data, size_t(std::min(length, left)), off_t(offset_));
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                zip_error_set(&error_, ZIP_ER_READ, errno);
                return -1;
            }
            offset_ += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) break;
            zip_stat_t* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(size_);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(zip_uint64_t(offset_), zip_uint64_t(size_), data,
                                                                  length, &error_);
            if (at < 0) return -1;
            offset_ = at;
            return 0;
        }
        case ZIP_SOURCE_TELL: return offset_;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default: break;
        }
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }

    const int fd_;
    const zip_int64_t size_;
    zip_int64_t offset_ = 0;
    zip_error_t error_;
};

class Package {
public:
    // Takes the descriptor: it is closed with the package.
    Package(int fd, const WorkbookReader::Budget& budget) : bytes_(std::make_unique<DescriptorSource>(fd)) {
        if (bytes_->size() < 0) throw WorkbookError::make(Kind::Unreadable);
        if (centralDirectorySize(fd) > budget.directoryBytes) throw WorkbookError::make(Kind::TooLarge);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_function_create(&DescriptorSource::callback, bytes_.get(), &error);
        int code = ZIP_ER_MEMORY;
        if (source) {
            zip_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
            if (!zip_) zip_source_free(source);
            code = zip_error_code_zip(&error);
        }
        zip_error_fini(&error);
        if (!zip_) {
            switch (code) {
            case ZIP_ER_OPEN:
            case ZIP_ER_READ: throw WorkbookError::make(Kind::Unreadable);
            case ZIP_ER_MEMORY: throw WorkbookError::make(Kind::TooLarge);
            // The file begins as a zip (the caller checked): a missing or
            // broken directory at its end means it was cut off or damaged.
            case ZIP_ER_NOZIP:
            case ZIP_ER_INCONS: throw damaged();
            default: throw damaged();
            }
        }
    }

    // Index of a part by its name (leading "/" dropped, case ignored), -1.
    zip_int64_t locate(QString partName) const {
        while (partName.startsWith(QLatin1Char('/'))) partName.remove(0, 1);
        return zip_name_locate(zip_.get(), partName.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    }

    ZipFileHandle openPart(zip_int64_t index) const {
        ZipFileHandle f(zip_fopen_index(zip_.get(), zip_uint64_t(index), 0));
        if (!f) {
            const int code = zip_error_code_zip(zip_get_error(zip_.get()));
            if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP)
                throw WorkbookError::make(Kind::Encrypted);
            throw damaged();
        }
        return f;
    }

private:
    std::unique_ptr<DescriptorSource> bytes_; // outlives the archive that reads through it
    ZipHandle zip_;
};

// A text of a cell or shared string grows only up to the bound; past it the
// workbook is damaged, before the text takes any more memory.
void appendBounded(QString& text, QStringView more) {
    if (text.size() + more.size() > WorkbookReader::MaxCellCharacters) throw damaged();
    text += more;
}

// Pulls a part through QXmlStreamReader in chunks of 64 KiB, counting the
// bytes, the elements and the characters of comments, CDATA sections and
// processing instructions in `spent` against the budget (with `before`, what
// the workbook cost until this part), and bounding the XML's structure.
class PartXml {
public:
    PartXml(const Package& package, zip_int64_t index, Cost& spent, const Cost& before,
            const WorkbookReader::Budget& budget)
        : spent_(spent), before_(before), budget_(budget), file_(package.openPart(index)) {
        pull();
    }
    PartXml(const PartXml&) = delete;
    PartXml& operator=(const PartXml&) = delete;

    // Next token; throws on malformed or truncated XML, on read errors and
    // on XML past the bounds.
    QXmlStreamReader::TokenType next() {
        for (;;) {
            const QXmlStreamReader::TokenType t = xml_.readNext();
            if (!xml_.hasError()) {
                take(t);
                return t;
            }
            if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError && !eof_) {
                pull();
                continue;
            }
            throw damaged();
        }
    }
    QXmlStreamReader& xml() { return xml_; }

private:
    // What a token costs, and whether its place in the structure is sound.
    void take(QXmlStreamReader::TokenType t) {
        tokenBytes_ = 0;
        switch (t) {
        case QXmlStreamReader::StartElement:
            if (++depth_ > WorkbookReader::MaxXmlDepth) throw WorkbookError::make(Kind::TooLarge);
            if (before_.elements + ++spent_.elements > budget_.elements) throw WorkbookError::make(Kind::TooLarge);
            break;
        case QXmlStreamReader::EndElement: --depth_; break;
        // No spreadsheet program writes a DOCTYPE, nor so any entity of its own.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference: throw WorkbookError::make(Kind::TooLarge);
        case QXmlStreamReader::Comment: spend(xml_.text().size()); break;
        case QXmlStreamReader::ProcessingInstruction:
            spend(xml_.processingInstructionTarget().size() + xml_.processingInstructionData().size());
            break;
        case QXmlStreamReader::Characters:
            if (xml_.isCDATA()) spend(xml_.text().size());
            break;
        default: break;
        }
    }

    void spend(qint64 characters) {
        spent_.characters += characters;
        Cost total = before_;
        total += spent_;
        total.check(budget_);
    }

    void pull() {
        static constexpr zip_uint64_t kChunk = 64 * 1024;
        QByteArray chunk(int(kChunk), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(file_.get(), chunk.data(), kChunk);
        if (n < 0) throw damaged();
        if (n == 0) {
            eof_ = true;
            return;
        }
        chunk.truncate(int(n));
        spent_.xmlBytes += n;
        Cost total = before_;
        total += spent_;
        total.check(budget_);
        // The XML reader holds a whole token in memory (and reads it again as
        // more comes) before it reports any of it, so an endless one is
        // stopped here, in the raw bytes. No sound part runs this long
        // without a "<" (a cell's text is at most MaxCellCharacters, even
        // written as character references): such a part is damaged. Nor
        // does a sound part hold a token longer than MaxXmlTokenBytes.
        const char* p = chunk.constData();
        const char* end = p + chunk.size();
        while (p < end) {
            const void* lt = std::memchr(p, '<', size_t(end - p));
            if (!lt) {
                runWithoutTag_ += end - p;
                break;
            }
            runWithoutTag_ = 0;
            p = static_cast<const char*>(lt) + 1;
        }
        if (runWithoutTag_ > kMaxRunWithoutTag) throw damaged();
        tokenBytes_ += n;
        if (tokenBytes_ > WorkbookReader::MaxXmlTokenBytes) throw WorkbookError::make(Kind::TooLarge);
        xml_.addData(chunk);
    }

    static constexpr qint64 kMaxRunWithoutTag = 256 * 1024;
    qint64 runWithoutTag_ = 0;
    qint64 tokenBytes_ = 0; // fed since the last token
    int depth_ = 0;
    Cost& spent_;
    const Cost& before_;
    const WorkbookReader::Budget& budget_;

    ZipFileHandle file_;
    QXmlStreamReader xml_;
    bool eof_ = false;
};

// Folder of a part name ("xl/workbook.xml" -> "xl/").
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target resolved against the folder of its source part.
QString resolveTarget(const QString& sourcePart, QString target) {
    target.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folderOf(sourcePart) + target;
    QStringList out;
    for (const QString& seg : joined.split(QLatin1Char('/'))) {
        if (seg.isEmpty() || seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << seg;
    }
    return out.join(QLatin1Char('/'));
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString type;   // last segment of the type URI ("worksheet", "sharedStrings", ...)
    QString target; // resolved part name
};

QHash<QString, Relationship> readRelationships(const Package& package, const QString& sourcePart,
                                               const QString& relsPart, Cost& spent,
                                               const WorkbookReader::Budget& budget) {
    QHash<QString, Relationship> rels;
    const zip_int64_t index = package.locate(relsPart);
    if (index < 0) return rels;
    const Cost none;
    PartXml part(package, index, spent, none, budget);
    for (;;) {
        const auto t = part.next();
        if (t == QXmlStreamReader::EndDocument) break;
        if (t != QXmlStreamReader::StartElement || part.xml().name() != QLatin1String("Relationship")) continue;
        const QXmlStreamAttributes a = part.xml().attributes();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        const QString type = a.value(QLatin1String("Type")).toString();
        Relationship r;
        r.type = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
        r.target = resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
        const QString id = a.value(QLatin1String("Id")).toString();
        spent.characters += id.size() + r.target.size() + r.type.size();
        spent.check(budget);
        rels.insert(id, r);
    }
    return rels;
}

// The relationship id attribute of a <sheet>: "r:id" in the transitional or
// the strict namespace, whatever its prefix.
QString relationshipId(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) return a.value().toString();
    return QString();
}

// ------------------------------------------------------------------ cells

enum class CellKind : quint8 { Number, Shared, Text, Boolean };

struct Cell {
    quint32 row;
    quint16 column;
    CellKind kind;
    union {
        double number; // Number, Boolean
        quint32 index; // Shared: shared-string index; Text: index into the sheet's texts
    };

    quint64 key() const { return (quint64(row) << 16) | column; }
};

// A sheet past the reader's limit of cells in one sheet.
struct SheetTooLargeError {};

// Reads the whole workbook and writes its records.
class XlsxReading {
public:
    XlsxReading(int fd, RecordWriter& out, const ReaderLimits& limits)
        : package_(fd, limits.budget), budget_(limits.budget), out_(out) {
        // The workbook part: named by the package relationships, or the usual place.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        for (const Relationship& r :
             readRelationships(package_, QString(), QStringLiteral("_rels/.rels"), spent_, budget_))
            if (r.type == QLatin1String("officeDocument")) {
                workbookPart = r.target;
                break;
            }
        const zip_int64_t wbIndex = package_.locate(workbookPart);
        if (wbIndex < 0) throw WorkbookError::make(Kind::NotAWorkbook);

        const QHash<QString, Relationship> rels =
            readRelationships(package_, workbookPart, relsOf(workbookPart), spent_, budget_);
        {
            const Cost none;
            PartXml part(package_, wbIndex, spent_, none, budget_);
            for (;;) {
                const auto t = part.next();
                if (t == QXmlStreamReader::EndDocument) break;
                if (t != QXmlStreamReader::StartElement || part.xml().name() != QLatin1String("sheet")) continue;
                const QXmlStreamAttributes a = part.xml().attributes();
                const Relationship r = rels.value(relationshipId(a));
                names_ << a.value(QLatin1String("name")).toString();
                sheetParts_ << r.target; // empty when the relationship is missing
                spent_.sheets += 1;
                spent_.characters += names_.last().size();
                spent_.check(budget_);
            }
        }
        for (const Relationship& r : rels)
            if (r.type == QLatin1String("sharedStrings")) {
                readSharedStrings(r.target);
                break;
            }
        sharedIds_.assign(shared_.size(), -1);
    }

    // Reads and sends each sheet in workbook order. A sheet that cannot be
    // read, or has more cells than one sheet may, is sent marked so, and
    // the next is read; past the budget the whole workbook is refused.
    void run() {
        for (int i = 0; i < names_.size(); ++i) {
            quint8 flags = 0;
            try {
                const zip_int64_t partIndex =
                    sheetParts_.value(i).isEmpty() ? -1 : package_.locate(sheetParts_.value(i));
                if (partIndex < 0) throw damaged();
                readSheet(partIndex);
            } catch (const SheetTooLargeError&) {
                flags = SheetTooLarge;
            } catch (const WorkbookError& e) {
                if (e.kind() != Kind::Damaged) throw;
                flags = SheetDamaged;
            }
            if (flags) clearSheet();
            sendSheet(names_[i], flags);
            clearSheet();
        }
    }

private:
    void clearSheet() {
        cells_.clear();
        cells_.shrink_to_fit();
        texts_.clear();
        texts_.shrink_to_fit();
        sorted_ = true;
        rowCount_ = 0;
        columnCount_ = 0;
    }

    void readSharedStrings(const QString& partName) {
        const zip_int64_t index = package_.locate(partName);
        if (index < 0) return;
        const Cost none;
        PartXml part(package_, index, spent_, none, budget_);
        QXmlStreamReader& xml = part.xml();
        QString current;
        bool inItem = false;
        int textDepth = 0;     // inside <t>
        int phoneticDepth = 0; // inside <rPh>: reading aids, not part of the value
        for (;;) {
            const auto t = part.next();
            if (t == QXmlStreamReader::EndDocument) break;
            if (t == QXmlStreamReader::StartElement) {
                const auto n = xml.name();
                if (n == QLatin1String("si")) {
                    inItem = true;
                    current.clear();
                } else if (n == QLatin1String("rPh")) {
                    ++phoneticDepth;
                } else if (n == QLatin1String("t") && inItem) {
                    ++textDepth;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                const auto n = xml.name();
                if (n == QLatin1String("si")) {
                    // Every string counts, an empty one too.
                    spent_.strings += 1;
                    spent_.characters += current.size();
                    spent_.check(budget_);
                    shared_.push_back(current);
                    inItem = false;
                } else if (n == QLatin1String("rPh")) {
                    --phoneticDepth;
                } else if (n == QLatin1String("t") && textDepth > 0) {
                    --textDepth;
                }
            } else if (t == QXmlStreamReader::Characters && inItem && textDepth > 0 && phoneticDepth == 0) {
                appendBounded(current, xml.text());
            }
        }
        shared_.shrink_to_fit();
    }

    void readSheet(zip_int64_t partIndex) {
        // What the workbook cost before this sheet.
        const Cost before = spent_;
        Cost sheet;
        PartXml part(package_, partIndex, sheet, before, budget_);
        struct Fold { // this sheet's cost joins the workbook's, however reading ends
            Cost& total;
            Cost& sheet;
            const Cost before;
            ~Fold() {
                total = before;
                total += sheet;
            }
        } fold{spent_, sheet, before};
        Cost total;
        const auto spend = [&](qint64 cells, qint64 characters, qint64 rows) {
            sheet.cells += cells;
            sheet.rows += rows;
            sheet.characters += characters;
            total = before;
            total += sheet;
            total.check(budget_);
        };
        QXmlStreamReader& xml = part.xml();
        qint64 cellCount = 0;
        int lastRow = 0;        // of the last cell kept
        int row = 0;            // current row number
        int column = 0;         // column of the current cell
        QString type;           // t attribute of the current cell
        QString value;          // text of <v>
        QString inlineText;     // text of <is>
        bool inCell = false, hasValue = false, inValue = false, inInline = false;
        int textDepth = 0, phoneticDepth = 0;
        bool inData = false;

        for (;;) {
            const auto t = part.next();
            if (t == QXmlStreamReader::EndDocument) break;
            if (t == QXmlStreamReader::StartElement) {
                const auto n = xml.name();
                if (n == QLatin1String("sheetData")) {
                    inData = true;
                } else if (!inData) {
                    continue;
                } else if (n == QLatin1String("row")) {
                    const auto r = xml.attributes().value(QLatin1String("r"));
                    bool ok = false;
                    const int number = r.isEmpty() ? row + 1 : r.toInt(&ok);
                    if ((!r.isEmpty() && !ok) || number < 1 || number > 1048576) throw damaged();
                    row = number;
                    column = 0;
                } else if (n == QLatin1String("c")) {
                    const QXmlStreamAttributes a = xml.attributes();
                    const auto ref = a.value(QLatin1String("r"));
                    if (ref.isEmpty()) {
                        ++column;
                        if (row == 0) row = 1;
                    } else {
                        int r = 0, c = 0;
                        if (!parseAddress(ref, &r, &c)) throw damaged();
                        row = r;
                        column = c;
                    }
                    if (column > 16384) throw damaged();
                    type = a.value(QLatin1String("t")).toString();
                    value.clear();
                    inlineText.clear();
                    inCell = true;
                    hasValue = false;
                } else if (inCell && n == QLatin1String("v")) {
                    inValue = true;
                    hasValue = true;
                } else if (inCell && n == QLatin1String("is")) {
                    inInline = true;
                    hasValue = true;
                } else if (inInline && n == QLatin1String("rPh")) {
                    ++phoneticDepth;
                } else if (inInline && n == QLatin1String("t")) {
                    ++textDepth;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                const auto n = xml.name();
                if (n == QLatin1String("sheetData")) {
                    inData = false;
                } else if (n == QLatin1String("v")) {
                    inValue = false;
                } else if (n == QLatin1String("is")) {
                    inInline = false;
                } else if (n == QLatin1String("rPh") && phoneticDepth > 0) {
                    --phoneticDepth;
                } else if (n == QLatin1String("t") && textDepth > 0) {
                    --textDepth;
                } else if (n == QLatin1String("c") && inCell) {
                    inCell = false;
                    qint64 characters = 0;
                    if (hasValue && store(row, column, type, value, inlineText, &characters)) {
                        if (++cellCount > budget_.sheetCells) throw SheetTooLargeError();
                        spend(1, characters, row != lastRow ? 1 : 0);
                        lastRow = row;
                    }
                }
            } else if (t == QXmlStreamReader::Characters && inCell) {
                if (inValue) appendBounded(value, xml.text());
                else if (inInline && textDepth > 0 && phoneticDepth == 0) appendBounded(inlineText, xml.text());
            }
        }
        // Rows normally come in order with their cells in column order; put
        // any that did not in order. A cell given twice keeps its last value.
        if (!sorted_) {
            std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) { return a.key() < b.key(); });
            auto last = std::unique(cells_.rbegin(), cells_.rend(),
                                    [](const Cell& a, const Cell& b) { return a.key() == b.key(); });
            cells_.erase(cells_.begin(), last.base());
        }
    }

    // Adds one cell; false when it has nothing to keep. `characters`: the
    // text it keeps besides the shared strings.
    bool store(int row, int column, const QString& type, const QString& value, const QString& inlineText,
               qint64* characters) {
        Cell c;
        c.row = quint32(row);
        c.column = quint16(column);
        c.kind = CellKind::Number;
        c.number = 0.0;
        if (type.isEmpty() || type == QLatin1String("n")) {
            if (value.isEmpty()) return false;
            bool ok = false;
            c.number = value.trimmed().toDouble(&ok);
            if (!ok) {
                c.kind = CellKind::Text;
                c.index = addText(value, characters);
            }
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            c.kind = CellKind::Shared;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= int(shared_.size())) throw damaged();
            c.index = quint32(index);
            *characters += shared_[c.index].size(); // shown once more: counted at each cell
        } else if (type == QLatin1String("b")) {
            c.kind = CellKind::Boolean;
            c.number = value.trimmed() == QLatin1String("1") || value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (type == QLatin1String("inlineStr")) {
            c.kind = CellKind::Text;
            c.index = addText(inlineText.isEmpty() ? value : inlineText, characters);
        } else { // "str" (formula text), "e" (error), "d" (ISO date): the text as stored
            c.kind = CellKind::Text;
            c.index = addText(value, characters);
        }
        if (!cells_.empty() && cells_.back().key() >= c.key()) sorted_ = false;
        cells_.push_back(c);
        rowCount_ = std::max(rowCount_, row);
        columnCount_ = std::max(columnCount_, column);
        return true;
    }

    quint32 addText(const QString& text, qint64* characters) {
        *characters += text.size();
        texts_.push_back(text);
        return quint32(texts_.size() - 1);
    }

    // ------------------------------------------------------------ sending

    qint32 sendText(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        out_.record('X', bytes.constData(), size_t(bytes.size()));
        return textsSent_++;
    }

    void sendSheet(const QString& name, quint8 flags) {
        // No spreadsheet program names a sheet with more than 31 characters.
        QByteArray nameBytes = name.left(int(MaxSheetNameBytes / 4)).toUtf8();
        char head[7];
        const quint32 rows = flags ? 0 : quint32(rowCount_);
        const quint16 columns = flags ? 0 : quint16(columnCount_);
        std::memcpy(head, &rows, 4);
        std::memcpy(head + 4, &columns, 2);
        head[6] = char(flags);
        out_.record('S', head, sizeof head, nameBytes.constData(), size_t(nameBytes.size()));
        for (const Cell& c : cells_) {
            if (c.kind == CellKind::Number) {
                out_.cell('N', c.row, c.column, &c.number, sizeof c.number);
                continue;
            }
            qint32 id;
            switch (c.kind) {
            case CellKind::Shared: {
                qint32& sent = sharedIds_[c.index];
                if (sent < 0) sent = sendText(shared_[c.index]);
                id = sent;
                break;
            }
            case CellKind::Boolean: {
                qint32& sent = booleanIds_[c.number != 0 ? 1 : 0];
                if (sent < 0) sent = sendText(c.number != 0 ? QStringLiteral("True") : QStringLiteral("False"));
                id = sent;
                break;
            }
            default: id = sendText(texts_[c.index]); break;
            }
            const quint32 index = quint32(id);
            out_.cell('R', c.row, c.column, &index, sizeof index);
        }
    }

    Package package_;
    const WorkbookReader::Budget budget_;
    RecordWriter& out_;
    Cost spent_; // what the workbook has cost so far
    QStringList names_;
    QStringList sheetParts_;
    std::vector<QString> shared_;
    // Cells of the sheet being read in row and column order; texts that are
    // not shared strings kept beside them.
    std::vector<Cell> cells_;
    bool sorted_ = true;
    std::vector<QString> texts_;
    int rowCount_ = 0;
    int columnCount_ = 0;
    // The number of each text sent, by shared-string index; -1 not yet sent.
    std::vector<qint32> sharedIds_;
    qint32 booleanIds_[2] = {-1, -1};
    qint32 textsSent_ = 0;
};

} // namespace

qint32 readXlsx(int fd, RecordWriter& out, const ReaderLimits& limits) {
    try {
        XlsxReading(fd, out, limits).run();
        return StatusOk;
    } catch (const WorkbookError& e) {
        return e.kind() == Kind::TooLarge ? StatusTooLarge : StatusError + qint32(e.kind());
    }
}

} // namespace velmora::workbook::detail
