#include "e2e/program.h"
#include "http_server.h"
#include "network/http_client.h"
#include "observed_state.h"
#include "support/table.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace lexiquill;
using namespace std::chrono_literals;
using Manner = ServedAnswer::Manner;

namespace {

RemoteUpdateInfo release(const QString &version, const QString &url = {}) {
    return {.name = QStringLiteral("Lexiquill"),
            .version = version,
            .build = QStringLiteral("2"),
            .releaseDate = QStringLiteral("2026-11-21"),
            .releaseNotes = QStringLiteral("更好"),
            .downloadUrl = url};
}

/// A manager of version 1.9.0 with short limits, and what a screen sees of it.
struct Observed {
    QTemporaryDir root;
    HttpClient http;
    UpdateManager manager;
    QStringList events;
    bool hasQuit = false;

    explicit Observed(const QString &server, bool isManaged = false, const QString &application = {})
        : manager({.http = http,
                   .updateCheckURL = QUrl(server + QStringLiteral("/version.json")),
                   .currentVersion = QStringLiteral("1.9.0"),
                   .currentBuild = QStringLiteral("1"),
                   .installation = {.applicationPath =
                                        application.isEmpty()
                                            ? root.filePath(QStringLiteral("Applications/Lexiquill.app"))
                                            : application,
                                    .isManagedBySystem = isManaged},
                   .platform = ScriptPlatform::Linux,
                   .quit = [this](int) { hasQuit = true; },
                   .directory = root.path(),
                   .idleLimit = 300ms,
                   .checkLimit = 2s,
                   .downloadLimit = 2s,
                   .recordLimit = 100'000,
                   .archiveLimit = 1'000'000}) {
        observe(manager, [this](const QString &event) { events += event; });
    }

