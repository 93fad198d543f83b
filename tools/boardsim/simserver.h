#pragma once
// Serves a BoardModel on a Unix socket: one port connection at a time (a
// second port open while one holds the line is refused, as a real serial
// port held by another program is) and any number of control connections.
// The board's bytes and line changes go out in the order it produced them.
#include "tools/boardsim/boardmodel.h"

#include <QHash>
#include <QObject>

class QLocalSocket;
class QSocketNotifier;

namespace boardsim {

class SimServer : public QObject {
    Q_OBJECT
public:
    explicit SimServer(BoardModel& board, QObject* parent = nullptr);
    ~SimServer() override;

    // Listens on the socket path, relative to the working folder unless it is
    // absolute. A stale socket file there is removed; a socket another board
    // serves, or a file that is not a socket, makes it fail with the reason.
    [[nodiscard]] bool listen(const QString& path, QString* error = nullptr);
    void close();
    QString path() const { return m_path; }

signals:
    // A control connection asked icesim to end.
    void quitRequested();

private:
    enum class Role { Unknown, Port, Control, Closed };
    struct Connection {
        QByteArray buffer;
        Role role = Role::Unknown;
    };

    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void onDisconnected(QLocalSocket* socket);
    void handle(QLocalSocket* socket, Connection& c, char type, const QByteArray& payload);
    void flushEvents();
    void send(QLocalSocket* socket, const QByteArray& message);

    BoardModel& m_board;
    // The listening socket, made at a path of any length, and its notifier.
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
    QString m_path;
    QHash<QLocalSocket*, Connection> m_connections;
    QLocalSocket* m_port = nullptr;
};

} // namespace boardsim
