#pragma once
// A fake serial device server on a loopback port, in a thread of its own,
// that misbehaves as it is told: the faults of real servers and of hostile
// peers. It records every byte its clients send.

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class HostileServer {
public:
  enum class Conduct {
    Proper,          // RFC 2217: takes the option, acknowledges each setting as asked
    FloodData,       // after the client's first bytes, sends data and never stops
    FloodRequests,   // RFC 2217: after the settings, asks for options and never stops
    SplitRequests,   // RFC 2217: after the client's first frame, 1024 bytes of option
                     // requests, cut by a client's 512-byte reads so that the second
                     // read starts with the last byte of a request
    WrongAck,        // RFC 2217: acknowledges `ackCode` with `ackValue`, the rest as asked
    NoAck,           // RFC 2217: takes the option, acknowledges nothing
    LateAck,         // RFC 2217: acknowledges everything, `lateMs` after the connect
    EndlessSub,      // RFC 2217: takes the option, starts an acknowledgement, never ends it
    AnswerEachFrame, // answers every frame with text, and reads slowly
  };
  struct Setup {
    bool telnet = true;
    Conduct conduct = Conduct::Proper;
    unsigned ackCode = 0;
    unsigned ackValue = 0;
    int lateMs = 200;
  };

  explicit HostileServer(const Setup &setup);
  ~HostileServer();
  HostileServer(const HostileServer &) = delete;
  HostileServer &operator=(const HostileServer &) = delete;

  int port() const { return port_; }
  // "socket://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT", and a query.
  QByteArray url(const QByteArray &query = {}) const;
  // Everything the clients sent so far.
  QByteArray received() const;
  // Whether a client's connection ended (it closed, or was reset) and how.
  bool clientEnded() const { return clientEnded_.load(); }
  bool clientReset() const { return clientReset_.load(); }

  // A client's stream as a Telnet server reads it: the data bytes, and
  // whether anything in it is not a whole Telnet command.
  struct TelnetStream {
    QByteArray data;
    QList<QByteArray> commands;
    bool malformed = false;
  };
  static TelnetStream parseTelnet(const QByteArray &stream);

private:
  void run();
  void greet();
  void took(const char *bytes, long size);

  Setup setup_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  QByteArray received_;
  QByteArray outgoing_;
  bool flooding_ = false;
  bool splitSent_ = false;
  std::chrono::steady_clock::time_point lateAckAt_{};
  std::atomic<bool> clientEnded_{false};
  std::atomic<bool> clientReset_{false};
  std::thread thread_;
};
