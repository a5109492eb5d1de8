#include "NameExports.h"

#include "ClassRoster.h"
#include "FrmWait.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/BidiText.h"
#include "platform/HeapPolicy.h"
#include "platform/db/WorkFiles.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/document/DocumentError.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace velmora::printing {

namespace {

const QString AlertTitle = QStringLiteral("تنبيه");
const QString SavedText = QStringLiteral("تم تصدير الأسماء إلى سطح المكتب اسم الملف :");
const QString FailedText = QStringLiteral("تعذر تصدير الأسماء");
const QString NotOpenedText = QStringLiteral("تعذر فتح المستند ببرنامج على هذا الجهاز");
const QString CR = QStringLiteral("\r");

// Row of the first name on the evaluation sheet and its last column.
constexpr int FirstNameRow = 12;
const QString LastColumn = QStringLiteral("AF");

// Names table of the document: the light grey of the table and the white of
// a student's record-number, name and notes cells.
const QString Grey = QStringLiteral("D9D9D9");
const QString White = QStringLiteral("FFFFFF");
// The face of the document's numbers: narrow, so that a ten-digit record
// number stays on one line of its 2.5 cm column, and found wherever Word is
// (Liberation Sans Narrow stands in for it under LibreOffice on Linux); the
// Arabic keeps the school's faces.
const QString DigitsFont = QStringLiteral("Arial Narrow");

// The 27 narrow criteria columns D..AD of the evaluation sheet.
QString columnName(int index) { // 0-based
    QString name;
    ++index;
    while (index > 0) {
        const int r = (index - 1) % 26;
        name.prepend(QChar('A' + r));
        index = (index - 1) / 26;
    }
    return name;
}

void tell(const QString& text, int style) { ShowMessage(AlertTitle, text, 1, style); }

// Each part of a zip package gets a fresh compressor of a few hundred
// kilobytes: the heap keeps such blocks for the next part
// (platform/HeapPolicy.h), which makes writing a workbook or document
// several times faster.
void keepCompressorMemory() { heap::keepLargeBuffers(); }

} // namespace

NameListInput NameListInput::fromRoster() {
    NameListInput in;
    const ClassRoster& roster = classRoster();
    in.section = roster.section();
    in.subject = roster.kind() == ClassRoster::Kind::Track ? QString() : roster.subject();
    const data::SchoolData& school = data::schoolData();
    in.semester = school.semester();
    in.year = school.year();
    in.admin = school.admin();
    in.school = school.school();
    in.teacher = data::CurrentTeacherName;
    const db::Recordset& rows = roster.rows();
    const int d0 = rows.fieldIndex(QStringLiteral("d0"));
    const int d1 = rows.fieldIndex(QStringLiteral("d1"));
    const int d3 = rows.fieldIndex(QStringLiteral("d3"));
    for (int r = 0; r < rows.recordCount(); ++r) {
        auto text = [&](int field) { return field < 0 ? QString() : rows.valueAt(r, field).toString(); };
        in.students.append({text(d0), text(d3), text(d1)});
    }
    return in;
}

// ---------------------------------------------------------------------------
// The workbook

QString subjectForSheet(const QString& subject) {
    QString s = subject;
    for (const char* word : {"المتوسطة", "المتوسط", "الثانوية", "الثانوي", "-"})
        s.remove(QString::fromUtf8(word));
    return s;
}

QList<QPair<QString, QString>> evaluationCells(const NameListInput& in) {
    QList<QPair<QString, QString>> cells = {
        {QStringLiteral("C4"), in.admin},
        {QStringLiteral("AA2"), in.school},
        {QStringLiteral("AA3"), in.year},
        {QStringLiteral("AA4"), in.semester},
        {QStringLiteral("L5"), in.teacher},
        {QStringLiteral("C7"), in.section},
        {QStringLiteral("D7"), QString()},
        {QStringLiteral("AC7"), subjectForSheet(in.subject)},
    };
    for (int i = 0; i < in.students.size(); ++i)
        cells.append({QStringLiteral("C%1").arg(FirstNameRow + i), in.students[i].name});
    return cells;
}

