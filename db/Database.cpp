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

Result<std::unique_ptr<Database>> Database::openBeside(const DatabaseAddress& address,
                                                       const QStringList& requiredTables)
{
    return open(address, requiredTables);
}

namespace {

Result<std::unique_ptr<Database>> opened(const DatabaseAddress& address, const QStringList& requiredTables,
                                         bool readOnly)
{
    DatabaseFailure failure;
    std::unique_ptr<Database> db =
        address.engine == DatabaseEngine::SQLite
            ? SqliteDatabase::open(address.database, requiredTables, readOnly, &failure)
            : PostgresDatabase::open(address, requiredTables, readOnly, &failure);
    if (!db)
        return failure.at(address);
    return db;
}

} // namespace

Result<std::unique_ptr<Database>> Database::openReadingAhead(const DatabaseAddress& address,
                                                             const QStringList& requiredTables,
                                                             ResultReuse reuse, const QStringList& reads)
{
    if (address.engine == DatabaseEngine::PostgreSQL) {
        DatabaseFailure failure;
        std::unique_ptr<Database> db =
            PostgresDatabase::open(address, requiredTables, false, &failure, reuse, reads);
        if (!db)
            return failure.at(address);
        return Result<std::unique_ptr<Database>>(std::move(db));
    }
    Result<std::unique_ptr<Database>> db = open(address, requiredTables);
    if (db)
        db.value()->setResultReuse(reuse);
    return db;
}

Result<bool> Database::serves(const DatabaseAddress&, const QStringList&)
{
    return false;
}

Result<QList<QStringList>> Database::columnsOfEach(const QStringList& tables)
{
    QList<QStringList> columns;
    for (const QString& table : tables) {
        const Result<QStringList> found = columnsOf(table);
        if (!found)
            return found.failure();
        columns << found.value();
    }
    return columns;
}

Result<bool> Database::holdsTable(const QString& table)
{
    const Result<QStringList> columns = columnsOf(table);
    if (!columns)
        return columns.failure();
    return !columns.value().isEmpty();
}

Result<std::unique_ptr<Database>> Database::open(const DatabaseAddress& address,
                                                 const QStringList& requiredTables)
{
    return opened(address, requiredTables, false);
}

Result<std::unique_ptr<Database>> Database::openReadOnly(const DatabaseAddress& address,
                                                         const QStringList& requiredTables)
{
    return opened(address, requiredTables, true);
}

Result<void> Database::create(const DatabaseAddress& address, const QStringList& scriptFiles)
{
    DatabaseFailure failure;
    const bool made = address.engine == DatabaseEngine::SQLite
                          ? SqliteDatabase::create(address.database, scriptFiles, &failure)
                          : PostgresDatabase::create(address, scriptFiles, &failure);
    if (!made)
        return failure.at(address);
    return {};
}

Result<void> Database::createStores(const DatabaseAddress& address, const QList<StoreSchema>& stores)
{
    QStringList scripts;
    for (const StoreSchema& store : stores)
        scripts << (address.engine == DatabaseEngine::SQLite ? store.file : store.server);
    return create(address, scripts);
}

Result<QStringList> Database::complete(const DatabaseAddress& address, const QList<StoreSchema>& stores)
{
    if (address.engine != DatabaseEngine::PostgreSQL)
        return DatabaseFailure(SQLITE_MISUSE, QStringLiteral("Файл базы данных дополняет сама программа"))
            .at(address);
    QStringList scripts;
    for (const StoreSchema& store : stores)
        scripts << store.server;
    DatabaseFailure failure;
    const std::optional<QStringList> added = PostgresDatabase::complete(address, scripts, &failure);
    if (!added)
        return failure.at(address);
    return *added;
}

Result<void> Database::checkAddress(const DatabaseAddress& address)
{
    DatabaseFailure failure;
    if (address.engine == DatabaseEngine::PostgreSQL && !PostgresDatabase::checkAddress(address, &failure))
        return failure.at(address);
    return {};
}

Result<qint64> Database::peekCount(const DatabaseAddress& address, const QString& sql)
{
    DatabaseFailure failure;
    const std::optional<qint64> count = address.engine == DatabaseEngine::SQLite
                                            ? SqliteDatabase::peekCount(address.database, sql, &failure)
                                            : PostgresDatabase::peekCount(address, sql, &failure);
    if (!count)
        return failure.at(address);
    return *count;
}

void Database::removeFile(const QString& path)
{
    SqliteDatabase::removeFile(path);
}

QStringList Database::grantStatementsFor(const QList<TableRights>& rights)
{
    return PostgresDatabase::grantStatementsForCreated(rights);
}
