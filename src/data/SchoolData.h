#pragma once
// The working copy of the school's header data and of the chosen-file path.
// The school-information window edits these texts; every report header and
// the imports read them from here, saved or not. The object lives for the
// whole run, so reading a field never creates or shows a window.
#include <QHash>
#include <QObject>
#include <QString>

namespace velmora::data {

class SchoolData : public QObject {
    Q_OBJECT
public:
    // Field names: kl1 semester, kl2 year, kl3 administration, kl4 school,
    // kl6 job, kl7 name, kl8, kl9, kl12, Kl5, Kl10, Kl11, LoadFile.
    QString field(const QString& name) const;
    void setField(const QString& name, const QString& text);
    // Back to the texts a fresh window shows before loading.
    void resetToDefaults();
    // Every text back to its fresh value, the chosen file's path too (the
    // one reset between tests), and whether every text holds it.
    void clear();
    bool holdsDefaults() const { return fields_.isEmpty(); }
    static QString defaultText(const QString& name);

    QString semester() const { return field(QStringLiteral("kl1")); }
    QString year() const { return field(QStringLiteral("kl2")); }
    QString admin() const { return field(QStringLiteral("kl3")); }
    QString school() const { return field(QStringLiteral("kl4")); }
    QString loadFile() const { return field(QStringLiteral("LoadFile")); }

signals:
    void fieldChanged(const QString& name, const QString& text);

private:
    QHash<QString, QString> fields_; // keys lower-case
};

SchoolData& schoolData();

} // namespace velmora::data
