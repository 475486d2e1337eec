// Which folder the programs keep their data in, and how the user's folder is
// filled from the installed sample data without losing what the user has.
#include "DataFolder.h"
#include "DataLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each file holds the name of the place it was made in; installed files are
// read-only.
bool put(const QString& folder, const QString& names, const QByteArray& place, bool installed = false)
{
    QDir().mkpath(folder);
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(place) != place.size())
            return false;
        if (installed)
            file.setPermissions(QFile::ReadOwner | QFile::ReadOther);
    }
    return true;
}

// "name:place" for every file, "(read-only)" where the user may not write.
QString listing(const QString& folder)
{
    QStringList entries;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + '/' + name);
        file.open(QIODevice::ReadOnly);
        entries << name + ':' + file.readAll() +
                       (file.permissions() & QFile::WriteOwner ? "" : "(read-only)");
    }
    return entries.join(' ');
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("inProgram");
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<QString>("inSeed"); // the installed sample data
        QTest::addColumn<QString>("inUser");
        QTest::addColumn<QString>("expectedUser"); // empty: the program folder is used, this one untouched

        const QString sample = "nv.mdb order.mdb km.jpg", none;
        QTest::newRow("build folder") << sample << true << sample << none << none;
        QTest::newRow("installed, first start")
            << none << true << sample << none << "km.jpg:seed nv.mdb:seed order.mdb:seed";
        QTest::newRow("installed, the user's files stay") << none << true << sample << "order.mdb km.jpg"
                                                          << "km.jpg:user nv.mdb:seed order.mdb:user";
        QTest::newRow("read-only folder with the data is the sample; the program is not data")
            << "nv.mdb order.mdb frostpick notes.txt km.jpg" << false << none << none
            << "km.jpg:program nv.mdb:program order.mdb:program";
        QTest::newRow("nothing installed") << none << true << none << none << none;
        QTest::newRow("sample without the reference file is no sample")
            << none << true << "order.mdb" << none << none;
    }
    void choice()
    {
        QFETCH(QString, inProgram);
        QFETCH(bool, programWritable);
        QFETCH(QString, inSeed);
        QFETCH(QString, inUser);
        QFETCH(QString, expectedUser);

        QTemporaryDir root;
        const QString program = root.filePath("prefix/bin");
        const QString user = root.filePath("home/.local/share/frostpick");
        QVERIFY(put(program, inProgram, "program"));
        QVERIFY(put(DataFolder::seedFolder(program), inSeed, "seed", true));
        QVERIFY(put(user, inUser, "user"));
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(program,
                              readOnly | (programWritable ? QFile::WriteOwner : QFile::Permissions()));
        if (!programWritable && QFileInfo(program).isWritable())
            QSKIP("the superuser may write to any folder");
        const QString programBefore = listing(program);

        QCOMPARE(DataFolder::prepare(program, user), expectedUser.isEmpty() ? program : user);

        QCOMPARE(listing(program), programBefore);
        QCOMPARE(listing(user), expectedUser);
        QFile::setPermissions(program, readOnly | QFile::WriteOwner);
    }

    // frostpick.ini moves either database onto a server; messages never show
    // a password.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("ini"); // null: no file
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("orders");

        const QString nv = "file nv.mdb", order = "file order.mdb";
        QTest::newRow("no file") << QByteArray() << nv << order;
        QTest::newRow("other group") << QByteArray("[window]\nreference=host=a\n") << nv << order;
        QTest::newRow("empty key") << QByteArray("[database]\nreference=\norders= \n") << nv << order;
        QTest::newRow("both, one URI")
            << QByteArray("[database]\nreference=postgresql://engineer:geheim@dbhost/frostpick\n"
                          "orders=postgresql://engineer@dbhost/frostpick\n")
            << "server postgresql://engineer:***@dbhost/frostpick"
            << "server postgresql://engineer@dbhost/frostpick";
        QTest::newRow("orders only, key words, several hosts")
            << QByteArray("[database]\norders=host=a,b dbname=o password='x y' user=u\n") << nv
            << "server host=a,b dbname=o password=*** user=u";
    }
    void settings()
    {
        QFETCH(QByteArray, ini);
        QTemporaryDir folder;
        if (!ini.isNull())
            QVERIFY(put(folder.path(), "frostpick.ini", ini));
        const auto shown = [&](const DatabaseAddress& address) {
            const bool file = address.engine == DatabaseEngine::SQLite;
            return (file ? "file " + QFileInfo(address.database).fileName() : "server " + address.shown());
        };
        const DataLocation location = DataLocation::folder(folder.path());
        QTEST(shown(location.reference()), "reference");
        QTEST(shown(location.orders()), "orders");
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_datafolder.moc"
