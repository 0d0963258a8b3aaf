#include "e2e/program.h"
#include "http_server.h"
#include "network/http_client.h"
#include "observed_state.h"
#include "support/test.h"

#include <sys/stat.h>

using namespace lexiquill;
using namespace std::chrono_literals;
using Manner = ServedAnswer::Manner;

namespace {

RemoteUpdateInfo release(const QString &version, const QString &url = {}) {
    return {.name = u"Lexiquill"_s,
            .version = version,
            .build = u"2"_s,
            .releaseDate = u"2026-11-21"_s,
            .releaseNotes = u"更好"_s,
            .downloadUrl = url};
}

/// A manager of version 1.9.0 with short limits, and the changes that a screen sees.
struct Observed {
    QTemporaryDir root;
    HttpClient http;
    UpdateManager manager;
    QStringList events;
    bool hasQuit = false;

    explicit Observed(const QString &server, bool isManaged = false, const QString &application = {})
        : manager({.http = http,
                   .updateCheckURL = QUrl(server + u"/version.json"_s),
                   .currentVersion = u"1.9.0"_s,
                   .currentBuild = u"1"_s,
                   .installation = {.applicationPath = application.isEmpty()
                                                           ? root.filePath(u"Applications/Lexiquill.app"_s)
                                                           : application,
                                    .isManagedBySystem = isManaged},
                   .platform = ScriptPlatform::Linux,
                   .quit = [this](int) { hasQuit = true; },
                   .directory = root.path(),
                   .idleLimit = 1500ms,
                   .checkLimit = 6s,
                   .stallLimit = 1500ms,
                   .downloadLimit = 6s,
                   .recordLimit = 100'000,
                   .archiveLimit = 1'000'000}) {
        observe(manager, [this](const QString &event) { events += event; });
    }