void writeEvaluationWorkbook(const NameListInput& in, const QString& path) {
    using workbook::CellStyle;
    keepCompressorMemory();
    workbook::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("التقويم"));
    book.setRightToLeft();
    book.setLandscape();
    book.setPaperA4();
    book.setMargins(0.3, 0.3, 0.4, 0.4);
    book.fitToPagesWide(1);
    book.centerHorizontally();

    const QString font = QStringLiteral("Arial");
    CellStyle label;
    label.font = font;
    label.size = 12;
    label.bold = true;
    CellStyle value = label;
    value.bold = false;
    value.shrinkToFit = true;
    CellStyle title = label;
    title.size = 16;
    title.align = CellStyle::Align::Center;
    CellStyle head = label;
    head.border = true;
    head.align = CellStyle::Align::Center;
    head.fill = 0xD9D9D9;
    head.wrap = true;
    CellStyle smallHead = head;
    smallHead.size = 9;
    CellStyle grid;
    grid.font = font;
    grid.size = 12;
    grid.border = true;
    grid.align = CellStyle::Align::Center;
    CellStyle nameCell = grid;
    nameCell.align = CellStyle::Align::Right;
    nameCell.shrinkToFit = true;

    // Column widths: a margin, the serial, the name, 27 criteria, total, notes.
    book.setColumnWidth(QStringLiteral("A"), 1.5);
    book.setColumnWidth(QStringLiteral("B"), 4.5);
    book.setColumnWidth(QStringLiteral("C"), 32);
    book.setColumnWidth(QStringLiteral("D:AD"), 3.6);
    book.setColumnWidth(QStringLiteral("AE"), 8);
    book.setColumnWidth(QStringLiteral("AF"), 14);
    for (int r = 1; r <= 9; ++r) book.setRowHeight(r, 18);
    book.setRowHeight(10, 20);
    book.setRowHeight(11, 18);

    // The sheet's own labels around the cells the export fills.
    book.mergeText(QStringLiteral("A2:C2"), QStringLiteral("المملكة العربية السعودية"), label);
    book.mergeText(QStringLiteral("A3:C3"), QStringLiteral("وزارة التعليم"), label);
    book.mergeText(QStringLiteral("A4:B4"), QStringLiteral("الإدارة :"), label);
    book.mergeText(QStringLiteral("J2:T3"), QStringLiteral("كشف متابعة وتقويم الطلاب"), title);
    book.mergeText(QStringLiteral("W2:Z2"), QStringLiteral("المدرسة :"), label);
    book.mergeText(QStringLiteral("W3:Z3"), QStringLiteral("العام الدراسي :"), label);
    book.mergeText(QStringLiteral("W4:Z4"), QStringLiteral("الفصل الدراسي :"), label);
    book.mergeText(QStringLiteral("AA2:AF2"), QString(), value);
    book.mergeText(QStringLiteral("AA3:AF3"), QString(), value);
    book.mergeText(QStringLiteral("AA4:AF4"), QString(), value);
    book.mergeText(QStringLiteral("H5:K5"), QStringLiteral("المعلم :"), label);
    book.mergeText(QStringLiteral("L5:S5"), QString(), value);
    book.mergeText(QStringLiteral("A7:B7"), QStringLiteral("الفصل :"), label);
    book.mergeText(QStringLiteral("Z7:AB7"), QStringLiteral("المادة :"), label);
    book.mergeText(QStringLiteral("AC7:AF7"), QString(), value);

    // Heading of the grid.
    book.mergeText(QStringLiteral("B10:B11"), QStringLiteral("م"), head);
    book.mergeText(QStringLiteral("C10:C11"), QStringLiteral("اسم الطالب"), head);
    book.mergeText(QStringLiteral("D10:AD10"), QStringLiteral("معايير التقويم"), head);
    for (int c = 3; c <= 29; ++c)
        book.writeNumber(columnName(c) + QStringLiteral("11"), c - 2, smallHead);
    book.mergeText(QStringLiteral("AE10:AE11"), QStringLiteral("المجموع"), head);
    book.mergeText(QStringLiteral("AF10:AF11"), QStringLiteral("ملاحظات"), head);
    book.repeatRows(10, 11);

    // One bordered row per student: the serial, then empty boxes.
    const int n = in.students.size();
    for (int i = 0; i < n; ++i) {
        const int row = FirstNameRow + i;
        book.setRowHeight(row, 20);
        book.writeNumber(QStringLiteral("B%1").arg(row), i + 1, grid);
        for (int c = 3; c <= 31; ++c) book.writeBlank(columnName(c) + QString::number(row), grid);
    }
    book.setPrintArea(QStringLiteral("A1:%1%2").arg(LastColumn).arg(FirstNameRow - 1 + qMax(n, 0)));

    // The cells of the class, always as text.
    for (const auto& cell : evaluationCells(in)) {
        const bool isName = cell.first.startsWith(QLatin1Char('C')) &&
                            cell.first.mid(1).toInt() >= FirstNameRow;
        const bool bold = cell.first == QLatin1String("C4") || cell.first == QLatin1String("C7");
        CellStyle style = isName ? nameCell : value;
        style.bold = bold;
        book.writeText(cell.first, cell.second, style);
    }
    book.close();
}

