#include "platform/wake.h"

#include <semaphore.h>

#include <cerrno>
#include <ctime>

namespace {
// sem_post is safe in signal handlers and takes no lock.
struct WakeSemaphore {
    sem_t sem;
    WakeSemaphore() { sem_init(&sem, 0, 0); }
    ~WakeSemaphore() { sem_destroy(&sem); }
    WakeSemaphore(const WakeSemaphore&) = delete;
    WakeSemaphore& operator=(const WakeSemaphore&) = delete;
};
WakeSemaphore wake;
}  // namespace

void wakeWaiters() { sem_post(&wake.sem); }

void sleepUntilWoken() {
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += kWakeBoundMs * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (sem_timedwait(&wake.sem, &until) != 0 && errno == EINTR) {
    }
    // Wakes that came meanwhile are answered by the test that follows.
    while (sem_trywait(&wake.sem) == 0) {
    }
}
