// Replacing a file so that it is either fully the new content or untouched, and stays the user's
// file: the bytes go to a hidden temporary beside it that takes the old file's owner, group and
// permissions, is flushed, and is renamed over it. A file that a rename would change in another
// way (a second hard link would be split off, the owner cannot be given to the temporary) is
// written in place instead, after a complete copy of its old content has been made beside it;
// the copy puts the old content back on any failure and is removed once the new content is
// safely on disk.
//
// The files a save makes beside the month NAME carry a mark no month name can have (a name typed
// at the prompts is at most 14 bytes), and a save removes no other file:
//   .NAME.nimbolarium-tmp-N     the new content on its way, as every replaced file has it
//                               (platform/core/whole_file.hpp)
//   .NAME.nimbolarium-partial   a copy of the old content being made for a save in place; left
//                               by a killed save, removed by the next save of the month
//   .NAME.nimbolarium-backup    that copy once complete and flushed; left when a save in place was
//                               killed or could not put the old content back, removed by the next
//                               save of the month that succeeds (a save in place that finds one
//                               keeps it, and its own copy under the partial name)
// Saves of an existing file hold an exclusive lock (flock) on it while they work, so that two
// programs saving one month in place take turns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

#include "platform/core/whole_file.hpp"
#include "weatherlog/month/file_stamp.hpp"

namespace nimbo {

enum class SaveResult {
    Stored,        // the file now holds the bytes
    CantOpen,      // the name is not a file this user can write (a directory, a device, no permission...)
    CantWrite,     // writing failed; SaveReport says what became of the old file
    NotConfirmed,  // the confirmation said no: nothing was touched
    Exists,        // replacing was not allowed and a file is there (or appeared while the save worked)
    Busy,          // another program held the file's lock past the wait: nothing was written
};

// What a save found and left, beyond its result.
struct SaveReport {
    FileStamp saved;          // Stored: the stamp of the file written
    bool had_file = false;    // a file was there to be replaced
    std::string kept_backup;  // CantWrite: where the old content is, when it could not be put back
    int error = 0;            // CantWrite: the errno of the step that failed
};

// Asked once the target is known to be writable, before anything is written, with the stamp of
// the file there now (an empty path when there is none yet), its bytes included. False stops the
// save. Asked again when another program saved the file while this save waited for its turn.
using SaveConfirm = std::function<bool(const FileStamp& existing)>;

// Writes bytes to the file called name. A name that is a symbolic link replaces the file it
// points to. An existing file keeps its owner, group and permission bits, except set-user-ID and
// set-group-ID, which are dropped; a new one gets 0666 less the umask. With may_replace false an
// existing file is never replaced, not even one that appears while the save works (Exists).
// Durability::atomic leaves a file saved by a rename unflushed, for a caller that saves many and
// flushes them together (a save in place is always flushed).
SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes, const SaveConfirm& confirm = {},
                     SaveReport* report = nullptr, bool may_replace = true, Durability durability = Durability::flushed);

// The stamp of the regular file with status st, which was opened by the name given.
FileStamp stamp_named_file(const char* name, const struct stat& st);

// The complete copy of the old content that an unfinished save in place left beside the file
// name names, under this name or (for a file of several hard links) another of its names in the
// same directory; empty when there is none.
std::string kept_backup_of(const char* name);

// Where a save in place keeps the complete copy of the file at path, and, for a name in a
// directory's listing that is such a copy, the name of the file it is a copy of (empty otherwise).
std::string backup_beside(const std::string& path);
std::string backup_of(std::string_view listed);

}  // namespace nimbo