// ---------------------------------------------------------------------------
// The document

namespace {

// The header block: 11 pt, one line of it about half a centimetre high as a
// reader sets it (0.46 cm under LibreOffice), with room below its last line.
constexpr double HeaderPoints = 11;
constexpr double HeaderLineCm = 0.5;
constexpr double HeaderGapPt = 8;
// A cell's side margins as the readers keep them by default.
constexpr double CellMarginCm = 0.19;

// A word that belongs with the word after it: no line ends with it. A
// dash belongs with the words before it: no line begins with it.
bool bindsToNext(const QString& word) {
    static const QStringList words = {
        QStringLiteral("بن"), QStringLiteral("بنت"), QStringLiteral("ابن"), QStringLiteral("أبو"), QStringLiteral("آل"),
        QStringLiteral("عبد"), QStringLiteral("أ."), QStringLiteral("د.")};
    return words.contains(word);
}
bool bindsToPrevious(const QString& word) { return word == QLatin1String("-"); }

// A header text as a person sets it in its cell: on one line where it fits,
// else on as few balanced lines as hold it (broken where the longest line
// is shortest, never between words that belong together), all at the
// header's one size. The breaks are the document's own, so that a reader
// breaks it there and the block's height is known. Measured in the face
// that carries the header's Arabic under LibreOffice (DejaVu Sans; its
// digits are wider than the narrow face the numbers are set in): a line
// that fits it fits.
QStringList headerLines(const QString& text, double cellCm) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) return {text};
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(int(HeaderPoints * 20)); // in twips
    const QFontMetricsF metrics(face);
    const double room = (cellCm - 2 * CellMarginCm) * 1440 / 2.54;
    const int n = int(words.size());
    // width[i][j]: the line of words i..j-1.
    std::vector<std::vector<double>> width(n + 1, std::vector<double>(n + 1, 0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) width[i][j] = metrics.horizontalAdvance(words.mid(i, j - i).join(QLatin1Char(' ')));
    if (width[0][n] <= room) return {text};
    constexpr double none = 1e300;
    for (int lines = 2; lines <= n; ++lines) {
        // cost[k][j]: words 0..j-1 on k lines, each no wider than the room,
        // as even as can be (the least sum of the squares of their widths);
        // a break between words that belong together only where there is
        // no other.
        std::vector<std::vector<double>> cost(lines + 1, std::vector<double>(n + 1, none));
        std::vector<std::vector<int>> from(lines + 1, std::vector<int>(n + 1, -1));
        cost[0][0] = 0;
        for (int k = 1; k <= lines; ++k)
            for (int j = k; j <= n; ++j)
                for (int i = k - 1; i < j; ++i) {
                    if (cost[k - 1][i] >= none || width[i][j] > room) continue;
                    const double together = (j < n && (bindsToNext(words[j - 1]) || bindsToPrevious(words[j]))) ? 1e15 : 0;
                    const double c = cost[k - 1][i] + width[i][j] * width[i][j] + together;
                    if (c < cost[k][j]) cost[k][j] = c, from[k][j] = i;
                }
        if (cost[lines][n] >= none) continue;
        QStringList out;
        for (int k = lines, j = n; k > 0; j = from[k][j], --k) out.prepend(words.mid(from[k][j], j - from[k][j]).join(QLatin1Char(' ')));
        return out;
    }
    return {text};
}

} // namespace

