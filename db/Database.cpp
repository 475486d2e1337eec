#include "Database.h"

#include "PostgresDatabase.h"
#include "Result.h"
#include "SqliteDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

constexpr char Mask[] = "***";

// The end of a value of a connection string that starts at from: quoted
// parts (with \' and \\ inside) and unquoted characters up to a blank
// outside quotes. A malformed value ('s3cr'et') runs on to that blank, an
// unclosed quote to the end, so that no part of a password is ever shown.
qsizetype valueEnd(const QString& text, qsizetype from)
{
    bool quoted = false;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isSpace())
            break;
    }
    return qMin(i, text.size());
}

QString masked(const QString& connection);

// A dbname may hold a whole connection string or URI, password included, as
// other libpq tools read it: masked the same way, its quotes kept.
QString maskedDatabaseName(const QString& value)
{
    const bool quoted =
        value.size() > 1 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''));
    return quoted ? QLatin1Char('\'') + masked(value.mid(1, value.size() - 2)) + QLatin1Char('\'')
                  : masked(value);
}

// key=value pairs, blanks allowed around '='.
QString maskedKeywords(const QString& text)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype keyStart = i;
        while (i < text.size() && !text.at(i).isSpace() && text.at(i) != QLatin1Char('='))
            ++i;
        const QStringView key = QStringView(text).mid(keyStart, i - keyStart);
        const bool password = key.compare(u"password", Qt::CaseInsensitive) == 0;
        const bool databaseName = key.compare(u"dbname", Qt::CaseInsensitive) == 0;
        qsizetype valueStart = i;
        while (valueStart < text.size() && text.at(valueStart).isSpace())
            ++valueStart;
        if (valueStart < text.size() && text.at(valueStart) == QLatin1Char('=')) {
            ++valueStart;
            while (valueStart < text.size() && text.at(valueStart).isSpace())
                ++valueStart;
            const qsizetype end = valueEnd(text, valueStart);
            const QString value = text.mid(valueStart, end - valueStart);
            result += text.mid(keyStart, valueStart - keyStart) + (password       ? QString::fromLatin1(Mask)
                                                                   : databaseName ? maskedDatabaseName(value)
                                                                                  : value);
            i = end;
        } else {
            result += text.mid(keyStart, valueStart - keyStart);
            i = valueStart;
        }
        while (i < text.size() && text.at(i).isSpace())
            result += text.at(i++);
    }
    return result;
}

