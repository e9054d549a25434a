#pragma once
// File operations of the request writers. Other FidoNet software reads what
// they write (tossers pack *.msg, mailers send .req and flow files), so a
// file appears under its final name only when it is whole: it is written
// under a temporary name in the same directory, flushed to disk and then
// renamed. Temporary names begin with ".nivra-" and end in ".tmp", which no
// mailer or tosser takes for one of its own files; the next run removes
// those that a killed run left behind.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

// ASCII lower case: the form of every outbound and netmail name we create.
std::string AsciiLower(std::string_view text);

// The name of the entry of dir that equals name ignoring ASCII case (the
// exact spelling preferred); "" when there is none or dir cannot be read.
std::string FindNoCase(const std::string& dir, std::string_view name);

// The entries of dir (without "." and ".."), read once; empty when dir
// cannot be read. FindNoCaseIn then looks a name up in such a listing as
// FindNoCase does, so a writer that needs several names of one directory
// reads it once.
std::vector<std::string> ListDir(const std::string& dir);
std::string FindNoCaseIn(const std::vector<std::string>& entries, std::string_view name);

// Creates dir and its missing parents. False, with the reason in error,
// when a part of the path is not a directory or cannot be made.
bool MakeDirs(const std::string& dir, std::string& error);

enum class TPublish { Written, Exists, Failed };

// Writes bytes to a fresh temporary file in dir, flushes it to disk and
// gives it `name`. With replace an existing file of that name is replaced
// atomically and its permission bits are kept, and the directory is
// flushed too, so the new name is on disk when Written is returned; without it the file is
// given the name only when no entry of that name exists (Exists then, and
// nothing changed). On Failed nothing under `name` changed and the
// temporary file is gone; error says why.
// The write(2) that WriteAll uses, given by whoever writes: a test hands
// one that makes the disk "full". An empty function is the real one.
using TWriteFunction = std::function<long(int fd, const char* data, unsigned long size)>;

TPublish PublishFile(const std::string& dir, const std::string& name, std::string_view bytes, bool replace,
                     std::string& error, const TWriteFunction& write = {});

// Several new files of one directory published together, with one flush
// of the directory for all: each is written to a temporary file (Add),
// all are flushed to disk (Flush), each is given its name, never
// replacing an entry (Name), and the directory is flushed once (SyncDir).
// A name given is on disk only after SyncDir. Temporaries not named are
// removed when the batch ends.
class TPublishBatch {
public:
    // The files are written through `write` (empty: write(2)).
    explicit TPublishBatch(std::string dir, TWriteFunction write = {})
        : dir_(std::move(dir)), write_(std::move(write)) {}
    ~TPublishBatch();
    TPublishBatch(const TPublishBatch&) = delete;
    TPublishBatch& operator=(const TPublishBatch&) = delete;
    // The number of the file, or -1 with error set (nothing left behind).
    int Add(std::string_view bytes, std::string& error);
    // Flushes every file added; one that cannot be flushed is removed and
    // its error kept (Failed by Name).
    void Flush();
    // Gives file `file` the name; Exists leaves it to be named again.
    TPublish Name(int file, const std::string& name, std::string& error);
    void SyncDir();

private:
    struct File {
        std::string Temp;
        int Fd = -1;
        std::string Error;  // set: flushing failed, the file is gone
        bool Named = false;
    };
    std::string dir_;
    TWriteFunction write_;
    std::vector<File> files_;
};

// Removes the temporary files that a run of this program killed while
// writing left in dir (their name carries the process id, which is gone).
void RemoveStaleTemporaries(const std::string& dir);

// Creates path as an empty file unless an entry of that name exists.
// Returns true when this call created it; false with error empty when it
// existed, false with error set when it could not be made.
bool CreateEmptyFile(const std::string& path, std::string& error);

// Writes every byte to fd through `write`, retrying short writes; false
// with error set.
bool WriteAll(int fd, std::string_view bytes, std::string& error, const TWriteFunction& write = {});

// strerror of errno, for messages.
std::string ErrnoText(int err);

}  // namespace nivra
