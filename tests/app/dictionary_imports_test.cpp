// Tests adding dictionaries in the window: questions, downloads and their failures, with a real server on the
// loopback interface and real files.

#include "app/dictionaries/dictionary_imports.h"
#include "app/dictionaries/dictionary_list_model.h"
#include "app/dictionaries/dictionary_texts.h"
#include "app/dictionaries/removed_dictionaries.h"
#include "app/search/article_images.h"
#include "app/search/article_markup.h"
#include "app/search/other_dictionaries.h"
#include "app/shell/app_context.h"
#include "app/test_services.h"
#include "http_server.h"
#include "platform/application_endpoint.h"
#include "stardict_writer.h"
#include "support/test.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QProcess>

using namespace lexiquill;
using Manner = ServedAnswer::Manner;
using State = DictionaryImports::State;

namespace {

/// The services with the objects of the window.
struct Window {
    TestServices services;
    AppContext context{services};
    DictionaryImports &imports = context.imports();

    QString imported() const {
        return QDir(DictionaryShelf::importedDirectory())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(u' ');
    }
    /// The results in the form "name: text".
    static QString textOf(const DictionaryImports &imports) {
        QStringList lines;
        for (const QVariant &result : imports.results())
            lines += result.toMap().value(u"name"_s).toString() + u": "_s +
                     result.toMap().value(u"text"_s).toString();
        return lines.join(u'\n');
    }
};

/// Writes a dictionary that knows one word, and returns its .ifo file.
QString writeDictionary(const QString &directory, const QByteArray &name, const QByteArray &meaning) {
    QDir().mkpath(directory);
    tools::writeStarDict(directory, QString::fromUtf8(name), {tools::plainEntry("zyzzyva", meaning)},
                         {.bookName = name});
    return directory + u'/' + QString::fromUtf8(name) + u".ifo"_s;
}

QByteArray tarOf(const QString &directory) {
    QProcess tar;
    tar.start(u"tar"_s, {u"-cf"_s, u"-"_s, u"-C"_s, directory, u"."_s});
    tar.waitForFinished();
    return tar.readAllStandardOutput();
}

} // namespace

class DictionaryImportsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_directory;

