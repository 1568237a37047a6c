// SPDX-License-Identifier: GPL-3.0-or-later
// When a D-Bus session bus counts as present where the system is POSIX: the
// address variable, or the user's bus socket in the runtime folder.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtTest>
#include <cstring>

#include "app/session_bus.h"

// Checks what SessionBusPresent answers for pairs of address and runtime folder, without touching
// the real environment. Each data row runs sessionBusPresent once: it makes a fresh temporary
// folder, puts a socket, a plain file, a folder or nothing under the name "bus", and passes both
// texts as C strings. The rows expect a non-null address to settle the answer, and the runtime
// folder to count only when there is none.
class SessionBusTest : public QObject {
    Q_OBJECT

  private slots:
    // bus: what the runtime folder holds under the name "bus".
    void sessionBusPresent_data() {
        QTest::addColumn<QString>("address");  // "(unset)": not set at all
        QTest::addColumn<QString>("runtime");  // "(unset)", "" or "folder"
        QTest::addColumn<QString>("bus");      // "socket", "file", "folder" or ""
        QTest::addColumn<bool>("present");
        QTest::newRow("address_set") << "unix:path=/x/bus"
                                     << "(unset)"
                                     << "" << true;
        // The folder holds no bus here, so the true answer comes from the address alone, whatever
        // it says.
        QTest::newRow("address_disabled") << "disabled:"
                                          << "folder"
                                          << "" << true;
        QTest::newRow("address_empty_is_still_set") << ""
                                                    << "folder"
                                                    << "" << true;
        QTest::newRow("users_bus_socket") << "(unset)"
                                          << "folder"
                                          << "socket" << true;
        QTest::newRow("no_bus_in_runtime_folder") << "(unset)"
                                                  << "folder"
                                                  << "" << false;
        // An entry named "bus" is not enough; it has to be a socket.
        QTest::newRow("bus_a_plain_file") << "(unset)"
                                          << "folder"
                                          << "file" << false;
        QTest::newRow("bus_a_folder") << "(unset)"
                                      << "folder"
                                      << "folder" << false;
        QTest::newRow("no_runtime_folder") << "(unset)"
                                           << "(unset)"
                                           << "" << false;
        QTest::newRow("empty_runtime_folder_name") << "(unset)"
                                                   << ""
                                                   << "" << false;
    }
    void sessionBusPresent() {
        QFETCH(QString, address);
        QFETCH(QString, runtime);
        QFETCH(QString, bus);
        QFETCH(bool, present);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray busPath = QFile::encodeName(folder.filePath("bus"));
        if (bus == "socket") {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(socket >= 0);
            sockaddr_un name{};
            name.sun_family = AF_UNIX;
            // Strictly less, so that the zeroed name keeps a terminating zero after the copied
            // path; a long temporary path fails here instead of overrunning sun_path.
            QVERIFY(size_t(busPath.size()) < sizeof(name.sun_path));
            std::memcpy(name.sun_path, busPath.constData(), size_t(busPath.size()));
            // Binding creates the socket's entry in the folder, and closing the descriptor leaves
            // it there. Nothing listens on it, so the expected true must not depend on a
            // connection. The result is kept so that the descriptor is closed before QVERIFY can
            // return.
            const bool bound =
                ::bind(socket, reinterpret_cast<sockaddr*>(&name), sizeof(name)) == 0;
            ::close(socket);
            QVERIFY(bound);
        } else if (bus == "file") {
            QFile file(folder.filePath("bus"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (bus == "folder") {
            QVERIFY(QDir(folder.path()).mkdir("bus"));
        }
        // Named variables, because the pointers handed over below must outlive the call.
        const QByteArray addressBytes = address.toUtf8();
        const QByteArray runtimeBytes =
            runtime == "folder" ? QFile::encodeName(folder.path()) : runtime.toUtf8();
        // A null pointer means unset, while an empty text arrives as a pointer to "".
        QCOMPARE(SessionBusPresent(address == "(unset)" ? nullptr : addressBytes.constData(),
                                   runtime == "(unset)" ? nullptr : runtimeBytes.constData()),
                 present);
    }
};

QTEST_APPLESS_MAIN(SessionBusTest)
#include "session_bus_posix_test.moc"
