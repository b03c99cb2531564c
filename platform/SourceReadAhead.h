#pragma once

#include <cstddef>
#include <memory>

#include "platform/ContentCopy.h"
#include "platform/OpenedFile.h"
#include "platform/SourceFile.h"

namespace sorvane {

// An input file opened, and perhaps read, before its turn to be copied, so that a run from a slow
// disk or a share waits for the opens and reads of several files side by side instead of for each
// in turn. It holds the descriptor the file was opened with, the file's status then, and what was
// read: nothing, the whole file, or its first bytes when it is larger than a run lets one file
// hold in memory (the rest is read through the same descriptor when the file is placed).
//
// It is only ever read into memory: nothing is written for it until its turn, when the copy goes
// through FileTransfer as any other (the journal row first, a pending file in the target folder,
// the name given last), so a kill while files are read ahead leaves nothing behind, and the copy
// is placed only while the descriptor shows the file unchanged since it was opened.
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

    // Writes the file's bytes into target: those read, then, unless they were all of it, the rest
    // through the descriptor from where the reading stopped. Once only.
    ContentCopyResult CopyTo(int target) const;

private:
    explicit SourceReadAhead(const SourceFile& source) : source_(source) {}

    SourceFile source_;
    OpenedFile opened_;
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    bool whole_ = false;  // the reading met the end of the file
    int readError_ = 0;
};

}  // namespace sorvane
