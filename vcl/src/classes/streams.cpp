// Streams: the abstract TStream, files and memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vcl/Classes.hpp"

namespace vcl {

// Offers whole-buffer and copying operations on top of the Read, Write and Seek of file and memory
// streams. Read and Write may move fewer bytes than asked and return the count; ReadBuffer and
// WriteBuffer turn a short count into an exception. Reading, writing and seeking share one
// position per stream, so Size has to put it back after seeking to the end.
std::int64_t TStream::Size() {
    std::int64_t pos = Seek(0, soCurrent);
    std::int64_t end = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return end;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream cannot change its size"); }

void TStream::ReadBuffer(void* Buffer, long Count) {
    // On failure the position has already moved past the bytes that did arrive.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, long Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
    // Zero means the whole source from its start; a positive count copies from the current
    // position.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    char buf[65536];
    std::int64_t left = Count;
    while (left > 0) {
        // A count of 150000 goes as 65536, 65536 and 18928 bytes. If the source ends early,
        // ReadBuffer throws, with the earlier blocks already written.
        long n = static_cast<long>(std::min<std::int64_t>(left, sizeof buf));
        Source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        left -= n;
    }
    return Count;
}

// Reads from the current position until Read delivers nothing, without needing the size
// beforehand.
std::string TStream::ReadAll() {
    std::string out;
    char buf[65536];
    for (;;) {
        long n = Read(buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

TFileStream::TFileStream(const AnsiString& FileName, unsigned short Mode) : fileName_(FileName) {
    // The whole mode is compared before its low two bits are used. An existing file is emptied.
    if (Mode == fmCreate) {
        fd_ = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
        return;
    }
    // Mode bits above the low two are ignored here, and any access other than the two write modes
    // opens read-only.
    int flags = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    fd_ = ::open(FileName.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0) throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

long TFileStream::Read(void* Buffer, long Count) {
    long done = 0;
    while (done < Count) {
        ssize_t n = ::read(fd_, static_cast<char*>(Buffer) + done, static_cast<std::size_t>(Count - done));
        // A signal can interrupt the call before any data moves, so it is tried again. Partial
        // transfers also continue, from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

long TFileStream::Write(const void* Buffer, long Count) {
    long done = 0;
    while (done < Count) {
        ssize_t n = ::write(fd_, static_cast<const char*>(Buffer) + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(fd_, Offset, whence);
}

void TFileStream::SetSize(std::int64_t NewSize) {
    // The file position does not move, even if it now lies past the end.
    if (::ftruncate(fd_, NewSize) != 0)
        throw EStreamError("Cannot change the size of \"" + fileName_ + "\". " + std::strerror(errno));
}

long TMemoryStream::Read(void* Buffer, long Count) {
    // Seek may leave pos_ past the end; testing that first keeps the unsigned subtraction below
    // from wrapping.
    if (Count <= 0 || pos_ >= data_.size()) return 0;
    std::size_t n = std::min(static_cast<std::size_t>(Count), data_.size() - pos_);
    std::memcpy(Buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
}

long TMemoryStream::Write(const void* Buffer, long Count) {
    if (Count <= 0) return 0;
    std::size_t n = static_cast<std::size_t>(Count);
    // Writing past the end fills the gap with zeros: with 4 bytes held and pos_ at 10, writing 3
    // grows the data to 13 and zeroes bytes 4 to 9.
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, Buffer, n);
    pos_ += n;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? static_cast<std::int64_t>(pos_)
                                                                        : static_cast<std::int64_t>(data_.size());
    std::int64_t p = base + Offset;
    // Positions before the start become 0, while those past the end are kept and add no data until
    // a write.
    if (p < 0) p = 0;
    pos_ = static_cast<std::size_t>(p);
    return p;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
    data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
    pos_ = std::min(pos_, data_.size());
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
    // Rewinds first, so the whole source is loaded wherever it stood.
    Stream.SetPosition(0);
    data_ = Stream.ReadAll();
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName) {
    TFileStream f(FileName, fmOpenRead);
    LoadFromStream(f);
}

// Writes all the data whatever pos_ is, and leaves pos_ alone.
void TMemoryStream::SaveToStream(TStream& Stream) { Stream.WriteBuffer(data_.data(), static_cast<long>(data_.size())); }

void TMemoryStream::SaveToFile(const AnsiString& FileName) {
    TFileStream f(FileName, fmCreate);
    SaveToStream(f);
}

}  // namespace vcl