    QString check(bool manual) {
        manager.checkForUpdates(manual);
        return takeEventsOnce([this] { return !manager.isChecking(); });
    }
    QString download(const QString &url) {
        manager.startDownloadAndInstall(release(QStringLiteral("2"), url));
        return takeEventsOnce([this] { return !manager.isDownloading(); });
    }
    QString takeEventsOnce(const std::function<bool()> &isOver) {
        if (!QTest::qWaitFor(isOver, 60'000))
            return QStringLiteral("no end");
        return std::exchange(events, {}).join(u'|');
    }
};

/// What a failed download shows, besides its progress.
QString failedDownload(const QString &message) {
    return QStringLiteral(
               "isDownloading=true|statusMessage=正在下载最新版本...|isDownloading=false|errorMessage=") +
           message;
}

} // namespace

class UpdateManagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checks_data() {
        QTest::addColumn<ServedAnswer>("answer");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QString>("silent");
        const auto row = [](const char *name, const ServedAnswer &answer, const char *manual,
                            const char *silent = "") {
            QTest::newRow(name) << answer << QString::fromUtf8(manual) << QString::fromUtf8(silent);
        };
        const auto record = [](const char *version) {
            return encodeRemoteUpdateInfo(release(QString::fromUtf8(version)));
        };
        const char *const newer = "|availableUpdate=1.10.0|showUpdateSheet=true";
        const char *const upToDate = "|statusMessage=当前已是最新版本 (v1.9.0)";
        const char *const broken = "|errorMessage=检查更新失败: 连接中断";
        const char *const late = "|errorMessage=检查更新失败: 请求超时";
        const char *const large = "|errorMessage=检查更新失败: 服务器响应过大";
        const char *const odd = "|errorMessage=解析更新信息异常";
        row("newer", {.body = record("1.10.0")}, newer, newer);
        row("same", {.body = record("1.9.0")}, upToDate);
        row("older", {.body = record("1.8.99")}, upToDate);
        row("empty", {.body = ""}, "|errorMessage=服务器返回空数据");
        row("page", {.body = "<html>"}, odd);
        row("not found", {.status = 404, .body = "<html>"}, odd);
        row("half a record", {.body = record("2").chopped(20)}, odd);
        row("cut", {.body = record("2"), .manner = Manner::Cut}, broken);
        row("reset", {.manner = Manner::Reset}, broken);
        row("silent", {.manner = Manner::Silent}, late);
        row("trickle", {.body = record("2"), .manner = Manner::Trickle, .pause = 100}, late);
        row("huge", {.body = QByteArray(200'000, ' ')}, large);
        row("endless", {.body = QByteArray(1000, ' '), .manner = Manner::Endless}, large);
    }

    void checks() {
        QFETCH(const ServedAnswer, answer);
        QFETCH(const QString, manual);
        QFETCH(const QString, silent);
        const HttpServer server(answer);
        const QString checking = QStringLiteral("isChecking=true|isChecking=false");
        QCOMPARE(Observed(server.base()).check(true), checking + manual);
        QCOMPARE(Observed(server.base()).check(false), checking + silent);
        QCOMPARE(server.requests().first().target, QByteArray("/version.json"));
    }

    void oneCheckAtATime() {
        HttpServer server(ServedAnswer{.manner = Manner::Silent});
        Observed observed(server.base());
        observed.manager.checkForUpdates(true);
        observed.manager.checkForUpdates(true);
        QVERIFY(observed.check(false).endsWith(QStringLiteral("errorMessage=检查更新失败: 请求超时")));
        QCOMPARE(server.connections(), 1);

        // The next one takes the error back, and a dismissed release is offered again.
        server.setHandler([](const ServedRequest &) {
            return ServedAnswer{.body = encodeRemoteUpdateInfo(release(QStringLiteral("2")))};
        });
        QCOMPARE(
            observed.check(false),
            QStringLiteral(
                "isChecking=true|errorMessage=|isChecking=false|availableUpdate=2|showUpdateSheet=true"));
        observed.manager.setShowUpdateSheet(false);
        QCOMPARE(observed.manager.availableUpdate(), release(QStringLiteral("2")));
        QCOMPARE(
            observed.check(false),
            QStringLiteral("showUpdateSheet=false|isChecking=true|isChecking=false|showUpdateSheet=true"));

        server.stop();
        QCOMPARE(observed.check(true),
                 QStringLiteral("isChecking=true|isChecking=false|errorMessage=检查更新失败: 连接被拒绝"));
    }

    void links_data() {
        addRows("http://example.org/Lexiquill.zip\nftp://127.0.0.1/a.zip\nfile:///etc/passwd\n/a.zip\n \n"
                "https://\nhttps://a b/\nhttps://user:word@127.0.0.1/a.zip\nnot a link\n");
    }

    void links() {
        QFETCH(const QStringList, cells);
        QCOMPARE(Observed(refusingBase()).download(cells[0]), QStringLiteral("errorMessage=无效的下载链接"));
    }

    void downloads_data() {
        QTest::addColumn<ServedAnswer>("answer");
        QTest::addColumn<bool>("hasProgress");
        QTest::addColumn<QString>("message");
        const auto row = [](const char *name, const ServedAnswer &answer, bool hasProgress,
                            const char *message) {
            QTest::newRow(name) << answer << hasProgress
                                << QStringLiteral("下载中断: ") + QString::fromUtf8(message);
        };
        const QByteArray body(500'000, 'x');
        row("reset", {.manner = Manner::Reset}, false, "连接中断");
        row("cut", {.body = body, .manner = Manner::Cut}, true, "连接中断");
        row("silent", {.manner = Manner::Silent}, false, "请求超时");
        row("silent in the middle", {.body = body, .manner = Manner::SilentInMiddle}, true, "请求超时");
        row("unknown length", {.body = body, .manner = Manner::ChunkedCut}, false, "请求超时");
        row("too large", {.body = body + body + body}, false, "服务器响应过大");
        row("endless", {.body = body, .manner = Manner::Endless}, false, "服务器响应过大");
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
            (event.startsWith(QStringLiteral("downloadProgress=")) ? steps : others) += event;
        QCOMPARE(others.join(u'|'), failedDownload(message));
        QCOMPARE(!steps.isEmpty(), hasProgress);
        QCOMPARE(observed.manager.downloadProgress(), hasProgress ? 0.5 : 0.0);
        QVERIFY(!observed.hasQuit);
        QVERIFY(QDir(observed.root.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void aNewDownloadReplacesTheEarlierOne() {
        const HttpServer stuck(
            ServedAnswer{.body = QByteArray(100'000, 'x'), .manner = Manner::SilentInMiddle});
        const HttpServer server(ServedAnswer{.status = 404});
        Observed observed(server.base());
        observed.manager.startDownloadAndInstall(release(QStringLiteral("2"), stuck.base()));
        QTRY_COMPARE(observed.manager.downloadProgress(), 0.5);
        // A link that leads nowhere changes nothing about it.
        observed.manager.startDownloadAndInstall(release(QStringLiteral("2"), QStringLiteral("nowhere")));
        QVERIFY(observed.manager.isDownloading());
        observed.events.clear();
        QCOMPARE(observed.download(server.base()),
                 QStringLiteral(
                     "downloadProgress=0|isDownloading=false|errorMessage=下载中断: 服务器返回状态 404"));
        QTRY_COMPARE(stuck.openConnections(), 0);
        QVERIFY(observed.events.isEmpty());
    }

    void endsWithDownloadInFlight() {
        const HttpServer stuck(ServedAnswer{.manner = Manner::Silent});
        Observed observed(stuck.base());
        observed.manager.checkForUpdates(true);
        observed.manager.startDownloadAndInstall(release(QStringLiteral("2"), stuck.base()));
        QTRY_COMPARE(stuck.requests().size(), 2);
    }

    void theirFiles_data() {
        addRows("Lexiquill_update.zip       | 文件解压准备失败: \n"
                "Lexiquill_update_extracted | 文件解压准备失败: \n"
                "lexiquill_updater.log      | 安装脚本创建失败: \n"
                "lexiquill_updater.sh       | 安装脚本创建失败: \n");
    }

    /// Files of another user in the way: no script starts, the program goes on.
    void theirFiles() {
        QFETCH(const QStringList, cells);
        if (::geteuid() != 0)
            QSKIP("only root can make files of others");
        const HttpServer server(ServedAnswer{.body = QByteArray(1000, 'x')});
        Observed observed(server.base());
        const QString path = observed.root.filePath(cells[0]);
        QVERIFY(writeFile(path, "#!/bin/sh\n"));
        constexpr uid_t other = 65534;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), other, other), 0);
        QString events = observed.download(server.base());
        QVERIFY(events.endsWith(QStringLiteral("isDownloading=false|errorMessage=") + cells[1] +
                                QStringLiteral(" 同名文件属于其他用户")));
        QCOMPARE(events.contains(QStringLiteral("statusMessage=下载完成")),
                 cells[1].startsWith(QStringLiteral("安装")));
        QTest::qWait(300);
        QVERIFY(!observed.hasQuit);
        QCOMPARE(readFile(path), QByteArray("#!/bin/sh\n"));
        if (cells[1].startsWith(QStringLiteral("安装")))
            QVERIFY(!QFile::exists(observed.root.filePath(QStringLiteral("Lexiquill_update.zip"))));
    }

    void unusablePlaces() {
        const HttpServer server(ServedAnswer{.body = QByteArray(1000, 'x')});
        Observed observed(server.base());
        QCOMPARE(::chmod(QFile::encodeName(observed.root.path()).constData(), 0777), 0);
        QCOMPARE(observed.download(server.base()), failedDownload(QStringLiteral("下载中断: 目录不安全")));

        const QString file = observed.root.filePath(QStringLiteral("file.app"));
        QVERIFY(writeFile(file, {}));
        for (const QString &path : {file, file + QStringLiteral("/Applications/Lexiquill.app")})
            QCOMPARE(Observed(server.base(), false, path).download(server.base()),
                     QStringLiteral("errorMessage=无法替换应用程序: 安装位置不可写"));
        const QString unreadable = observed.root.filePath(QString(QChar::ReplacementCharacter));
        QCOMPARE(Observed(server.base(), false, unreadable).download(server.base()),
                 QStringLiteral("errorMessage=无法替换应用程序: 安装位置的名称无法识别"));
        QVERIFY(server.requests().isEmpty());
    }

    void installations_data() {
        addRows("/home/a/Lexiquill.app/bin     | /home/a/Lexiquill.app            | no\n"
                "/opt/x y/Other.app/bin        | /opt/x y/Other.app               | no\n"
                "/home/a/build/bin             | /h/Applications/Lexiquill.app    | no\n"
                "/home/a/Lexiquill.app/lib/bin | /h/Applications/Lexiquill.app    | no\n"
                "/home/a/Lexiquill.app         | /h/Applications/Lexiquill.app    | no\n"
                "/usr/local/bin                | /h/Applications/Lexiquill.app    | no\n"
                "/usr/bin                      | /h/Applications/Lexiquill.app    | managed\n"
                "/usr/lib/Lexiquill.app/bin    | /usr/lib/Lexiquill.app           | managed\n");
    }

    void installations() {
        QFETCH(const QStringList, cells);
        const Installation installation = Installation::of(cells[0], QStringLiteral("/h"));
        QCOMPARE(installation.applicationPath, cells[1]);
        QCOMPARE(installation.isManagedBySystem, cells[2] == QLatin1StringView("managed"));
    }

    void thePackageManagerUpdatesPackages() {
        const HttpServer server(ServedAnswer{.body = encodeRemoteUpdateInfo(release(QStringLiteral("2")))});
        Observed observed(server.base(), true);
        QVERIFY(observed.check(false).endsWith(QStringLiteral("availableUpdate=2|showUpdateSheet=true")));
        QCOMPARE(observed.manager.property("installActionText"),
                 QStringLiteral("请使用系统的软件包管理器更新"));
        QCOMPARE(observed.download(server.base()),
                 QStringLiteral("errorMessage=请使用系统的软件包管理器更新"));
        QCOMPARE(server.requests().size(), 1);
    }

    void sharedOneIsWired() {
        const UpdateManager &shared = UpdateManager::shared();
        QCOMPARE(shared.currentVersion(), QStringLiteral(LEXIQUILL_PROJECT_VERSION));
        QVERIFY(!shared.currentBuild().isEmpty());
        QCOMPARE(shared.updateCheckURL().path(), QStringLiteral("/version.json"));
        QVERIFY(shared.canInstall());
        QCOMPARE(shared.installActionText(), QStringLiteral("立即更新并重启"));
    }
};

QTEST_GUILESS_MAIN(UpdateManagerTest)
#include "update_manager_test.moc"
