// Preloaded into a program under test (LD_PRELOAD): every write to a
// regular file first sleeps QUIL_TEST_WRITE_DELAY_MS milliseconds, so that
// a test can stop or kill the program in the middle of saving a file.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static Write realWrite = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    struct stat info;
    const char* delay = getenv("QUIL_TEST_WRITE_DELAY_MS");
    if (delay != nullptr && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        long milliseconds = atol(delay);
        timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
        nanosleep(&pause, nullptr);
    }
    return realWrite(fd, buffer, count);
}
