// libFuzzer target of one drawing reader (TLV_FUZZ_READER: ReadDxf, ReadJwc
// or ReadJww): the input is written to a file and read onto a small surface.
// Every input must end the read (completed or failed) without a fault.
#include "paint/import/import_rules.h"
#include "platform/canvas.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Target : paint::ImportTarget {
    platform::Canvas canvas{200, 141};
    platform::Canvas& Surface() override { return canvas; }
    void ShowPath(const QString&) override {}
    void ShowCount(std::int32_t) override {}
    bool CancelRequested() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    Target target;
    target.canvas.Scale(0, 0, 56.69275, 56.69225);
    paint::TLV_FUZZ_READER(path, target);
    return 0;
}