document::DocxWriter nameListDocument(const NameListInput& in, bool landscape) {
    using document::Table;
    using document::TableCell;
    using document::TextFormat;
    keepCompressorMemory();
    document::DocxWriter doc;
    document::PageSetup page;
    page.landscape = landscape;
    if (landscape) {
        page.widthCm = 29.7;
        page.heightCm = 21.0;
    }
    page.gutterCm = 0;
    page.headerCm = 1.25;
    page.footerCm = 1.25;
    page.differentFirstPage = false;
    // Side margins let the names table (19.5 cm; 28.5 cm in landscape) fit
    // the page; the top leaves room for the header block (below).
    page.leftCm = page.rightCm = landscape ? 0.6 : 0.75;
    page.topCm = 4.0;
    page.bottomCm = 1.5;
    page.rightToLeft = true;
    doc.setPage(page);
    doc.setDefaultFont(QStringLiteral("Al Murn Cool"), 12);
    // The school's fonts are seldom installed: Arial stands in for them.
    doc.addFontFallback(QStringLiteral("Al Murn Cool"), QStringLiteral("Arial"));
    doc.addFontFallback(QStringLiteral("Al Murn Cool-Free"), QStringLiteral("Arial"));
    doc.addFontFallback(DigitsFont, QStringLiteral("Arial"), false);

    const double textWidth = (landscape ? 29.7 : 21.0) - page.leftCm - page.rightCm;

    // Header block: borderless 4 x 3, first column at the right. A text too
    // long for its cell goes on balanced lines; the page's text begins
    // below the block's last line, with room between them.
    Table header;
    header.widthsCm = {textWidth / 3, textWidth / 3, textWidth / 3};
    header.borders = false;
    header.text.font = QStringLiteral("Al Murn Cool-Free");
    header.text.numberFont = DigitsFont;
    header.text.sizePt = HeaderPoints;
    header.text.align = TextFormat::Align::Center;
    header.gapAfterPt = HeaderGapPt;
    const QList<QStringList> cells = {
        {QStringLiteral("المملكة العربية السعودية"), QStringLiteral("بسم الله الرحمن الرحيم"),
         in.semester + QStringLiteral("- ") + in.year},
        {QStringLiteral("وزارة التعليم"), QString(), in.section + QStringLiteral(" ") + in.subject},
        {in.admin, QString(), in.teacher},
        {in.school, QString(), QString()},
    };
    int headerLineCount = 0;
    for (const QStringList& row : cells) {
        QList<TableCell> out;
        int lines = 1;
        for (const QString& text : row) {
            const QStringList set = headerLines(text, textWidth / 3);
            lines = std::max(lines, int(set.size()));
            out.append(TableCell(set.join(QLatin1Char('\n'))));
        }
        header.rows.append(out);
        headerLineCount += lines;
    }
    doc.addHeaderTable(header);
    page.topCm = std::max(page.topCm, page.headerCm + headerLineCount * HeaderLineCm + HeaderGapPt * 2.54 / 72);
    doc.setPage(page);

    // Names table. In landscape the names take 10 cm of the notes' 18: the
    // longest four-part names (about 8.6 cm at 12 pt in the wide faces that
    // stand in for the school's) stay on one line, so a class of 25 fits the
    // page's 15.5 cm; the columns still take 28.5 cm. In portrait a long
    // name takes two lines of its 7 cm and 25 still fit the page.
    Table names;
    names.widthsCm = landscape ? QList<double>{1.0, 2.5, 10.0, 15.0} : QList<double>{1.0, 2.5, 7.0, 9.0};
    names.borders = true;
    names.fill = Grey;
    names.text.font = QStringLiteral("Al Murn Cool");
    names.text.numberFont = DigitsFont;
    names.text.sizePt = 12;
    names.text.align = TextFormat::Align::Center;
    names.text.lineSpacing = 0.9;
    // Narrow cell margins, so a ten-digit record number fits its 2.5 cm.
    names.sideMarginCm = 0.05;
    // A long list runs onto further pages: each begins with the headings,
    // and no student's row is split between two pages.
    names.rowsKeepTogether = true;
    names.repeatFirstRow = true;
    names.rows.append(QList<TableCell>{{QStringLiteral("م")}, {QStringLiteral("السجل الأكاديمي")}, {QStringLiteral("الاسم")},
                       {QStringLiteral("ملحوظات")}});
    for (const auto& s : in.students)
        names.rows.append(QList<TableCell>{TableCell(s.serial), TableCell(s.record, White), TableCell(s.name, White),
                                           TableCell(QString(), White)});
    // A class without students keeps one empty row under the headings.
    if (in.students.isEmpty()) names.rows.append(QList<TableCell>(4));
    doc.addTable(names);
    return doc;
}

// ---------------------------------------------------------------------------
// Files

QString cleanFileName(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) continue;
        if (c.category() == QChar::Other_Control || c.unicode() < 0x20) continue;
        out += c;
    }
    out = out.trimmed().left(100).trimmed();
    bool onlyDots = true;
    for (const QChar c : out)
        if (c != QLatin1Char('.')) onlyDots = false;
    if (out.isEmpty() || onlyDots) out = QStringLiteral("الأسماء");
    return out;
}

QString exportBaseName(const NameListInput& in) {
    return cleanFileName(in.subject.isEmpty() ? in.section : in.subject);
}