    QString check(bool manual) {
        manager.checkForUpdates(manual);
        return takeEventsOnce([this] { return !manager.isChecking(); });
    }
    QString download(const QString &url) {
        manager.startDownloadAndInstall(release(u"2"_s, url));
        return takeEventsOnce([this] { return !manager.isDownloading(); });
    }
    QString takeEventsOnce(const std::function<bool()> &isOver) {
        if (!QTest::qWaitFor(isOver, 60'000))
            return u"no end"_s;
        return std::exchange(events, {}).join(u'|');
    }
};

/// What a failed download shows, besides its progress.
QString failedDownload(const QString &message) {
    return u"isDownloading=true|statusMessage=正在下载最新版本...|isDownloading=false|errorMessage="_s +
           message;
}

} // namespace

class UpdateManagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checks_data() {
        columns<ServedAnswer, QString, QString>("answer", "manual", "silent");
        const auto row = [](const char *name, const ServedAnswer &answer, const char *manual,
                            const char *silent = "") {
            QTest::newRow(name) << answer << QString::fromUtf8(manual) << QString::fromUtf8(silent);
        };
        const auto record = [](const char *version) {
            return encodeRemoteUpdateInfo(release(QString::fromUtf8(version)));
        };
        const char *const newer = "|availableUpdate=1.10.0|showUpdateSheet=true";
        const char *const upToDate = "|statusMessage=当前已是最新版本 (v1.9.0)";
        const char *const large = "|errorMessage=检查更新失败: 服务器响应过大";
        const char *const odd = "|errorMessage=解析更新信息异常";
        row("newer", {.body = record("1.10.0")}, newer, newer);
        row("same", {.body = record("1.9.0")}, upToDate);
        row("empty", {.body = ""}, "|errorMessage=服务器返回空数据");
        row("page", {.body = "<html>"}, odd);
        row("huge", {.body = QByteArray(200'000, ' ')}, large);
    }

    void checks() {
        QFETCH(const ServedAnswer, answer);
        QFETCH(const QString, manual);
        QFETCH(const QString, silent);
        const HttpServer server(answer);
        const QString checking = u"isChecking=true|isChecking=false"_s;
        QCOMPARE(Observed(server.base()).check(true), checking + manual);
        QCOMPARE(Observed(server.base()).check(false), checking + silent);
        QCOMPARE(server.requests().first().target, "/version.json"_ba);
    }

    void oneCheckAtATime() {
        HttpServer server(ServedAnswer{.manner = Manner::Silent});
        Observed observed(server.base());
        observed.manager.checkForUpdates(true);
        observed.manager.checkForUpdates(true);
        QVERIFY(observed.check(false).endsWith(u"errorMessage=检查更新失败: 请求超时"_s));
        QCOMPARE(server.connections(), 1);

        // The next check clears the error, and offers a dismissed release again.
        server.setHandler([](const ServedRequest &) {
            return ServedAnswer{.body = encodeRemoteUpdateInfo(release(u"2"_s))};
        });
        QCOMPARE(observed.check(false),
                 u"isChecking=true|errorMessage=|isChecking=false|availableUpdate=2|showUpdateSheet=true"_s);
        observed.manager.setShowUpdateSheet(false);
        QCOMPARE(observed.manager.availableUpdate(), release(u"2"_s));
        QCOMPARE(observed.check(false),
                 u"showUpdateSheet=false|isChecking=true|isChecking=false|showUpdateSheet=true"_s);

        server.stop();
        QCOMPARE(observed.check(true),
                 u"isChecking=true|isChecking=false|errorMessage=检查更新失败: 连接被拒绝"_s);
    }

    void links() {
        for (const char *link : {"http://example.org/a.zip", "file:///etc/passwd", "/a.zip", " ", "https://",
                                 "https://user:word@127.0.0.1/a.zip", "not a link"})
            QCOMPARE(Observed(refusingBase()).download(QString::fromLatin1(link)),
                     u"errorMessage=无效的下载链接"_s);
    }

    void downloads_data() {
        columns<ServedAnswer, bool, QString>("answer", "hasProgress", "message");
        const auto row = [](const char *name, const ServedAnswer &answer, bool hasProgress,
                            const char *message) {
            QTest::newRow(name) << answer << hasProgress << u"下载中断: "_s + QString::fromUtf8(message);
        };
        const QByteArray body(500'000, 'x');
        row("cut", {.body = body, .manner = Manner::Cut}, true, "连接中断");
        row("too large", {.body = body + body + body}, false, "服务器响应过大");
        row("page", {.status = 404, .body = "<html>"}, false, "服务器返回状态 404");
        row("elsewhere", {.status = 302, .headers = {{"Location", "http://example.org/a.zip"}}}, false,
            "重定向到不安全的地址");
    }

    void downloads() {
        QFETCH(const ServedAnswer, answer);
        QFETCH(const bool, hasProgress);
        QFETCH(const QString, message);
        const HttpServer server(answer);
        Observed observed(server.base());
        QStringList steps;
        QStringList others;
        for (const QString &event : observed.download(server.base()).split(u'|'))
            (event.startsWith(u"downloadProgress="_s) ? steps : others) += event;
        QCOMPARE(others.join(u'|'), failedDownload(message));
        QCOMPARE(!steps.isEmpty(), hasProgress);
        QCOMPARE(observed.manager.downloadProgress(), hasProgress ? 0.5 : 0.0);
        QVERIFY(!observed.hasQuit);
        QVERIFY(QDir(observed.root.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    /// What the server does after an interruption in the middle, its tag, the ranges that it is asked for by
    /// two further attempts, each of which is interrupted in the middle of its answer, and how far they come.
    void resumptions_data() {
        addRows("goes on          | \"a\"   | bytes=50000- bytes=75000- | 0.875\n"
                "goes on          |       | none | 0.5\n"
                "goes on          | W/\"a\" | none | 0.5\n"
                "has another      | \"a\"   | bytes=50000- | 0.75\n"
                "refuses the rest | \"a\"   | bytes=50000- none | 0.5\n");
    }
    void resumptions() {
        QFETCH(const QStringList, cells);
        const QByteArray tag = cells[1].toUtf8();
        bool isFirst = true;
        const HttpServer server([&](const ServedRequest &request) -> ServedAnswer {
            if (cells[0] == u"refuses the rest"_s && !request.header("Range").isNull())
                return {.status = 416};
            const qint64 start = request.header("Range").mid(6).replace('-', "").toLongLong();
            const QByteArray current =
                std::exchange(isFirst, false) || cells[0] == u"goes on"_s ? tag : "\"b\""_ba;
            if (start > 0 && request.header("If-Range") == current)
                return {
                    .status = 206,
                    .body = QByteArray(100'000 - start, 'x'),
                    .headers = {{"Content-Range", "bytes " + QByteArray::number(start) + "-99999/100000"}},
                    .manner = Manner::Cut};
            return {.body = QByteArray(100'000, 'x'),
                    .headers = current.isEmpty() ? HttpHeaders() : HttpHeaders{{"ETag", current}},
                    .manner = Manner::Cut};
        });
        Observed observed(server.base());
        QStringList ranges;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const double before = observed.manager.downloadProgress();
            observed.manager.startDownloadAndInstall(release(u"2"_s, server.base()));
            // One download at a time; it begins with what is there.
            observed.manager.startDownloadAndInstall(release(u"2"_s, server.base()));
            if (!tag.startsWith('W') && !tag.isEmpty())
                QCOMPARE(observed.manager.downloadProgress(), before);
            QTRY_VERIFY(!observed.manager.isDownloading());
            QCOMPARE(observed.manager.errorMessage(), u"下载中断: 连接中断"_s);
        }
        for (const ServedRequest &request : server.requests().sliced(1))
            ranges +=
                QString::fromLatin1(request.header("Range").isNull() ? "none"_ba : request.header("Range"));
        // The network library sends a request again if it could not use its connection any more.
        ranges.removeDuplicates();
        QCOMPARE(ranges.join(u' '), cells[2]);
        QCOMPARE(observed.manager.downloadProgress(), cells[3].toDouble());
    }

    /// A transfer that stands still is interrupted, and can go on.
    void cancellingAndStalls() {
        const HttpServer server(ServedAnswer{.body = QByteArray(100'000, 'x'),
                                             .headers = {{"ETag", "\"a\""}},
                                             .manner = Manner::SilentInMiddle});
        Observed observed(server.base());
        for (const char *range : {"", "bytes=50000-"}) {
            observed.manager.startDownloadAndInstall(release(u"2"_s, server.base()));
            QTRY_COMPARE(observed.manager.downloadProgress(), 0.5);
            QTRY_COMPARE(server.requests().constLast().header("Range"), QByteArray(range));
            observed.manager.cancelDownload();
            QVERIFY(!observed.manager.isDownloading() && observed.manager.errorMessage().isNull());
            QTRY_COMPARE(server.openConnections(), 0);
        }
        QVERIFY(observed.download(server.base()).endsWith(u"下载中断: 请求超时"_s));
    }

    void anotherServer() {
        const HttpServer server(ServedAnswer{.body = encodeRemoteUpdateInfo(release(u"2"_s))});
        Observed observed(u"https://lexiquill.invalid"_s);
        observed.manager.checkForUpdates(false);
        QCOMPARE(observed.events, QStringList());
        QCOMPARE(observed.check(true), u"errorMessage=尚未设置服务器，无法检查更新"_s);
        observed.manager.setUpdateCheckURL(QUrl(server.base() + u"/version.json"_s));
        QVERIFY(observed.check(false).endsWith(u"availableUpdate=2|showUpdateSheet=true"_s));
        observed.manager.setUpdateCheckURL(QUrl(refusingBase()));
        QVERIFY(!observed.manager.availableUpdate() && !observed.manager.showUpdateSheet());
    }

    void unusablePlaces() {
        const HttpServer server(ServedAnswer{.body = QByteArray(1000, 'x')});
        Observed observed(server.base());
        QCOMPARE(::chmod(QFile::encodeName(observed.root.path()).constData(), 0777), 0);
        QCOMPARE(observed.download(server.base()), failedDownload(u"下载中断: 目录不安全"_s));

        const QString file = observed.root.filePath(u"file.app"_s);
        QVERIFY(writeFile(file, {}));
        for (const QString &path : {file, file + u"/Applications/Lexiquill.app"_s})
            QCOMPARE(Observed(server.base(), false, path).download(server.base()),
                     u"errorMessage=无法替换应用程序: 安装位置不可写"_s);
        const QString unreadable = observed.root.filePath(QString(QChar::ReplacementCharacter));
        QCOMPARE(Observed(server.base(), false, unreadable).download(server.base()),
                 u"errorMessage=无法替换应用程序: 安装位置的名称无法识别"_s);
        QVERIFY(server.requests().isEmpty());
    }

    void installations_data() {
        addRows("/home/a/Lexiquill.app/bin     | /home/a/Lexiquill.app            | no\n"
                "/opt/x y/Other.app/bin        | /opt/x y/Other.app               | no\n"
                "/home/a/build/bin             | /h/Applications/Lexiquill.app    | no\n"
                "/usr/bin                      | /h/Applications/Lexiquill.app    | managed\n"
                "/usr/lib/Lexiquill.app/bin    | /usr/lib/Lexiquill.app           | managed\n");
    }

    void installations() {
        QFETCH(const QStringList, cells);
        const Installation installation = Installation::of(cells[0], u"/h"_s);
        QCOMPARE(installation.applicationPath, cells[1]);
        QCOMPARE(installation.isManagedBySystem, cells[2] == "managed"_L1);
    }

    void thePackageManagerUpdatesPackages() {
        const HttpServer server(ServedAnswer{.body = encodeRemoteUpdateInfo(release(u"2"_s))});
        Observed observed(server.base(), true);
        QVERIFY(observed.check(false).endsWith(u"availableUpdate=2|showUpdateSheet=true"_s));
        QCOMPARE(observed.manager.property("installActionText"), u"请使用系统的软件包管理器更新"_s);
        QCOMPARE(observed.download(server.base()), u"errorMessage=请使用系统的软件包管理器更新"_s);
        QCOMPARE(server.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(UpdateManagerTest)
#include "update_manager_test.moc"
