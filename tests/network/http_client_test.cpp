#include "http_server.h"
#include "network/http_client.h"
#include "support/test.h"

#include <QBuffer>
#include <QElapsedTimer>

using namespace lexiquill;
using namespace std::chrono_literals;
using Manner = ServedAnswer::Manner;

namespace {

/// The error text for the user; empty after success.
QString errorOf(const HttpReply &reply) {
    return reply.error ? description(*reply.error) : QString();
}

HttpRequest get(const QString &url) {
    HttpRequest request;
    request.url = QUrl(url);
    return request;
}

HttpReply waitFor(HttpClient &client, const HttpRequest &request) {
    return QCoro::waitFor(client.send(request));
}

/// "Name: value", sorted.
QStringList lines(const HttpHeaders &headers) {
    QStringList result;
    for (const auto &[name, value] : headers)
        result += QString::fromUtf8(name + ": " + value);
    result.sort();
    return result;
}

} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingButWhatIsAskedForIsSent() {
        HttpServer server(ServedAnswer{.body = "好", .headers = {{"Set-Cookie", "a=b; Path=/"}}});
        HttpClient client;
        HttpRequest request = get(server.base() + u"/a%20b?q=x%20&=+?'"_s);
        request.headers = {{"X-Own", "one"}};
        HttpReply reply = waitFor(client, request);
        QVERIFY(reply.isOk());
        QCOMPARE(reply.body, "好"_ba);

        HttpRequest post = get(server.base());
        post.method = HttpRequest::Method::Post;
        post.headers = {{"User-Agent", "Own"}, {"Content-Type", "application/json"}};
        post.body = "{}";
        QVERIFY(waitFor(client, post).isOk());

        const QString host = u"Host: "_s + server.base().mid(7);
        const QStringList always{u"Accept-Encoding: gzip"_s, u"Accept-Language: *"_s,
                                 u"Connection: Keep-Alive"_s};
        const QList<ServedRequest> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, "GET"_ba);
        QCOMPARE(requests[0].target, "/a%20b?q=x%20&=+?'"_ba);
        QCOMPARE(lines(requests[0].headers),
                 always + QStringList({host, u"User-Agent: Lexiquill"_s, u"X-Own: one"_s}));
        QCOMPARE(requests[1].method, "POST"_ba);
        QCOMPARE(requests[1].body, "{}"_ba);
        QCOMPARE(lines(requests[1].headers),
                 always + QStringList({u"Content-Length: 2"_s, u"Content-Type: application/json"_s, host,
                                       u"User-Agent: Own"_s}));
    }

    void answers_data() {
        columns<ServedAnswer, int, QString>("answer", "status", "error");
        const QByteArray body(300'000, 'x');
        const auto row = [](const char *name, const ServedAnswer &answer, int status,
                            const char *error = nullptr) {
            QTest::newRow(name) << answer << status << QString::fromUtf8(error);
        };
        const HttpHeaders gzip{{"Content-Encoding", "gzip"}};
        row("proper", {.body = body}, 200);
        row("chunked", {.body = body, .manner = Manner::Chunked}, 200);
        row("gzip", {.body = gzipped(body), .headers = gzip}, 200);
        row("gzip in two parts", {.body = gzipped(body.first(7)) + gzipped(body.sliced(7)), .headers = gzip},
            200);
        for (const int status : {201, 204, 304, 401, 407, 500})
            row(QByteArray::number(status), {.status = status, .body = {}}, status);
        row("cut", {.body = body, .manner = Manner::Cut}, 200, "连接中断");
        // Whether the library notices the end of the connection at once depends on how the bytes arrive.
        row("chunked cut", {.body = body, .manner = Manner::ChunkedCut}, 200, "请求超时|连接中断");
        row("gzip cut", {.body = gzipped(body).chopped(9), .headers = gzip}, 200, "连接中断");
        row("reset in the middle", {.body = body, .manner = Manner::ResetInMiddle}, 200, "连接中断");
        row("reset", {.manner = Manner::Reset}, 0, "连接中断");
        row("silent", {.manner = Manner::Silent}, 0, "请求超时");
        row("silent in the middle", {.body = body, .manner = Manner::SilentInMiddle}, 200, "请求超时");
        row("trickle", {.manner = Manner::Trickle, .pause = 100}, 0, "请求超时");
        row("too large", {.body = QByteArray(1'000'001, 'x')}, 200, "服务器响应过大");
        row("largest", {.body = body + body + body + QByteArray(100'000, 'x')}, 200);
        row("endless", {.body = body, .manner = Manner::Endless}, 200, "服务器响应过大");
        row("bomb", {.body = gzippedBlanks(200), .headers = gzip}, 200, "服务器响应过大");
        row("no gzip", {.body = body, .headers = gzip}, 200, "服务器响应无效");
        row("other encoding", {.body = body, .headers = {{"Content-Encoding", "br"}}}, 200, "服务器响应无效");
        row("no HTTP", {.body = "SSH-2.0-Server\r\n\r\n", .manner = Manner::Raw}, 0, "连接中断");
        row("endless head",
            {.body = "HTTP/1.1 200 OK\r\nA: " + QByteArray(3'000'000, 'x'), .manner = Manner::Raw}, 0,
            "请求超时|连接中断");
    }

    void answers() {
        QFETCH(const ServedAnswer, answer);
        QFETCH(const int, status);
        QFETCH(const QString, error);
        const HttpServer server(answer);
        HttpClient client;
        HttpRequest request = get(server.base());
        request.idleLimit = 1500ms;
        request.totalLimit = 5s;
        request.bodyLimit = 1'000'000;
        const HttpReply reply = waitFor(client, request);
        if (const QString actual = errorOf(reply); !error.split(u'|').contains(actual))
            QCOMPARE(actual, error);
        QCOMPARE(reply.status, status);
        if (!error.isNull())
            QVERIFY(reply.body.isEmpty());
        else if (status == 200)
            QVERIFY(reply.body.size() >= 300'000 && reply.body.count('x') == reply.body.size());
    }

    void unreachable_data() {
        addRows("http://example.org/             | 服务器地址无效\n"
                "ftp://127.0.0.1/                | 服务器地址无效\n"
                "file:///etc/passwd              | 服务器地址无效\n"
                "https://user:word@127.0.0.1/    | 服务器地址无效\n"
                "                                | 服务器地址无效\n"
                "https://dictionary.invalid/     | 无法解析主机名\n");
    }

    void unreachable() {
        QFETCH(const QStringList, cells);
        HttpClient client;
        const auto task = client.send(get(cells[0]));
        QVERIFY(task.isReady()); // without network traffic
        QCOMPARE(errorOf(QCoro::waitFor(task)), cells[1]);
    }

    void refused() {
        HttpClient client;
        QCOMPARE(errorOf(waitFor(client, get(refusingBase()))), u"连接被拒绝"_s);
    }

    void untrustedCertificate() {
        const HttpServer server(ServedAnswer{.body = "secret"}, HttpServer::Protocol::SelfSigned);
        HttpClient client;
        const HttpReply reply = waitFor(client, get(server.base()));
        QCOMPARE(errorOf(reply), u"安全连接失败"_s);
        QVERIFY(server.connections() > 0 && server.requests().isEmpty());
    }

    /// A status, its target, the resulting requests, and the error.
    void redirects_data() {
        addRows("302 | /end?q              | POST /, GET /end?q |\n"
                "303 | end                 | POST /, GET /end   |\n"
                "307 | /end                | POST /, POST /end  |\n"
                "301 | http://example.org/ | POST /             | 重定向到不安全的地址\n"
                "302 | file:///etc/passwd  | POST /             | 重定向到不安全的地址\n"
                "302 | http://[/           | POST /             | 重定向到不安全的地址\n"
                "302 | https://a.invalid/  | POST /             | 无法解析主机名\n"
                "308 | / | POST /, POST /, POST /, POST /, POST /, POST / | 重定向次数过多\n");
    }

    void redirects() {
        QFETCH(const QStringList, cells);
        const int status = cells[0].toInt();
        const QByteArray location = cells[1].toLatin1();
        const HttpServer server([&](const ServedRequest &request) {
            if (request.target.startsWith("/end"))
                return ServedAnswer{.body = request.body};
            return ServedAnswer{.status = status, .body = "moved", .headers = {{"Location", location}}};
        });
        HttpClient client;
        HttpRequest request = get(server.base() + u'/');
        request.method = HttpRequest::Method::Post;
        request.body = "body";
        const HttpReply reply = waitFor(client, request);
        QCOMPARE(errorOf(reply), cells[3]);
        QCOMPARE(reply.isOk(), cells[3].isEmpty());
        QCOMPARE(reply.body, status == 307 ? "body"_ba : QByteArray());
        QByteArrayList requests;
        for (const ServedRequest &each : server.requests())
            requests += each.method + ' ' + each.target;
        QCOMPARE(requests.join(", "), cells[2].toLatin1());
    }

    void secretsStayWithTheirServer() {
        const HttpServer other(ServedAnswer{});
        const HttpServer server(
            ServedAnswer{.status = 302, .headers = {{"Location", other.base().toUtf8() + "/x"}}});
        HttpClient client;
        HttpRequest request = get(server.base());
        request.headers = {{"authorization", "Bearer secret"}, {"X-Own", "one"}};
        QVERIFY(waitFor(client, request).isOk());
        QCOMPARE(server.requests().first().header("Authorization"), "Bearer secret"_ba);
        QVERIFY(other.requests().first().header("Authorization").isNull());
        QCOMPARE(other.requests().first().header("X-Own"), "one"_ba);

        request.staysAtOrigin = true;
        QCOMPARE(errorOf(waitFor(client, request)), u"重定向到不安全的地址"_s);
        QCOMPARE(other.requests().size(), 1);

        request.headers = {{"Authorization", "Bearer \r\nX-Other: one"}};
        QVERIFY(waitFor(client, request).error);
        QCOMPARE(server.requests().size(), 2);
    }

    /// A server that closes the connection may already have processed the request.
    void aPostIsSentOnce() {
        const HttpServer server(ServedAnswer{.manner = Manner::Reset});
        HttpClient client;
        HttpRequest request = get(server.base());
        request.method = HttpRequest::Method::Post;
        request.body = QByteArray(100'000, 'x');
        QCOMPARE(errorOf(waitFor(client, request)), u"连接中断"_s);
        QCOMPARE(server.requests().size(), 1);
    }

    void downloads() {
        const QByteArray body(5'000'000, 'x');
        HttpServer server(ServedAnswer{.body = body});
        HttpClient client;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        HttpRequest request = get(server.base());
        request.sink = &sink;
        QList<qint64> steps;
        request.onProgress = [&](qint64 received, std::optional<qint64> total) {
            QCOMPARE(total, body.size());
            QVERIFY(received > steps.value(steps.size() - 1));
            steps += received;
        };
        const HttpReply reply = waitFor(client, request);
        QVERIFY(reply.isOk() && reply.body.isEmpty());
        QCOMPARE(sink.data(), body);
        QVERIFY(steps.size() > 1 && steps.last() == body.size());

        // A body with another status is not part of the file.
        server.setHandler([](const ServedRequest &) { return ServedAnswer{.status = 404, .body = "gone"}; });
        const HttpReply gone = waitFor(client, request);
        QCOMPARE(gone.status, 404);
        QCOMPARE(gone.body, "gone"_ba);
        QCOMPARE(sink.size(), body.size());

        // Such a body is also limited in size.
        server.setHandler(
            [body](const ServedRequest &) { return ServedAnswer{.status = 404, .body = body}; });
        QCOMPARE(errorOf(waitFor(client, request)), u"服务器响应过大"_s);
    }

    /// Answers to a request for the rest of "0123456789" from "5" on, and what is in the sink afterwards.
    void rests_data() {
        addRows("206 | Content-Range: bytes 5-9/10            | 56789      | 0123456789 |\n"
                "206 | Content-Range: bytes 5-9/*             | 56789      | 0123456789 |\n"
                "206 | Content-Range: bytes 5-9/10; ETag: \"b\" | 56789      | 01234      | 无法继续传输\n"
                "206 | Content-Range: bytes 5-9/10            | 567        | 01234567   | 连接中断\n"
                "206 | Content-Range: bytes 4-9/10            | 456789     | 01234      | 无法继续传输\n"
                "206 | Content-Range: bytes 5-7/10            | 567        | 01234      | 无法继续传输\n"
                "206 |                                        | 56789      | 01234      | 无法继续传输\n"
                "416 | Content-Range: bytes */5               |            | 01234      | 无法继续传输\n"
                "200 | ETag: \"b\"                             | abcdefghij | abcdefghij |\n"
                "503 |                                        | busy       | 01234      |\n");
    }
    void rests() {
        QFETCH(const QStringList, cells);
        HttpHeaders headers;
        for (const QString &line : cells[1].split(u"; "_s, Qt::SkipEmptyParts))
            headers += {line.section(u": "_s, 0, 0).toUtf8(), line.section(u": "_s, 1).toUtf8()};
        const HttpServer server(
            ServedAnswer{.status = cells[0].toInt(), .body = cells[2].toUtf8(), .headers = headers});
        HttpClient client;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        sink.write("01234");
        HttpRequest request = get(server.base());
        request.sink = &sink;
        request.start = BodyStart{.size = 5, .validator = "\"a\""};
        request.emptySink = [&sink] {
            sink.buffer().clear();
            return sink.seek(0);
        };
        const HttpReply reply = waitFor(client, request);
        QCOMPARE(errorOf(reply), cells.value(4));
        QCOMPARE(sink.data(), cells[3].toUtf8());
        QCOMPARE(reply.isOk(), cells.value(4).isEmpty() && cells[0] != u"503"_s);
        QCOMPARE(server.requests()[0].header("Range"), "bytes=5-"_ba);
        QCOMPARE(server.requests()[0].header("If-Range"), "\"a\""_ba);
        if (reply.isOk())
            QCOMPARE(reply.validator, cells[0] == u"200"_s ? "\"b\""_ba : "\"a\""_ba);
    }

    void abandoned_data() {
        columns<bool, ServedAnswer>("byClient", "answer");
        for (const bool byClient : {false, true}) {
            const QByteArray who = byClient ? "client" : "caller";
            QTest::newRow(who + " while connecting") << byClient << ServedAnswer{};
            QTest::newRow(who + " while waiting") << byClient << ServedAnswer{.manner = Manner::Silent};
            QTest::newRow(who + " while reading")
                << byClient << ServedAnswer{.body = QByteArray(1000, 'x'), .manner = Manner::Endless};
        }
    }

    /// The reply is available before the cancelling call returns, and the connection is closed.
    void abandoned() {
        QFETCH(const bool, byClient);
        QFETCH(const ServedAnswer, answer);
        const HttpServer server(answer);
        auto client = std::make_unique<HttpClient>();
        auto cancellation = std::make_unique<Cancellation>();
        HttpRequest request = get(server.base());
        request.stop = cancellation->token();
        request.bodyLimit = qint64{1} << 40;
        auto task = client->send(request);
        if (answer.manner != Manner::Proper)
            QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(!task.isReady());
        if (byClient)
            client.reset();
        else
            cancellation.reset();
        QVERIFY(task.isReady());
        QCOMPARE(errorOf(QCoro::waitFor(task)), u"已取消"_s);
        QTRY_COMPARE(server.openConnections(), 0);
        if (client)
            QVERIFY(client->send(request).isReady());
    }

    void abandonedWhenItToldOfItsProgress() {
        const HttpServer server(ServedAnswer{.body = QByteArray(1000, 'x'), .manner = Manner::Endless});
        HttpClient client;
        auto cancellation = std::make_unique<Cancellation>();
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        HttpRequest request = get(server.base());
        request.stop = cancellation->token();
        request.sink = &sink;
        request.onProgress = [&](qint64, std::optional<qint64>) {
            cancellation.reset();
        };
        QCOMPARE(errorOf(waitFor(client, request)), u"已取消"_s);
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "http_client_test.moc"
