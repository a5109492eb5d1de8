#include "DbError.h"

namespace velmora::db {

DbError::DbError(ErrorKind kind, QString message)
    : kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()) {}

QString errorKindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::NotFound: return QStringLiteral("not-found");
    case ErrorKind::NotADatabase: return QStringLiteral("not-a-database");
    case ErrorKind::ReadOnly: return QStringLiteral("read-only");
    case ErrorKind::MissingTable: return QStringLiteral("missing-table");
    case ErrorKind::MissingColumn: return QStringLiteral("missing-column");
    case ErrorKind::Constraint: return QStringLiteral("constraint");
    case ErrorKind::Busy: return QStringLiteral("busy");
    case ErrorKind::Io: return QStringLiteral("io");
    case ErrorKind::TooBig: return QStringLiteral("too-big");
    case ErrorKind::Syntax: return QStringLiteral("syntax");
    case ErrorKind::NotOpen: return QStringLiteral("not-open");
    case ErrorKind::NoCurrentRow: return QStringLiteral("no-current-row");
    case ErrorKind::Other: break;
    }
    return QStringLiteral("other");
}

} // namespace velmora::db
