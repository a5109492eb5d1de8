#pragma once
// Rows of the stored class lists, shared by the imports, the editor, the
// selectors and the printed lists. Every column is text, and a row the
// program writes fills every one (a null text is written as "").
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace velmora::data {

// A row of T1: one per student per course-section, plus the teacher row
// (d2 = "1") that closes each course-section's list.
struct CourseListRow {
    QString d0, d1, d2, d3, d4, d5, d6, d7;

    static CourseListRow student(const QString& position, const QString& name, const QString& record,
                                 const QString& course, const QString& section) {
        return {position, name, QStringLiteral("0"), record, QStringLiteral("0"), QString(""), course, section};
    }
    static CourseListRow teacher(const QString& name, const QString& record, const QString& course,
                                 const QString& section) {
        return {QStringLiteral("0"), name, QStringLiteral("1"), record, QStringLiteral("0"), QString(""), course, section};
    }
    bool isTeacher() const { return d2 == QLatin1String("1"); }
    // Values in column order d0..d7, for "INSERT INTO T1 VALUES (?,...)".
    QVariantList values() const { return {d0, d1, d2, d3, d4, d5, d6, d7}; }
};

// A row of masarat: one per student of a track class.
struct ClassListRow {
    QString d0, d1, d3, d7;
    QVariantList values() const { return {d0, d1, d3, d7}; }
};

inline const QString InsertCourseRowSql =
    QStringLiteral("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
inline const QString InsertClassRowSql =
    QStringLiteral("INSERT INTO masarat (d0, d1, d3, d7) VALUES (?, ?, ?, ?)");

} // namespace velmora::data
