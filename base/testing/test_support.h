#pragma once
// Test support: each case gets its own temporary program folder and data folder.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace testing_support {

// A small repeatable random source for tables of generated cases: the same
// numbers from the same seed on every machine. r(lo, hi) is in lo..hi.
struct CaseRandom {
    std::uint32_t seed;
    int operator()(int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + int((seed >> 8) % std::uint32_t(hi - lo + 1));
    }
};

// A temporary program folder (with "DATA3/" inside as the data folder) that is
// made the program folder for the lifetime of the object.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const;      // with a trailing '/'
    QString dataPath() const;  // path() + "DATA3/"
    QString file(const QString& name) const { return path() + name; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
// The run-time error number that f raises, 0 when it raises none.
int ErrorOf(const std::function<void()>& f);
// Bytes from a hex text; blanks and line breaks are ignored.
QByteArray Hex(const char* text);
// The source tree (ending in '/'): TLV_SOURCE_DIR from the environment, else the
// note "source_dir.txt" the build writes beside the test executables.
QString SourceDir();
// A file of the source tree, by its path relative to the tree's root.
QString SourceFile(const QString& relative);
// Copies the house a new user entered by clicks (HOUSE1 with its index and
// drawings, design/shell/tests/fixtures/new_user_house) into `dataFolder`,
// each file writable and replacing a file of the same name; false when a
// file could not be copied.
bool CopyNewUserHouse(const QString& dataFolder);
// The same for the L-shaped house entered by hand (project HOUSE2).
bool CopyLShapedHouse(const QString& dataFolder);
// The same for the two-storey house with a one-storey wing entered by hand
// (project HOUSE4, design/shell/tests/fixtures/wing_house).
bool CopyWingHouse(const QString& dataFolder);
// Gives the roof-plan record of `floor` whose first six words (x1 y1 h1 x2
// y2 h2, as stored) are `ends` the kind word `kind` in the ".M2" file at
// `path`, as a roof input that judges that line again would store it; the
// number of records changed (the file is left alone unless exactly one).
int SetRoofRecordKind(const QString& path, int floor, const std::array<int16_t, 6>& ends, int kind);
// The build's program folder (ending in '/'): "bin" beside the tests' folder.
QString BuildProgramFolder();
// Runs f in a child process of the test, so that a call that would wait for
// ever (an open of a pipe, a read of a device without end) fails the test
// instead of holding it up: 0 when f ended without a test failure, 1 with
// one, -1 when it had not ended after timeoutMs (the child is killed).
int RunGuarded(const std::function<void()>& f, int timeoutMs = 10000);
// Runs f in a child process that ends at once at the `sync`-th folder sync
// of a save (1 the first), as a program killed there would: true when it
// was ended there, false when f ran to its end first (a run-time error or
// other exception out of f counts as an end).
bool EndedAtFolderSync(int sync, const std::function<void()>& f);

}  // namespace testing_support
