#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for web tests: it answers every request
// with the page set for its path (or the default page), or, when hanging,
// accepts connections and never answers. Chromium refuses some ports, so it
// listens on the first free port from 8600 up.
class LoopbackServer : public QObject
{
public:
    explicit LoopbackServer(bool hang = false, QObject *parent = nullptr) : QObject(parent), m_hang(hang)
    {
        for (quint16 port = 8600; port < 8800 && !m_server.isListening(); ++port)
            m_server.listen(QHostAddress::LocalHost, port);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                if (!m_hang)
                    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    void setPage(const QByteArray &path, const QByteArray &html) { m_pages.insert(path, html); }
    void setDefaultPage(const QByteArray &html) { m_default = html; }
    // The request targets (path and query, as sent) in the order they came.
    [[nodiscard]] const QList<QByteArray> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray target = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        buffer.clear();
        if (target == "/favicon.ico") {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            m_requests << target;
            const QByteArray body = m_pages.value(target, m_default);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_hang;
    QHash<QByteArray, QByteArray> m_pages;
    QByteArray m_default = "<html><body>loopback</body></html>";
    QList<QByteArray> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
