#pragma once
// Tells whether anything opened a FIFO for reading while it watched. Such a reader waits until a
// writer comes; the watch is that writer, so the reader goes on and reads an empty file. A test
// that also watches for something else gives `onLook`, which runs on the watching thread at each
// look (every 5 ms).
#include <QByteArray>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

class FifoWatch
{
public:
    explicit FifoWatch(const QByteArray &path, std::function<void()> onLook = {})
        : thread_([this, path, onLook] {
              while (!stop_) {
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      opened_ = true;
                      ::close(fd);
                  }
                  if (onLook)
                      onLook();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~FifoWatch()
    {
        stop_ = true;
        thread_.join();
    }
    bool Opened() const { return opened_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_; // last: it uses the members above
};