QString exportFolder() {
    QString folder = desktop::UserFolders::desktop();
    if (folder.isEmpty()) folder = QDir::homePath();
    if (const int e = files::prepareFolder(folder)) {
        const QFileInfo info(folder);
        const QString lead = info.isDir() ? QStringLiteral("تعذر حفظ الملف في") : QStringLiteral("تعذر إنشاء مجلد سطح المكتب");
        throw ExportError(lead + CR + isolatedPath(QDir::toNativeSeparators(folder)) + CR + files::writeReason(e), e);
    }
    return folder;
}

int sweepExportLeftovers(const QString& folder) {
    // The form the names had before they carried the writer's id.
    static const QRegularExpression unstamped(QStringLiteral("^\\.velmora-[0-9a-f]{1,16}\\.(xlsx|docx)\\.part"));
    return db::sweepWorkFiles(folder, WorkPrefix, unstamped);
}

QString saveUnique(const QString& folder, const QString& base, const QString& ext,
                   const std::function<void(const QString&)>& write) {
    const QDir dir(folder);
    sweepExportLeftovers(folder);
    const QString work = dir.filePath(db::workFileName(WorkPrefix, ext + QStringLiteral(".part")));
    // The work file's name means nothing to the user: a file that cannot be
    // written is told by the folder it was to go into, and why.
    const auto notSaved = [&folder](int error, const QString& words = QString()) {
        return ExportError(QStringLiteral("تعذر حفظ الملف في") + CR + isolatedPath(QDir::toNativeSeparators(folder)) + CR +
                               files::writeReason(error),
                           error, words);
    };
    try {
        write(work);
    } catch (const document::DocumentError& e) {
        QFile::remove(work);
        throw notSaved(e.systemError(), e.systemWords());
    } catch (const workbook::WorkbookError& e) {
        QFile::remove(work);
        if (e.kind() == workbook::WorkbookError::Kind::WriteFailed) throw notSaved(e.systemError(), e.systemWords());
        throw;
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    if (!QFileInfo::exists(work)) throw notSaved(files::checkFolder(folder));
    int error = 0;
    for (int k = 1; k < 10000; ++k) {
        const QString name = k == 1 ? base + ext : QStringLiteral("%1 (%2)%3").arg(base).arg(k).arg(ext);
        const QString target = dir.filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        // Never over an existing file.
        error = db::moveIntoPlace(work, target, false);
        if (error == 0) return target;
        if (error == EEXIST) continue; // taken meanwhile
        break;
    }
    QFile::remove(work);
    throw notSaved(error);
}

// ---------------------------------------------------------------------------
// The export steps

namespace {

// Runs `work`; a failure of any kind is told as the failure message with
// its reason, and logged. The busy window goes before any message.
template <typename F>
bool exportOrTell(const char* what, WaitWindowShown& wait, F&& work) {
    try {
        work();
        return true;
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcPrinting(), QLatin1String(what), log::currentLogReason());
        wait.done();
        tell(FailedText + CR + reason, 1);
    }
    return false;
}

} // namespace

void runExcelExport() {
    WaitWindowShown wait;
    QString written;
    if (!exportOrTell("exporting the names to Excel", wait, [&] {
            const NameListInput in = NameListInput::fromRoster();
            const QString folder = exportFolder();
            written = saveUnique(folder, exportBaseName(in), QStringLiteral(".xlsx"),
                                 [&](const QString& path) { writeEvaluationWorkbook(in, path); });
        }))
        return;
    wait.done();
    tell(SavedText + CR + isolatedName(QFileInfo(written).fileName()), 0);
}

void runWordExport() {
    WaitWindowShown wait;
    const bool landscape = data::PrintMenuChoice == 18;
    QString written;
    {
        ui::BusyToken busy;
        busy.acquire();
        bool ok = exportOrTell("exporting the names to Word", wait, [&] {
            const NameListInput in = NameListInput::fromRoster();
            const QString folder = exportFolder();
            const document::DocxWriter doc = nameListDocument(in, landscape);
            written = saveUnique(folder, exportBaseName(in), QStringLiteral(".docx"),
                                 [&](const QString& path) { doc.save(path); });
        });
        if (!ok) return;
    }
    wait.done();
    if (!desktop::openFile(written)) {
        log::failure(lcPrinting(), QStringLiteral("opening the exported document %1").arg(written),
                     QStringLiteral("no program opened it"));
        tell(NotOpenedText + CR + SavedText + CR + isolatedName(QFileInfo(written).fileName()), 0);
    }
}

void runNameExport(ExportKind kind) {
    if (kind == ExportKind::Excel) runExcelExport();
    else runWordExport();
}

} // namespace velmora::printing