private Q_SLOTS:
    void startRequests_data() {
        columns<QStringList, QString, QStringList>("arguments", "action", "urls");
        const QString here = QString::fromLatin1(QUrl::fromLocalFile(QDir::currentPath()).toEncoded());
        QTest::newRow("a path is a word") << QStringList{u"/tmp/a.mdx"_s} << u""_s << QStringList();
        QTest::newRow("word") << QStringList{u"LexiQuill:apple"_s, u"/tmp/x"_s} << u""_s
                              << QStringList{u"LexiQuill:apple"_s};
        QTest::newRow("action") << QStringList{u"--desktop-action=quit"_s, u"/tmp/x"_s} << u"quit"_s
                                << QStringList();
        QTest::newRow("open nothing") << QStringList{u"--desktop-action=open"_s} << u""_s << QStringList();
        QTest::newRow("open") << QStringList{u"--desktop-action=open"_s, u"/tmp/词 #.mdx"_s, u"b"_s,
                                             u"file:///c"_s, u"lexiquill:d"_s}
                              << u""_s
                              << QStringList{u"file:///tmp/%E8%AF%8D%20%23.mdx"_s, here + u"/b"_s,
                                             u"file:///c"_s, u"lexiquill:d"_s};
        QTest::newRow("too long") << QStringList{u"--desktop-action=open"_s, u'/' + QString(20'000, u'x')}
                                  << u""_s << QStringList();
        QTest::newRow("too many") << QStringList(u"--desktop-action=open"_s) + QStringList(1000, u"/a"_s)
                                  << u""_s << QStringList(200, u"file:///a"_s);
    }
    void startRequests() {
        QFETCH(QStringList, arguments);
        const StartRequest request = StartRequest::fromArguments(QStringList(u"Lexiquill"_s) + arguments);
        QTEST(request.action, "action");
        QTEST(request.urls, "urls");
    }

    void localPaths_data() {
        addRows(R"(
file:///tmp/a%20b.mdx             | /tmp/a b.mdx
file://localhost/tmp/a            | /tmp/a
/tmp/100%                         | /tmp/100%
file://server/share/a             |
file:///tmp/%00a                  |
file:a                            |
https://example.org/a             |
lexiquill:apple                   |
a.mdx                             |
smb://server/a                    |
)");
    }
    void localPaths() {
        QFETCH(QStringList, cells);
        QCOMPARE(DictionaryImports::localPaths({cells[0]}).join(u' '), cells[1]);
    }

    void askingFirst() {
        Window window;
        const QString file = writeDictionary(m_directory.filePath(u"asked"_s), "asked", "n. 象鼻虫");
        window.context.delegate().requests().open({QUrl::fromLocalFile(file).toString(), u"file://other/x"_s},
                                                  {});
        QVERIFY(window.imports.showSheet());
        QCOMPARE(window.imports.state(), State::Asking);
        QCOMPARE(window.imports.names(), u"“asked.ifo”"_s);
        window.imports.dismiss();
        QCOMPARE(window.imports.state(), State::Idle);
        QCOMPARE(window.imported(), QString());

        window.imports.ask({file});
        window.imports.confirm();
        QTRY_COMPARE(window.imports.state(), State::Idle);
        QCOMPARE(Window::textOf(window.imports), u"asked: 已添加"_s);
        QCOMPARE(window.imported(), u"asked"_s);
        QVERIFY(window.services.offlineDictionaries().lookup(u"zyzzyva"_s));

        // A question that comes while something is being added is asked afterwards, also if the user has
        // closed the sheet by then.
        window.imports.open({QUrl::fromLocalFile(file)}, true);
        window.imports.ask({file});
        window.imports.dismiss();
        QTRY_COMPARE(window.imports.state(), State::Asking);
        QVERIFY(window.imports.showSheet());
    }

    void downloads_data() {
        columns<Manner, int, QString, QString>("manner", "status", "checksum", "result");
        QTest::newRow("no checksum") << Manner::Proper << 200 << u""_s << u"d: 已添加"_s;
        QTest::newRow("checksum") << Manner::Chunked << 200 << u"right"_s << u"d: 已添加"_s;
        QTest::newRow("wrong checksum")
            << Manner::Proper << 200 << QString(64, u'0') << u"d.tar: 校验和不符，文件可能已被更改"_s;
        QTest::newRow("not found") << Manner::Proper << 404 << u""_s
                                   << u"d.tar: 下载失败：服务器返回状态 404"_s;
        QTest::newRow("stalled") << Manner::SilentInMiddle << 200 << u""_s << u"d.tar: 下载失败：请求超时"_s;
        QTest::newRow("cut") << Manner::Cut << 200 << u""_s << u"d.tar: 下载失败：连接中断"_s;
        QTest::newRow("endless") << Manner::Endless << 200 << u""_s << u"d.tar: 下载失败：文件太大"_s;
    }
    void downloads() {
        QFETCH(Manner, manner);
        QFETCH(int, status);
        QFETCH(QString, checksum);
        const QString source = m_directory.filePath(u"served"_s);
        writeDictionary(source, "d", "n. 象鼻虫");
        const QByteArray archive = tarOf(source);
        if (checksum == u"right"_s) {
            checksum = QString::fromLatin1(
                QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex(' ').toUpper());
            QCOMPARE(DictionaryImports::checksumProblem(checksum), QString());
        }
        const HttpServer server(ServedAnswer{.status = status, .body = archive, .manner = manner});
        Window window;
        DictionaryImports imports(window.services, {.idle = std::chrono::milliseconds(
                                                        manner == Manner::SilentInMiddle ? 300 : 30'000),
                                                    .size = qint64{1} << 20});
        imports.openAddress(server.base() + u"/files/d.tar?x=1"_s, checksum);
        QCOMPARE(imports.state(), State::Downloading);
        QTRY_COMPARE(imports.state(), State::Idle);
        QTEST(Window::textOf(imports), "result");
        QCOMPARE(window.imported(),
                 imports.results().first().toMap().value(u"isSuccess"_s).toBool() ? u"d"_s : QString());
    }

    void refusedAddresses() {
        for (const QString &address :
             {u"http://example.org/a.zip"_s, u"ftp://example.org/a"_s, u"example.org"_s,
              u"https://user:word@example.org/"_s, u"file:///etc/passwd"_s})
            QVERIFY2(!DictionaryImports::addressProblem(address).isEmpty(), qPrintable(address));
        QVERIFY(!DictionaryImports::checksumProblem(QString(63, u'a')).isEmpty());
        // Redirects may not leave what is allowed either.
        const HttpServer server(
            ServedAnswer{.status = 302, .headers = {{"Location", "http://example.org/d.zip"}}});
        Window window;
        window.imports.openAddress(server.base() + u"/d.zip"_s, {});
        QTRY_COMPARE(window.imports.state(), State::Idle);
        QVERIFY(!window.imports.results().first().toMap().value(u"isSuccess"_s).toBool());
    }

    void cancelledDownload() {
        const HttpServer server(ServedAnswer{.body = "x", .manner = Manner::Endless});
        Window window;
        window.imports.openAddress(server.base() + u"/d.zip"_s, {});
        QTRY_VERIFY(server.openConnections() == 1);
        window.imports.cancel();
        QCOMPARE(window.imports.state(), State::Idle);
        QTRY_COMPARE(server.openConnections(), 0);
        QCOMPARE(window.imported(), QString());
    }

    void listOfDictionaries() {
        Window window;
        for (const char *name : {"one", "two"})
            window.imports.open({QUrl::fromLocalFile(writeDictionary(
                                    m_directory.filePath(QLatin1StringView(name)), name, name))},
                                false);
        QTRY_COMPARE(window.imported(), u"one two"_s);
        QTRY_COMPARE(window.imports.state(), State::Idle);
        DictionaryListModel model;
        const QAbstractItemModelTester tester(&model);
        const auto names = [&model] {
            QStringList list;
            for (const DictionaryRow &row : model.rows())
                list += row.name;
            return list.mid(0, 2).join(u' ') + u' ' + QString::number(list.size());
        };
        QTRY_COMPARE(model.rowCount(), 4);
        const auto rowOf = [&model](const QString &name) {
            int row = 0;
            while (model.rows().at(row).name != name)
                ++row;
            return row;
        };
        model.moveTo(rowOf(u"one"_s), 0);
        model.moveTo(rowOf(u"two"_s), 0);
        model.storeOrder();
        QCOMPARE(names(), u"two one 4"_s);
        QCOMPARE(window.services.offlineDictionaries().lookup(u"zyzzyva"_s)->rawText, u"two"_s);
        model.setOn(0, false);
        QVERIFY(!model.rows().at(0).isOn);
        QTRY_COMPARE(window.services.offlineDictionaries().lookup(u"zyzzyva"_s)->rawText, u"one"_s);

        QSignalSpy said(&model, &DictionaryListModel::said);
        model.remove(model.rows().at(3).path); // not imported
        QCOMPARE(said.size(), 0);
        model.remove(model.rows().at(1).path);
        QCOMPARE(said.last(), (QVariantList{u"已移除“one”"_s, true}));
        QVERIFY(!QDir(DictionaryShelf::importedDirectory()).exists(u"one"_s));
        QTRY_VERIFY(!window.services.offlineDictionaries().lookup(u"zyzzyva"_s));
        QCOMPARE(model.undoableName(), u"one"_s);
        model.undoRemoval();
        QCOMPARE(said.last(), (QVariantList{u"已恢复“one”"_s, false}));
        QTRY_COMPARE(names(), u"two one 4"_s);
        QVERIFY(window.services.offlineDictionaries().lookup(u"zyzzyva"_s));
        model.remove(model.rows().at(0).path);
        // Another dictionary takes the place of the removed one.
        writeDictionary(DictionaryShelf::importedDirectory() + u"/two"_s, "other", "other");
        model.undoRemoval();
        QCOMPARE(said.last(), (QVariantList{u"已恢复“two”"_s, false}));
        QCOMPARE(window.imported(), u"one two two 2"_s);
    }

    void removedFilesAreDeleted() {
        TestServices services;
        DictionaryShelf &shelf = static_cast<Services &>(services).shelf;
        const auto filesIn = [](const QString &directory) {
            return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size();
        };
        const QString file = writeDictionary(DictionaryShelf::importedDirectory() + u"/d"_s, "d", "d");
        const QString index = Dictionary::indexFile(file, services.path(u"cache"_s));
        {
            RemovedDictionaries removed(shelf);
            QCOMPARE(shelf.prepare(file), DictionaryProblem::None);
            QVERIFY(removed.remove(file, u"d"_s));
            // Kept while the object lives.
            RemovedDictionaries::deleteLeftOvers();
            QCOMPARE(filesIn(DictionaryShelf::importedDirectory()), 1);
            QVERIFY(QFile::exists(index));
        }
        QCOMPARE(filesIn(DictionaryShelf::importedDirectory()), 0);
        QVERIFY(!QFile::exists(index));
    }

    void otherDictionaries() {
        Window window;
        OtherDictionaries others;
        QTRY_VERIFY(others.isOffered());
        others.setWord(u"apple"_s);
        QCOMPARE(others.rowCount(), 0);
        others.setIsOpen(true);
        QTRY_VERIFY(others.rowCount() > 0);
        QVERIFY(others.rows().first().summary.contains(u"苹果"_s));
        others.toggle(0);
        QTRY_VERIFY(others.rows().first().article.contains(u"苹果"_s));
        others.setWord(u"pear"_s);
        QVERIFY(!others.isOpen());
        QCOMPARE(others.rowCount(), 0);

        // The card shows what one of them says.
        const auto entry = window.services.offlineDictionaries().lookup(u"banana"_s);
        window.services.storage().addOrUpdateSearch(*entry);
        WordCard card;
        card.setWordId(window.services.storage().words().first().id.toString());
        others.setProperty("card", QVariant::fromValue(&card));
        others.setWord(card.headword());
        others.setIsOpen(true);
        QTRY_VERIFY(!others.isLoading());
        QCOMPARE(card.headword(), u"banana"_s);
        QCOMPARE(others.rowCount(), 0);
    }

    void articlePictures() {
        const QString shown = shownArticle(
            u"<p>a<img src=\"dict:a b/图%20&amp;#?.png\"><img src=\"http://x/y\"><IMG SRC='file:///x'></p>"_s,
            u"/词典/d.mdx"_s);
        QVERIFY(!shown.contains(u"http"_s) && !shown.contains(u"file"_s, Qt::CaseInsensitive));
        const QString prefix = u"image://dictionary/"_s;
        const qsizetype start = shown.indexOf(prefix) + prefix.size();
        const ArticleImage image = ArticleImage::fromId(shown.mid(start, shown.indexOf(u'"', start) - start));
        QCOMPARE(image.dictionary, u"/词典/d.mdx"_s);
        QCOMPARE(image.name, u"a b/图%20&#?.png"_s);

        const auto png = [](int width, int height) {
            QImage picture(width, height, QImage::Format_Mono);
            picture.fill(0);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            picture.save(&buffer, "PNG");
            return bytes;
        };
        QCOMPARE(ArticleImages::decode(png(20, 10)).size(), QSize(20, 10));
        QCOMPARE(ArticleImages::decode(png(4000, 1000)).size(), QSize(400, 100));
        QVERIFY(ArticleImages::decode(png(30'000, 30'000)).isNull());
        QVERIFY(
            ArticleImages::decode("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>").isNull());
        QVERIFY(ArticleImages::decode("GIF89a").isNull());
    }

    void namesFromOutside() {
        QCOMPARE(shownName(u"a\n\u202Ebcd\x1b[31m"_s), u"a bcd [31m"_s);
        QCOMPARE(shownName(QString(500, u'x')).size(), 81);
    }
};

int main(int argc, char **argv) {
    QGuiApplication application(argc, argv);
    DictionaryImportsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dictionary_imports_test.moc"
