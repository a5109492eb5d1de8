#include "DistributionTable.h"

#include "MarksScheme.h"

#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"
#include "platform/BidiText.h"

#include <memory>

namespace velmora::printing {

namespace {

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");

void refuse(const QString& text) { ShowMessage(Title, text, 1, 1); }

// A caught failure: logged, and told with its reason under `lead`.
void fail(const QString& kind, const QString& lead, const QString& reason) {
    log::failure(lcPrinting(), QStringLiteral("marks-distribution table of kind %1").arg(kind), reason);
    refuse(lead + CrLf + reason);
}

} // namespace

bool layOutDistributionTable(const QString& kind) {
    QStringList titles;
    auto courses = std::make_shared<db::Recordset>();
    report::ReportLayout* layout = nullptr;
    try {
        db::Connection connection;
        openMarksData(connection);
        db::Recordset head = titleRows(connection, kind);
        if (head.recordCount() == 0) {
            refuse(QStringLiteral("لا توجد في ملف توزيع الدرجات عناوين للتصنيف رقم %1").arg(kind));
            return false;
        }
        head.MoveFirst();
        for (int i = 1; i <= DistributionColumns; ++i) titles << head.text(QStringLiteral("D%1").arg(i));
        *courses = courseRows(connection, kind);
        if (courses->recordCount() == 0) {
            refuse(QStringLiteral("لا توجد في ملف توزيع الدرجات مواد من التصنيف رقم %1").arg(kind));
            return false;
        }
        courses->MoveFirst();
        layout = &report::layout(DistributionLayout);
    } catch (const db::DbError& e) {
        fail(kind, QStringLiteral("تعذرت قراءة ملف توزيع الدرجات ") + isolated(QStringLiteral("marks_data.mdb")), e.message());
        return false;
    } catch (const report::ReportError& e) {
        fail(kind, QStringLiteral("تعذر إعداد جدول توزيع الدرجات"), e.message());
        return false;
    }

    try {
        ReportHeaderArgs header;
        header.yearLine = DistributionHeader::YearLine;
        header.classCaption = DistributionHeader::ClassLine;
        header.teacherLabel = QStringLiteral("teacher");
        header.teacherText = DistributionHeader::TeacherLine;
        header.logoElement = QStringLiteral("logo");
        FillReportHeader(*layout, header);
        layout->control(QStringLiteral("Section4"), QStringLiteral("subject")).setCaption(DistributionHeader::SubjectLine);

        const double w = DistributionColumnArea / DistributionColumns;
        report::Section& head = layout->Sections(QStringLiteral("Section2"));
        for (int k = 1; k <= DistributionHeadingGroups; ++k)
            for (const char* prefix : {"sh_up_", "La_up_", "sh_dwn_", "La_dwn_"})
                head.Controls(QLatin1String(prefix) + QString::number(k)).setVisible(false);
        for (int k = 1; k <= DistributionColumns; ++k) {
            for (const char* prefix : {"sh_up_", "La_up_", "sh_dwn_", "La_dwn_"}) {
                report::Element& e = head.Controls(QLatin1String(prefix) + QString::number(k));
                const bool upper = prefix[3] == 'u';
                e.setVisible(true);
                e.setWidth(w);
                e.setLeft((k - 1) * w);
                e.setTop(upper ? 0 : 340);
            }
            // The upper row is blank; the lower one carries the kind's titles.
            head.Controls(QStringLiteral("La_up_") + QString::number(k)).setCaption(QString());
            head.Controls(QStringLiteral("La_dwn_") + QString::number(k)).setCaption(titles[k - 1]);
        }
        head.setHeight(700);

        const report::Section& detail = layout->Sections(QStringLiteral("Section1"));
        for (int i = 1; i <= DistributionColumns; ++i) {
            report::Element& e = detail.Controls(QStringLiteral("Text") + QString::number(i));
            e.setVisible(true);
            e.setWidth(w);
            e.setTop(0);
            e.setHeight(255);
            e.setLeft((i - 1) * w);
            e.setDataField(QStringLiteral("D") + QString::number(i));
        }
        layout->setOrientation(report::LandscapeCode);
        layout->setWidth(report::LandscapeWindowWidth);
        layout->setDataSource(std::shared_ptr<const db::RowData>(courses));
        layout->setDocumentTitle(QStringLiteral("كشف بتوزيع الدرجات"), QStringLiteral("التصنيف رقم ") + kind);
    } catch (const report::ReportError& e) {
        fail(kind, QStringLiteral("تعذر إعداد جدول توزيع الدرجات"), e.message());
        return false;
    }
    return true;
}

bool prepareDistributionTable(const QString& kind, const QString& showOrPrint) {
    if (!layOutDistributionTable(kind)) return false;
    try {
        produce(report::layout(DistributionLayout), outputFromChoice(showOrPrint));
    } catch (const report::ReportError& e) {
        fail(kind, QStringLiteral("تعذر إعداد جدول توزيع الدرجات"), e.message());
        return false;
    }
    return true;
}

} // namespace velmora::printing
