#pragma once
// Creating a file over an existing one without the risk of losing it: the
// new contents go to a temporary file beside it, which replaces the old
// name only when it is complete (flushed to the disk, then renamed over the
// old name when the program closes it). Until then the old file stays as it
// was: after a full disk or a file-size limit, after an error, and after a
// kill. The temporary file is removed after an error, and one left behind
// by a killed run is removed by the next create of the same name (and is
// never read: its name is no DOS name the program uses).
//
// What is there is checked first: a FIFO, a device, a directory, or a link
// to one of these is refused (Access denied) and nothing is written. A link
// to a file elsewhere is replaced by the new file itself, which takes the
// name in its directory; the file the link led to is not touched. A file
// that may not be written is refused as creating over it in place would be.
#include <stdint.h>
#include <sys/types.h>

#include <map>
#include <string>

namespace quil::host {

// The temporary file that stands in for `path` until it is complete.
std::string replacementNameFor(const std::string& path);

class FileReplacements {
public:
    struct Started {
        uint16_t error;  // 0, or the DOS error code
        int descriptor;  // open for reading and writing; -1 on error
    };

    FileReplacements() = default;
    ~FileReplacements() { abandonAll(); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Starts the new contents of `path`, created with `permissions` (less
    // the umask) or, over an existing regular file, with that file's.
    Started begin(const std::string& path, mode_t permissions, bool keepOldPermissions);
    bool pending(int descriptor) const { return pending_.count(descriptor) != 0; }
    // A write failed or came short: the file will not be complete, so
    // finish() drops it instead of putting it in place.
    void markIncomplete(int descriptor);
    // Closes the descriptor and puts the new file in place (0), or drops it
    // and keeps the old one (the DOS error code of what failed; 0 after
    // markIncomplete, whose failure was reported already).
    uint16_t finish(int descriptor);
    // Closes every pending file and drops it: the end of a run that did not
    // close them.
    void abandonAll();

private:
    struct Pending {
        std::string path;
        std::string temporary;
        bool incomplete = false;
    };

    uint16_t drop(int descriptor, uint16_t error);
    std::string nameBeingReplaced(const std::string& path) const;
    std::string unusedTemporaryName(const std::string& path) const;
    bool inUse(const std::string& temporary) const;

    std::map<int, Pending> pending_;
};

}  // namespace quil::host