// postgresql://user:password@host/db?password=...: the user's part ends at
// the first '@' or '/', as libpq reads it; a parameter at the next '&'.
QString maskedUri(QString text, qsizetype schemeEnd)
{
    qsizetype at = schemeEnd;
    while (at < text.size() && text.at(at) != QLatin1Char('@') && text.at(at) != QLatin1Char('/'))
        ++at;
    if (at < text.size() && text.at(at) == QLatin1Char('@')) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), schemeEnd);
        if (colon >= 0 && colon < at)
            text.replace(colon + 1, at - colon - 1, QLatin1String(Mask));
    }
    static const QRegularExpression parameter(QStringLiteral("([?&]password=)[^&]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    return text.replace(parameter, QStringLiteral("\\1") + QLatin1String(Mask));
}

QString masked(const QString& connection)
{
    static const QRegularExpression scheme(QStringLiteral("^\\s*postgres(?:ql)?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch uri = scheme.match(connection);
    return uri.hasMatch() ? maskedUri(connection, uri.capturedEnd()) : maskedKeywords(connection);
}

} // namespace

QString DatabaseAddress::shown() const
{
    return engine == DatabaseEngine::SQLite ? database : masked(database);
}

DatabaseAddress DatabaseAddress::parse(const QString& text)
{
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")) ||
        text.contains(QLatin1Char('=')))
        return server(text);
    return file(text);
}

bool DatabaseAddress::sameDatabase(const DatabaseAddress& other) const
{
    if (engine != other.engine)
        return false;
    if (engine == DatabaseEngine::PostgreSQL)
        return database == other.database;
    return QFileInfo(database).absoluteFilePath() == QFileInfo(other.database).absoluteFilePath() ||
           (QFileInfo::exists(database) &&
            QFileInfo(database).canonicalFilePath() == QFileInfo(other.database).canonicalFilePath());
}

bool DatabaseAddress::isMissing() const
{
    return engine == DatabaseEngine::SQLite && !QFileInfo::exists(database);
}

bool DatabaseAddress::isMadeApart() const
{
    return engine == DatabaseEngine::PostgreSQL;
}

bool DatabaseAddress::isFile() const
{
    return engine == DatabaseEngine::SQLite;
}

bool DatabaseAddress::hasRoles() const
{
    return engine == DatabaseEngine::PostgreSQL;
}

std::unique_ptr<Database> Database::openBeside(const DatabaseAddress& address,
                                               const QStringList& requiredTables, DbError* error)
{
    return open(address, requiredTables, error);
}

std::unique_ptr<Database> Database::open(const DatabaseAddress& address, const QStringList& requiredTables,
                                         DbError* error)
{
    switch (address.engine) {
    case DatabaseEngine::SQLite:
        return SqliteDatabase::open(address.database, requiredTables, false, error);
    case DatabaseEngine::PostgreSQL:
        return PostgresDatabase::open(address, requiredTables, false, error);
    }
    return nullptr;
}

Result<std::unique_ptr<Database>> Database::openReadingAhead(const DatabaseAddress& address,
                                                             const QStringList& requiredTables,
                                                             ResultReuse reuse, const QStringList& reads)
{
    DbError error;
    std::unique_ptr<Database> db;
    if (address.engine == DatabaseEngine::PostgreSQL) {
        db = PostgresDatabase::open(address, requiredTables, false, &error, reuse, reads);
    } else if ((db = open(address, requiredTables, &error))) {
        db->setResultReuse(reuse);
    }
    if (!db)
        return DatabaseFailure(address, {}, error);
    return Result<std::unique_ptr<Database>>(std::move(db));
}

Result<bool> Database::serves(const DatabaseAddress&, const QStringList&)
{
    return false;
}

Result<bool> Database::holdsTable(const QString& table)
{
    DbError error;
    const bool held = !columnsOf(table, &error).isEmpty();
    if (error.isError())
        return DatabaseFailure({}, {}, error);
    return held;
}

std::unique_ptr<Database> Database::openReadOnly(const DatabaseAddress& address,
                                                 const QStringList& requiredTables, DbError* error)
{
    switch (address.engine) {
    case DatabaseEngine::SQLite:
        return SqliteDatabase::open(address.database, requiredTables, true, error);
    case DatabaseEngine::PostgreSQL:
        return PostgresDatabase::open(address, requiredTables, true, error);
    }
    return nullptr;
}

bool Database::create(const DatabaseAddress& address, const QStringList& scriptFiles, DbError* error)
{
    switch (address.engine) {
    case DatabaseEngine::SQLite:
        return SqliteDatabase::create(address.database, scriptFiles, error);
    case DatabaseEngine::PostgreSQL:
        return PostgresDatabase::create(address, scriptFiles, error);
    }
    return false;
}

bool Database::createStores(const DatabaseAddress& address, const QList<StoreSchema>& stores, DbError* error)
{
    QStringList scripts;
    for (const StoreSchema& store : stores)
        scripts << (address.engine == DatabaseEngine::SQLite ? store.file : store.server);
    return create(address, scripts, error);
}

std::optional<QStringList> Database::complete(const DatabaseAddress& address,
                                              const QList<StoreSchema>& stores, DbError* error)
{
    if (address.engine == DatabaseEngine::PostgreSQL) {
        QStringList scripts;
        for (const StoreSchema& store : stores)
            scripts << store.server;
        return PostgresDatabase::complete(address, scripts, error);
    }
    if (error)
        *error = {SQLITE_MISUSE, QStringLiteral("Файл базы данных дополняет сама программа")};
    return std::nullopt;
}

bool Database::checkAddress(const DatabaseAddress& address, DbError* error)
{
    return address.engine == DatabaseEngine::SQLite || PostgresDatabase::checkAddress(address, error);
}

std::optional<qint64> Database::peekCount(const DatabaseAddress& address, const QString& sql, DbError* error)
{
    switch (address.engine) {
    case DatabaseEngine::SQLite:
        return SqliteDatabase::peekCount(address.database, sql, error);
    case DatabaseEngine::PostgreSQL:
        return PostgresDatabase::peekCount(address, sql, error);
    }
    return std::nullopt;
}

void Database::removeFile(const QString& path)
{
    SqliteDatabase::removeFile(path);
}

QStringList Database::grantStatementsFor(const QList<TableRights>& rights)
{
    return PostgresDatabase::grantStatementsForCreated(rights);
}
