#pragma once

// A small HTTP server on 127.0.0.1 for the update tests: every request gets
// the same canned answer, or a slow one.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace tidwick::testing {

class FeedServer : public QObject
{
public:
    FeedServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    QUrl url(const QString &path = QStringLiteral("/feed.json")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // Answers with this status, body and extra header lines ("Location: …").
    void reply(int status, const QByteArray &body, const QByteArray &headers = {})
    {
        m_answer = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n"
                   + "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + headers
                   + "Connection: close\r\n\r\n" + body;
        m_trickleMs = 0;
    }
    // Promises a long body and sends one byte of it every `intervalMs`.
    void trickle(int intervalMs)
    {
        m_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n";
        m_trickleMs = intervalMs;
    }

    int requests() const { return m_requests; }

    // An address on which nothing listens: connections are refused at once.
    static QUrl unreachableUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(port));
    }

private:
    void accept(QTcpSocket *socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_request += socket->readAll();
            if (!m_request.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            m_request.clear();
            ++m_requests;
            answer(socket);
        });
    }

    void answer(QTcpSocket *socket)
    {
        socket->write(m_answer);
        if (m_trickleMs <= 0) {
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(m_trickleMs);
    }

    QTcpServer m_server;
    QByteArray m_answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    QByteArray m_request;
    int m_trickleMs = 0;
    int m_requests = 0;
};

} // namespace tidwick::testing
