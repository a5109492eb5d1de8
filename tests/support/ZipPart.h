#pragma once
// One part of a zipped package (.xlsx, .docx) as bytes, for tests that look
// into what the program wrote. Header only: the test programs that use it
// link libzip themselves.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <zip.h>

namespace velmora::test {

// The bytes of `part` in the package at `path`; empty when either is missing.
inline QByteArray zipPart(const QString& path, const char* part) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, part, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, part, 0)) {
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

} // namespace velmora::test
