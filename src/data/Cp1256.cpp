#include "data/Cp1256.h"

#include <unicode/ucnv.h>

#include <memory>

namespace velmora::data {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openCp1256() {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("windows-1256", &status));
    if (U_FAILURE(status)) return nullptr;
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
}

} // namespace

QString fromCp1256(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    Converter c = openCp1256();
    if (!c) return QString::fromLatin1(bytes);
    QString out(bytes.size() * 2 + 8, QChar());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) return QString::fromLatin1(bytes);
    out.truncate(n);
    return out;
}

QByteArray toCp1256(const QString& text) {
    if (text.isEmpty()) return {};
    Converter c = openCp1256();
    if (!c) return text.toLatin1();
    QByteArray out(int(text.size()) * 2 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status)) return text.toLatin1();
    out.truncate(n);
    return out;
}

} // namespace velmora::data
