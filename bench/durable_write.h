#pragma once
// The plain durable write the benchmarks compare with: a temporary file beside
// the target, written, fdatasync'ed and renamed over the target, and the
// folder synced so that the rename is on the disk.
#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bench_support {

inline bool DurableWrite(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.constData(), target.constData()) != 0) return false;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dir < 0) return false;
    ok = ::fsync(dir) == 0;
    return ::close(dir) == 0 && ok;
}

// Reads a whole file into a fresh buffer.
inline QByteArray ReadFresh(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace bench_support
