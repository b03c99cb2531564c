#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "engine/JobModes.h"
#include "engine/PathList.h"
#include "engine/ReadAhead.h"
#include "platform/SourceReadAhead.h"
#include "platform/UniqueFd.h"

namespace sorvane {

// How far an executing run reads the files it copies ahead of the one it places.
struct CopyAheadShape {
    // Files read ahead of the one being placed, at most; 0 reads none ahead: each file is opened
    // and read by its transfer, in its turn.
    unsigned files = 0;
    // What the files read ahead and the one being placed hold together, in memory or in
    // nameless copies, at most: each may hold bytes / (files + 1); a larger file is read into
    // memory only that far (the rest is read through the same descriptor when it is placed), and
    // copied ahead not at all.
    size_t bytes = 0;
    // A file whose open took this long is read into memory ahead: its device makes every request
    // wait (a share, a sleeping disk). One opened sooner is copied by the kernel, which costs less
    // than a read into memory and a write from there when the device answers at once (the page
    // cache, a fast disk): ahead into a nameless file by a copy run, in its turn otherwise.
    std::chrono::microseconds slowOpen{100};

    static constexpr CopyAheadShape None() { return {}; }
};

// Opens and reads the files of a run's list ahead of the one it places, on a few threads, so that
// the opens and reads of a slow disk or a share wait side by side: the placing itself stays
// strictly in plan order, on the run's thread, file after file, and only the reading goes ahead.
//
// Where the bytes go before the file's turn: the target folder, the name and whether the file is
// to go at all are decided only in its turn (numbering, collisions and the files already there
// depend on every placing before it), and nothing with a name may be written for a file before
// its journal row. So a file from a slow device is read into memory; a file a copy run opens at
// once (a local disk) is copied, on the reading thread, into a nameless file on the output's
// file system, which its turn only names, so that the run's own thread no longer waits for the
// bytes of each copy. Neither changes anything anyone can see until the file's turn: a kill at
// any moment leaves exactly what it leaves without reading ahead, and the transfer that places
// the file keeps every guarantee of FileTransfer (the name given last, never a replaced file,
// the source's times and bits) and checks on the descriptor that was read that the file is
// unchanged since it was opened (SourceReadAhead).
//
// A move within one file system is a rename, which reads nothing: such files are not read ahead.
class CopyAhead {
public:
    // Reads the files of the list (which must outlive the object and stay as it is) as the run in
    // mode into outputFolder copies or moves them; shape.files must be at least 1.
    CopyAhead(const PathList& files, TransferMode mode, const std::string& outputFolder,
              CopyAheadShape shape);

    // What was read ahead of the file at index of the list, waiting for it while it is read;
    // nullptr where nothing was (a rename; a file that could not be opened or read: its transfer
    // meets the same in its turn and says why). Indexes rise from call to call, and what was read
    // of the files passed over is dropped; valid until the next call.
    const SourceReadAhead* At(size_t index);

private:
    // The output folder as its path leads (the user's choice, a link followed as the run follows
    // it) for the nameless copies of the reading threads, opened once it is there: the run makes
    // it with its first file. A copy there reaches no folder: the file's turn names it in its
    // target folder held open, and one on another file system is copied again in its turn.
    class NamelessCopies {
    public:
        explicit NamelessCopies(std::string outputFolder) : path_(std::move(outputFolder)) {}
        // Copies read into a nameless file where it can; false where the file stays as it is.
        bool Copy(SourceReadAhead& read, size_t maxBytes);

    private:
        const std::string path_;
        std::mutex mutex_;
        UniqueFd folder_;
        bool refused_ = false;  // no nameless files there: none is tried again
    };

    // Learns from a file whose turn is over whether copies ahead pay: a rerun finds most files
    // there already, and each copy made ahead for one is dropped unused.
    void LearnFrom(const SourceReadAhead& read);

    const std::atomic<bool> neverStopped_{false};  // a run's reading stops only with the object
    NamelessCopies namelessCopies_;                // before reads_, whose threads use it
    // Cleared once a copy made ahead went unused, set again once a file had to be copied in its
    // turn: in between, files are only opened ahead.
    std::atomic<bool> copiesPay_{true};
    ReadAhead<SourceReadAhead> reads_;
    size_t nextIndex_ = 0;  // the index of the next file reads_ gives
    std::optional<SourceReadAhead> current_;
    size_t currentIndex_ = 0;
};

}  // namespace sorvane
