// frostpick-db in process and as the built executable, between files and,
// when FROSTPICK_TEST_SERVER names a PostgreSQL server, through a database of
// its own there, dropped at the end.
#include "DataGenerator.h"
#include "HostileTexts.h"
#include "ProgramDatabases.h"
#include "QueryTable.h"
#include "ServerSetup.h"
#include "ServerStores.h"
#include "StoreAccess.h"
#include "StoreCopy.h"
#include "TestDatabases.h"
#include "WriteAttempt.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sqlite3.h>

namespace {

// Every store of these tests is a file, also in the run with a server.
constexpr TestDatabases::Storage Files = TestDatabases::Storage::Files;

// Every row of the tables of a file, one line per row, each cell with its
// type and, for a real, its bits; read without the tool.
QStringList dump(const QString& path, const QStringList& tables)
{
    QStringList lines;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const QString& table : tables) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, qPrintable(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)), -1,
                               &rows, nullptr) != SQLITE_OK)
            lines << table + QStringLiteral(" missing");
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            QString line = table;
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const int type = sqlite3_column_type(rows, c);
                line += QStringLiteral("|%1:").arg(type);
                if (type == SQLITE_FLOAT) {
                    const double value = sqlite3_column_double(rows, c);
                    quint64 bits;
                    std::memcpy(&bits, &value, sizeof bits);
                    line += QString::number(bits, 16);
                } else { // NULL gives no text
                    line += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)));
                }
            }
            lines << line;
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return lines;
}

// The sample orders plus rows no ordinary data has: NULLs, every hostile
// text, 0.1 + 0.2 and doubles of random bits, written through bound values;
// extraRows more make the store large.
bool createHostileOrders(const QString& path, int extraRows = 0)
{
    if (!TestDatabases::createSampleOrders(path, Files))
        return false;
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* data = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO data (xk_bulk, xk_length, xk_width, xk_ceiling, onote) VALUES (?,?,?,?,?)", -1,
        &data, nullptr);
    QRandomGenerator random(20261207);
    auto randomDouble = [&] {
        double value;
        do {
            const quint64 bits = random.generate64();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value) || value == 0.0);
        return value;
    };
    const QStringList texts = HostileTexts::all();
    for (int i = 0; i < 400 + extraRows; ++i) {
        sqlite3_bind_double(data, 1, i == 0 ? 0.1 + 0.2 : randomDouble());
        sqlite3_bind_double(data, 2, randomDouble());
        if (i % 7)
            sqlite3_bind_double(data, 3, -randomDouble() * 1e-3);
        sqlite3_bind_int64(data, 4, qint32(random.generate())); // the server keeps 32 bits
        const QByteArray text = texts.at(i % texts.size()).toUtf8();
        if (i % 5)
            sqlite3_bind_text(data, 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(data);
        sqlite3_reset(data);
        sqlite3_clear_bindings(data);
    }
    sqlite3_finalize(data);
    // The second opinion of every third calculation, with doubles of random bits and NULLs.
    sqlite3_exec(db,
                 "INSERT INTO second_opinion SELECT pkey, xk_width, xk_length, xk_bulk, NULL FROM data "
                 "WHERE pkey % 3 = 0",
                 nullptr, nullptr, nullptr);
    // An offer per calculation named by its note (hostile texts, NULLs), each with one row.
    sqlite3_exec(db,
                 "INSERT INTO offer (contact, name, odate) SELECT pkey, onote, odate FROM data; "
                 "INSERT INTO offer_row (offer, data_pkey, position) SELECT pkey, pkey / 7, -pkey FROM data",
                 nullptr, nullptr, nullptr);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};
Run runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(FROSTPICK_DB_EXE), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList tablesOf(const QString& file)
{
    return file.contains(QLatin1String("nv")) ? referenceTables()
                                              : orderTables()
                                                    << QStringLiteral("second_opinion")
                                                    << QStringLiteral("offer") << QStringLiteral("offer_row");
}

} // namespace

class TestStoreCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString m_name = QStringLiteral("frostpick_dbtool_%1").arg(QCoreApplication::applicationPid());
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(TestDatabases::createSampleReference(path("nv.mdb"), Files));
        QVERIFY(createHostileOrders(path("order.mdb")));
        QVERIFY(createHostileOrders(path("big.mdb"), 150000));
    }

    // What the target holds before the copy, the options, and the outcome:
    // the source's rows, or the target's rows left as they were.
    void copyIntoTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("trap"); // statements run on the target first, apart by |
        QTest::addColumn<int>("status");
        QTest::addRow("new reference file") << "nv.mdb"
                                            << "none" << false << "" << int(StatusOk);
        QTest::addRow("new orders file") << "order.mdb"
                                         << "none" << false << "" << int(StatusOk);
        QTest::addRow("fresh reference store") << "nv.mdb"
                                               << "empty" << false << "" << int(StatusOk);
        QTest::addRow("rows kept") << "order.mdb"
                                   << "sample" << false << "" << int(StatusTargetNotEmpty);
        QTest::addRow("rows replaced") << "order.mdb"
                                       << "sample" << true << "" << int(StatusOk);
        QTest::addRow("conflict part-way") << "order.mdb"
                                           << "sample" << true
                                           << "CREATE TRIGGER trap BEFORE INSERT ON data WHEN NEW.pkey = 300 "
                                              "BEGIN SELECT RAISE(ABORT, 'trap'); END"
                                           << int(StatusRefused);
        // Product is read by column position: a store arranged otherwise is refused.
        QTest::addRow("Product arranged otherwise")
            << "nv.mdb"
            << "empty" << false
            << "ALTER TABLE Product RENAME text_en TO x|ALTER TABLE Product RENAME text_ru TO text_en|"
               "ALTER TABLE Product RENAME x TO text_ru"
            << int(StatusRefused);
    }
    void copyIntoTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, replace);
        QFETCH(QString, trap);
        QFETCH(int, status);
        const QString to = path(QStringLiteral("%1.%2").arg(QTest::currentDataTag(), source));
        const bool reference = source == QLatin1String("nv.mdb");
        if (target == QLatin1String("empty"))
            QVERIFY(reference ? TestDatabases::createEmptyReference(to, Files)
                              : TestDatabases::createEmptyOrders(to, Files));
        if (target == QLatin1String("sample"))
            QVERIFY(reference ? TestDatabases::createSampleReference(to, Files)
                              : TestDatabases::createSampleOrders(to, Files));
        if (!trap.isEmpty()) {
            auto db = Database::open(DatabaseAddress::file(to), {}).valueOr(nullptr);
            for (const QString& statement : trap.split(QLatin1Char('|')))
                QVERIFY(db && db->execute(statement));
        }
        const QStringList tables = tablesOf(source);
        const QStringList before = dump(to, tables);
        QFile sourceFile(path(source));
        QVERIFY(sourceFile.open(QIODevice::ReadOnly));
        const QByteArray sourceBytes = sourceFile.readAll();
        QStringList lines;
        const ToolOutcome outcome =
            copyStore(path(source), to, {replace, {}}, {[&](const QString& line) { lines << line; }, {}});
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(dump(to, tables), status == StatusOk ? dump(path(source), tables) : before);
        // One line per table, then the count check's.
        QVERIFY(status != StatusOk || lines.value(tables.size()).startsWith(QLatin1String("check: ")));
        QCOMPARE(QFileInfo::exists(to), target != QLatin1String("none") || status == StatusOk);
        QVERIFY(sourceFile.seek(0) && sourceFile.readAll() == sourceBytes); // not even its journal mode
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // in the output or the error
        QTest::addRow("no command") << QStringList{} << 2 << "give a command";
        QTest::addRow("one operand") << QStringList{"copy", "nv.mdb"} << 2 << "copy takes FROM TO";
        QTest::addRow("unknown option") << QStringList{"copy", "--fast", "a", "b"} << 2 << "--fast";
        QTest::addRow("bad store") << QStringList{"copy", "--store", "x", "a", "b"} << 2
                                   << "reference or orders";
        QTest::addRow("init a file") << QStringList{"init", "nv.mdb"} << 2 << "no postgresql:// URI";
        QTest::addRow("grant on a file")
            << QStringList{"grant", "eng", "adm", "nv.mdb"} << 2 << "no postgresql:// URI";
        QTest::addRow("same file, another path")
            << QStringList{"copy", "nv.mdb", "./nv.mdb"} << 2 << "the same database";
        QTest::addRow("malformed URI")
            << QStringList{"copy", "nv.mdb", "postgresql://[bad"} << 2 << "postgresql://[bad";
        QTest::addRow("malformed URI, short scheme")
            << QStringList{"copy", "nv.mdb", "postgres://[bad"} << 2 << "postgres://[bad";
        QTest::addRow("malformed password")
            << QStringList{"copy", "nv.mdb", "host=/x password='secret'secret'"} << 2 << "password=***";
        QTest::addRow("missing source") << QStringList{"copy", "missing.mdb", "x.mdb"} << 1 << "missing.mdb";
        QTest::addRow("server unreachable")
            << QStringList{"copy", "nv.mdb", "host=/nonexistent port=1 dbname=x password=secret"} << 1
            << "/nonexistent";
        QTest::addRow("server unreachable, URI as dbname")
            << QStringList{"copy", "nv.mdb", "dbname=postgresql://u:secret@127.0.0.1:1/x"} << 1 << "u:***@";
        QTest::addRow("target holds rows") << QStringList{"copy", "order.mdb", "big.mdb"} << 3 << "--replace";
        QTest::addRow("no common store")
            << QStringList{"copy", "nv.mdb", "order.mdb"} << 4 << "no store in common";
        QTest::addRow("grants printed")
            << QStringList{"grant", "--print", "eng", "adm\"x"} << 0
            << "GRANT SELECT, INSERT, UPDATE, DELETE ON article, curtain, packing, "
               "PGroup, Product, gas, equipment, power TO \"adm\"\"x\";";
        QTest::addRow("grants printed, key counters as init names them")
            << QStringList{"grant", "--print", "eng", "adm"} << 0
            << "ON SEQUENCE article_pkey_seq, curtain_pkey_seq, packing_pkey_seq, pgroup_pkey_seq, "
               "product_pkey_seq, gas_pkey_seq, equipment_pkey_seq, power_pkey_seq TO \"adm\";";
    }
    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        for (QString& argument : arguments) {
            if (argument.endsWith(QLatin1String(".mdb")))
                argument = path(argument);
        }
        const Run run = runTool(arguments);
        QCOMPARE(run.exitCode, status);
        QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
        QVERIFY(!run.err.contains(QLatin1String("secret")));
    }

    // Every message masks a password however it is written.
    void passwordsMasked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::addRow("plain") << "host=h password=secret dbname=x"
                               << "host=h password=*** dbname=x";
        QTest::addRow("quoted, escaped, blank") << R"(host=/x port=1 password='ab\'cd ef' dbname=x)"
                                                << "host=/x port=1 password=*** dbname=x";
        QTest::addRow("malformed quotes") << "password='s3cr'et' dbname=x"
                                          << "password=***";
        QTest::addRow("unclosed quote") << "dbname=x password='sec ret"
                                        << "dbname=x password=***";
        QTest::addRow("URI user") << "postgresql://eng:s3cr%40t@dbhost:5432/frostpick"
                                  << "postgresql://eng:***@dbhost:5432/frostpick";
        QTest::addRow("URI parameter") << "POSTGRES://dbhost/f?sslmode=require&password=secret&user=eng"
                                       << "POSTGRES://dbhost/f?sslmode=require&password=***&user=eng";
        QTest::addRow("URI as dbname") << "dbname=postgresql://user:SECRET@host/db port=1"
                                       << "dbname=postgresql://user:***@host/db port=1";
        QTest::addRow("keywords as quoted dbname") << "dbname='host=h password=secret' user=u"
                                                   << "dbname='host=h password=***' user=u";
        QTest::addRow("service") << "service=office"
                                 << "service=office";
    }
    void passwordsMasked()
    {
        QFETCH(QString, address);
        QTEST(DatabaseAddress::server(address).shown(), "shown");
    }

    // Killed while writing a large table, the copy leaves no new target
    // behind (an existing one keeps its rows: the failed copies above).
    void killedCopy()
    {
        const QString to = path("killed.mdb");
        QProcess process;
        process.start(QStringLiteral(FROSTPICK_DB_EXE), {"copy", path("big.mdb"), to});
        // The write-ahead log grows while the transaction writes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(to + QStringLiteral(".copying-wal")).size() > 4 << 20, 60000);
        process.kill();
        QVERIFY(process.waitForFinished());
        QVERIFY(!QFileInfo::exists(to));
        // The next copy starts afresh and leaves nothing of either beside it.
        QCOMPARE(runTool({"copy", path("order.mdb"), to}).exitCode, 0);
        QCOMPARE(QDir(m_dir.path()).entryList({"killed.mdb*"}, QDir::Files), QStringList{"killed.mdb"});
    }

    // The tool's table of the stores is what the scripts make, on each
    // engine: these tables, these columns in this order, and no rows but the
    // refrigerants.
    void tablesAsTheScriptsMake()
    {
        const char* declared[] = {"INTEGER", "REAL", "NUMERIC", "TEXT"}; // by ColumnType
        for (StoreKind kind : StoreLayout::kinds()) {
            const StoreLayout& store = StoreLayout::of(kind);
            const DatabaseAddress file = DatabaseAddress::file(path(store.title));
            QVERIFY(Database::createStores(file, {store.schema}));
            auto db = Database::open(file, store.tableNames()).valueOr(nullptr);
            QVERIFY(db);
            QueryTable names;
            QCOMPARE(db->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite%' ORDER BY rowid",
                               names)
                         .valueOr(-1),
                     store.tables.size());
            for (int t = 0; t < store.tables.size(); ++t) {
                const StoreTable& table = store.tables.at(t);
                QCOMPARE(names.text(t, 0), table.name);
                QCOMPARE(db->columnsOf(table.name).valueOr({}), table.columns);
                QueryTable types;
                db->query(QStringLiteral("SELECT type FROM pragma_table_info('%1')").arg(table.name), types)
                    .valueOr(-1);
                for (int c = 0; c < table.columns.size(); ++c)
                    QCOMPARE(types.text(c, 0), QLatin1String(declared[int(table.types.at(c))]));
                QueryTable indexes;
                const int n =
                    db->query(QStringLiteral("SELECT (SELECT group_concat(name, ', ') FROM "
                                             "pragma_index_info(m.name)) FROM sqlite_master m WHERE "
                                             "type = 'index' AND sql NOT NULL AND tbl_name = '%1'")
                                  .arg(table.name),
                              indexes)
                        .valueOr(-1);
                QCOMPARE(n, table.indexes.size());
                for (int i = 0; i < n; ++i)
                    QCOMPARE(indexes.text(i, 0), table.indexes.at(i));
            }
            QVERIFY(StoreAccess::isFresh(store, StoreAccess::rowCounts(*db, store).value()));
        }
        if (!ServerStores::configured())
            return;
        QVERIFY(ServerStores::create(m_name + "layout", {}));
        QCOMPARE(ServerSetup::init(ServerStores::address(m_name + "layout").database, [](const QString&) {})
                     .status,
                 StatusOk);
        auto server = Database::open(ServerStores::address(m_name + "layout"), {}).valueOr(nullptr);
        QVERIFY(server);
        for (StoreKind kind : StoreLayout::kinds()) {
            for (const StoreTable& table : StoreLayout::of(kind).tables)
                QCOMPARE(server->columnsOf(table.name).valueOr({}).join(','),
                         table.columns.join(',').toLower());
            QVERIFY(StoreAccess::isFresh(StoreLayout::of(kind),
                                         StoreAccess::rowCounts(*server, StoreLayout::of(kind)).value()));
        }
        server.reset();
        ServerStores::drop(m_name + "layout");
    }

    // Exported and imported with --replace into a copy, a store gives every
    // row back, bit for bit; through a server database too, when there is
    // one. A file with a mistake is refused with its line and column.
    void exportAndImport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("sample reference") << "nv.mdb";
        QTest::addRow("hostile orders") << "order.mdb";
        QTest::addRow("generated reference") << "generated_nv.mdb";
    }
    void exportAndImport()
    {
        QFETCH(QString, file);
        QString error;
        if (file.startsWith(QLatin1String("generated")) && !QFile::exists(path(file)))
            QVERIFY2(GenerateReference(path(file), {200, 10, 30, 20, 8, 0, 0, 0}, 7, &error),
                     qPrintable(error));
        const QString copy = path("copy of " + file);
        QCOMPARE(runTool({"copy", path(file), copy}).exitCode, 0);
        Run run = runTool({"export", path(file), path(file + " csv")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(runTool({"import", path(file + " csv"), copy}).exitCode, 3);
        if (ServerStores::configured()) { // out through a server and back from it
            const QString uri = ServerStores::address(m_name + "csv").database;
            QVERIFY(ServerStores::create(m_name + "csv", {}));
            QCOMPARE(runTool({"init", uri}).exitCode, 0);
            QCOMPARE((run = runTool({"import", path(file + " csv"), uri})).exitCode, 0);
            QCOMPARE((run = runTool({"export", uri, path(file + " csv")})).exitCode, 0);
            ServerStores::drop(m_name + "csv");
        }
        run = runTool({"import", "--replace", path(file + " csv"), copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(dump(copy, tablesOf(file)), dump(path(file), tablesOf(file)));

        const QString data = path(file + " csv/" + tablesOf(file).at(file.contains("nv") ? 4 : 1) + ".csv");
        QFile table(data);
        QVERIFY(table.open(QIODevice::ReadWrite));
        QByteArray bytes = table.readAll();
        bytes.insert(bytes.indexOf("\r\n", bytes.indexOf("\r\n") + 2), ";x");
        table.resize(0);
        table.write(bytes);
        table.close();
        run = runTool({"import", "--replace", path(file + " csv"), copy});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(data + ": Строка 2: полей"), qPrintable(run.err));
        QCOMPARE(dump(copy, tablesOf(file)), dump(path(file), tablesOf(file)));
    }

    // An orders store made before second_opinion is still one: it is copied
    // and exported without the table, and nothing of the table is lost
    // where a target lacks it.
    void storeMadeBeforeSecondOpinion()
    {
        const QString old = path("old order.mdb");
        QVERIFY(TestDatabases::createSampleOrders(old, Files));
        {
            auto db = Database::open(DatabaseAddress::file(old), {}).valueOr(nullptr);
            QVERIFY(db->execute("DROP TRIGGER data_deleted_second_opinion") &&
                    db->execute("DROP TABLE second_opinion"));
        }
        const QStringList specified = orderTables();
        QVERIFY(QDir().mkpath(path("renewed")));
        const QString renewed = path("renewed/order.mdb");
        QCOMPARE(int(copyStore(old, renewed, {false, {}}, {[](const QString&) {}, {}}).status),
                 int(StatusOk));
        QCOMPARE(dump(renewed, specified), dump(old, specified));
        QCOMPARE(dump(renewed, {"second_opinion"}), QStringList());

        const QStringList before = dump(old, specified);
        QCOMPARE(int(copyStore(path("order.mdb"), old, {true, {}}, {[](const QString&) {}, {}}).status),
                 int(StatusRefused));
        QCOMPARE(dump(old, specified), before);

        const QString sample = path("sample with opinions.mdb");
        QVERIFY(createHostileOrders(sample));
        QCOMPARE(int(copyStore(old, sample, {true, {}}, {[](const QString&) {}, {}}).status), int(StatusOk));
        QCOMPARE(dump(sample, QStringList(specified) << "second_opinion"), dump(old, specified));

        Run run = runTool({"export", old, path("old csv")});
        QVERIFY2(run.exitCode == 0 && run.out.contains("second_opinion: not in this store"),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(path("old csv/second_opinion.csv")));
        QCOMPARE(runTool({"export", path("order.mdb"), path("new csv")}).exitCode, 0);
        QCOMPARE(runTool({"import", "--replace", path("new csv"), old}).exitCode, int(StatusRefused));
        QCOMPARE(dump(old, specified), before);
    }

    // A server store made before the write tokens and second_opinion keeps
    // taking writes; grant names what it lacks, and init adds it, but only
    // to the stores the database holds.
    void serverStoreOfAnEarlierVersion()
    {
        if (!ServerStores::configured())
            QSKIP("a case of the server run");
        const DatabaseAddress store = ServerStores::address(m_name + "earlier");
        const QString uri = store.database;
        QVERIFY(ServerStores::create(m_name + "earlier", {}));
        QCOMPARE(runTool({"init", uri}).exitCode, 0);
        auto countOf = [&](const QString& sql) {
            QueryTable n;
            auto db = Database::open(store, {}).valueOr(nullptr);
            return db && db->query(sql, n).valueOr(-1) == 1 ? n.integer(0, 0) : -1;
        };
        auto write = [&] {
            auto db = Database::open(store, {}).valueOr(nullptr);
            WriteAttempt attempt;
            return db && attempt.begin(*db) &&
                   db->execute("INSERT INTO contact (name, organization) VALUES ('Ирина', 'Север')") &&
                   attempt.commit() && attempt.outcome() == WriteAttempt::Outcome::Stored;
        };
        {
            auto db = Database::open(store, {}).valueOr(nullptr);
            QVERIFY(db->execute("DROP TABLE second_opinion, offer_row, offer") &&
                    db->execute("DROP TABLE frostpick_write"));
        }
        QVERIFY(write());
        QCOMPARE(countOf("SELECT COUNT(*) FROM contact"), 1);

        Run run = runTool({"grant", "engineer", "admin", uri});
        QCOMPARE(run.exitCode, int(StatusNotAStore));
        QVERIFY2(run.err.contains("second_opinion") && run.err.contains("frostpick-db init"),
                 qPrintable(run.err));
        run = runTool({"init", uri});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), QStringLiteral("added the tables an earlier version lacked: "
                                                   "frostpick_write, second_opinion, offer, offer_row"));
        QCOMPARE(runTool({"init", uri}).exitCode, int(StatusTargetNotEmpty));
        QVERIFY(write());
        QCOMPARE(countOf("SELECT COUNT(*) FROM frostpick_write"), 1);
        // Deleting a calculation still takes its assumptions along.
        QCOMPARE(countOf("SELECT COUNT(*) FROM pg_constraint WHERE confdeltype = 'c' AND "
                         "conrelid = 'second_opinion'::regclass"),
                 1);

        // A database holding only the reference store gets no orders tables.
        {
            auto db = Database::open(store, {}).valueOr(nullptr);
            QVERIFY(
                db->execute("DROP TABLE second_opinion, offer_row, offer, data, contact, frostpick_write"));
        }
        run = runTool({"init", uri});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(),
                 QStringLiteral("added the tables an earlier version lacked: frostpick_write"));
        QCOMPARE(
            countOf("SELECT COUNT(*) FROM pg_class WHERE relname IN ('data', 'contact', 'second_opinion')"),
            0);
        ServerStores::drop(m_name + "earlier");
    }

    // A write the store refuses after the files passed every check (a
    // trigger on one capacity row of a later batch): the import is taken
    // back whole, and the refusal names the table and the row.
    void refusedWriteChangesNothing_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addRow("file") << false;
        QTest::addRow("server") << true;
    }
    void refusedWriteChangesNothing()
    {
        QFETCH(bool, server);
        if (server && !ServerStores::configured())
            QSKIP("a case of the server run");
        const DatabaseAddress store = server ? ServerStores::address(m_name + "refusing")
                                             : DatabaseAddress::file(path("refusing/nv.mdb"));
        QVERIFY(QDir().mkpath(path("refusing")));
        if (server) {
            QVERIFY(ServerStores::create(m_name + "refusing", {}));
            QCOMPARE(runTool({"init", store.database}).exitCode, 0);
        }
        QCOMPARE(runTool({"copy", path("nv.mdb"), store.database}).exitCode, 0);
        QCOMPARE(runTool({"export", path("nv.mdb"), path("refusing csv")}).exitCode, 0);
        qint64 refusedKey = 0;
        {
            auto db = Database::open(store, {}).valueOr(nullptr);
            QVERIFY(db);
            QueryTable key;
            QVERIFY(db->query(QStringLiteral("SELECT Pkey FROM power ORDER BY Pkey"), key).valueOr(-1) > 300);
            refusedKey = key.integer(300, 0);
            for (const QString& statement : TestDatabases::refuseInserts(
                     QStringLiteral("power"), QStringLiteral("NEW.pkey = %1").arg(refusedKey),
                     server ? TestDatabases::Storage::Server : Files))
                QVERIFY(db->execute(statement));
        }
        QCOMPARE(runTool({"export", store.database, path("refusing before")}).exitCode, 0);
        const Run run = runTool({"import", "--replace", path("refusing csv"), store.database});
        QCOMPARE(run.exitCode, int(StatusRefused));
        QVERIFY2(run.err.contains(QStringLiteral("table power, row pkey=%1: ").arg(refusedKey)) &&
                     run.err.contains(QStringLiteral("refused")),
                 qPrintable(run.err));
        QCOMPARE(runTool({"export", store.database, path("refusing after")}).exitCode, 0);
        for (const QString& table : referenceTables()) {
            QFile before(path("refusing before/" + table + ".csv")),
                after(path("refusing after/" + table + ".csv"));
            QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
            QVERIFY2(before.readAll() == after.readAll(), qPrintable(table));
        }
        if (server)
            ServerStores::drop(m_name + "refusing");
    }

    // A server database gets its tables once, refuses a copy before and a
    // second one after, and gives every row back as it was, bit for bit.
    void throughTheServer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("reference") << "nv.mdb";
        QTest::addRow("orders") << "order.mdb";
    }
    void throughTheServer()
    {
        if (!ServerStores::configured())
            QSKIP("a case of the server run");
        QFETCH(QString, file);
        const QString uri = ServerStores::address(m_name).database;
        if (file == QLatin1String("nv.mdb")) {
            QVERIFY(ServerStores::create(m_name, {}));
            QCOMPARE(runTool({"copy", path(file), uri}).exitCode, 4);
            QCOMPARE(runTool({"init", uri}).exitCode, 0);
            QCOMPARE(runTool({"init", uri}).exitCode, 3);
        }
        QCOMPARE(runTool({"copy", path(file), uri}).exitCode, 0);
        QCOMPARE(runTool({"copy", path(file), uri}).exitCode, 3);
        QVERIFY(QDir().mkpath(path("back")));
        const QString back = path("back/" + file); // a program's file name chooses the store
        const Run run = runTool({"copy", uri, back});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(dump(back, tablesOf(file)), dump(path(file), tablesOf(file)));
    }
};

QTEST_GUILESS_MAIN(TestStoreCopy)
#include "test_storecopy.moc"
