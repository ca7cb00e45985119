// The preference store under kill -9: a child process saves as fast as it can and is killed at
// random moments, hundreds of times; after every kill the next start must read exactly the last
// save that completed, the file must stay owner-only, and nothing may be set aside.
// TL_KILL_COUNT=N sets the number of kills (200 by default: 2 to 3 s, 6 to 7 s under the sanitizers).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "support/PrefsFixture.h"

using namespace tl;
using namespace prefstest;

namespace {

// The text saved with save number n: its length varies so that saves take different times and
// the kills land at every stage of one, and its bytes tell which save they belong to.
std::string padFor(int n) {
    const size_t length = static_cast<size_t>(n) * 7919u % 48000u;
    return std::string(length, static_cast<char>('a' + n % 26));
}

int killCount() {
    const char* v = std::getenv("TL_KILL_COUNT");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 200;
}

// Saves n+1, n+2, ... for ever, writing each number to `ack` once its save has completed.
[[noreturn]] void saveForever(const std::string& dir, int ack) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    Prefs p(dir);
    int n = p.getInt("n");
    for (;;) {
        ++n;
        p.setInt("n", n);
        p.setString("pad", padFor(n));
        if (!p.flush()) ::_exit(3);
        if (::write(ack, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

TEST_F(PrefsTest, KillsDuringSavesLeaveExactlyTheLastCompletedSave) {
    {
        Prefs p(dir);
        p.setInt("n", 0);
        p.setString("pad", padFor(0));
    }
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayMicros(0, 12000);
    const int kills = killCount();
    int acked = 0;      // the last save the child said had completed
    int tornTemps = 0;  // kills that left a half-written temporary file
    int unacked = 0;    // kills between a completed save and its acknowledgement
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(dir, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << k << ": child status " << status;
        int n = 0;
        while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
        ::close(fds[0]);

        tornTemps += fs::exists(file + ".tmp");
        LogCapture log;
        Prefs p(dir);
        ASSERT_TRUE(log.lines().empty()) << "kill " << k << ": " << log.lines().front();
        const int read = p.getInt("n", -1);
        ASSERT_TRUE(read == acked || read == acked + 1)
            << "kill " << k << ": read save " << read << ", the last acknowledged was " << acked;
        ASSERT_EQ(p.getString("pad"), padFor(read)) << "kill " << k << ": the file mixes two saves";
        ASSERT_EQ(p.size(), 2u);
        ASSERT_EQ(modeOf(file), 0600u) << "kill " << k;
        ASSERT_TRUE(setAsideFiles(dir).empty()) << "kill " << k << ": a file was set aside";
        unacked += read == acked + 1;
        acked = read;
    }
    std::printf(
        "%d kills: %d left a half-written temporary file, %d came after a completed save "
        "before its acknowledgement, %d saves completed\n",
        kills, tornTemps, unacked, acked);
    EXPECT_GT(tornTemps, 0) << "no kill landed inside a save";
}

}  // namespace
