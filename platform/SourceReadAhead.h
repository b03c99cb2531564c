#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/ContentCopy.h"
#include "platform/OpenedFile.h"
#include "platform/PendingFile.h"
#include "platform/SourceFile.h"

namespace sorvane {

// An input file opened, and perhaps read, before its turn to be copied, so that a run from a slow
// disk or a share waits for the opens and reads of several files side by side instead of for each
// in turn. It holds the descriptor the file was opened with, the file's status then, and what was
// read: nothing, the whole file, or its first bytes when it is larger than a run lets one file
// hold in memory (the rest is read through the same descriptor when the file is placed).
//
// What is read ahead goes into memory, or, for a copy from a disk that answers at once, into a
// nameless pending file on the output's file system (CopyIntoNameless), which has no name until
// its turn: nothing that has a name is written for it until then, when the copy goes through
// FileTransfer as any other (the journal row first, the name given last, never over another
// file). So a kill while files are read ahead leaves nothing behind, and the copy is placed only
// while the descriptor shows the file unchanged since it was opened.
class SourceReadAhead {
public:
    // Opens source as SourceFile::Open does (through a link only where the scan found one).
    static SourceReadAhead Open(const SourceFile& source);
    // Not even opened: the transfer opens the file in its turn (a move that is a rename, say).
    static SourceReadAhead Unopened(const SourceFile& source) { return SourceReadAhead(source); }

    // Reads up to maxBytes of the file opened, once.
    void Read(size_t maxBytes);

    const SourceFile& Source() const { return source_; }
    // Opened and read without an error. Otherwise the transfer opens the file in its turn, as it
    // would without reading ahead, and meets whatever stands there then.
    bool Usable() const { return static_cast<bool>(opened_) && readError_ == 0; }
    // The descriptor the file was read through, and its status when it was opened.
    const OpenedFile& Opened() const { return opened_; }
    // How many of its bytes are held in memory.
    size_t HeldBytes() const { return size_; }
    // How long its open took: the part of reading ahead that waits for the device. What follows
    // (a copy from the page cache) keeps the processor busy instead.
    std::chrono::nanoseconds OpenTook() const { return openTook_; }

    // Copies the whole file, when it holds at most maxBytes, into a new nameless pending file on
    // the file system of the folder held by folderFd, once. Where that is not done (a larger
    // file, no nameless files there, a full disk, a read error) there is no copy, false with
    // errno set, and the file is copied in its turn as it would be without (CopyTo).
    bool CopyIntoNameless(int folderFd, size_t maxBytes);
    // The nameless copy, to be named in the file's turn; nothing when there is none. Once only.
    std::unique_ptr<PendingFile> TakeNamelessCopy() const { return std::move(namelessCopy_); }
    // Whether the nameless copy has the source's times and bits as a copy's (whoever copies owns
    // it), from the status it was opened with.
    bool NamelessCopyHasAttributes() const { return namelessCopyHasAttributes_; }
    // After the file's turn: whether its nameless copy went unused (the file was there already,
    // or was left behind), and whether its bytes were copied in its turn.
    bool NamelessCopyUnused() const { return namelessCopy_ != nullptr; }
    bool CopiedInItsTurn() const { return copiedInTurn_; }

    // Writes the file's bytes into target: those read, then, unless they were all of it, the rest
    // through the descriptor from where the reading stopped (from the start again after a
    // nameless copy, which a target on another file system than the output's cannot take).
    // Once only.
    ContentCopyResult CopyTo(int target) const;

private:
    explicit SourceReadAhead(const SourceFile& source) : source_(source) {}

    SourceFile source_;
    OpenedFile opened_;
    std::chrono::nanoseconds openTook_{0};
    // Handed to the transfer in the file's turn, which is given this object as it is read.
    mutable std::unique_ptr<PendingFile> namelessCopy_;
    bool copiedAhead_ = false;  // a nameless copy read the descriptor to its end
    bool namelessCopyHasAttributes_ = false;
    mutable bool copiedInTurn_ = false;
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    bool whole_ = false;  // the reading met the end of the file
    int readError_ = 0;
};

}  // namespace sorvane
