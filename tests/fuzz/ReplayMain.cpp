// Runs every file of the given directories (or the given files) through
// LLVMFuzzerTestOneInput once, so a seed corpus replays as an ordinary test.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Defined by the fuzz target this main is linked with, which is why one main serves them all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Returns false only when the file cannot be opened. A violation found by the target aborts the
// process instead of coming back here.
static bool run(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    return true;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-dir-or-file...\n", argv[0]);
        return 2;
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            // Sorted by name, so the order is the same on each run; subdirectories are not
            // entered.
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                files.append(dir.filePath(name));
        } else {
            files.append(arg);
        }
        for (const QString &f : files) {
            if (!run(f))
                return 1;
            ++count;
        }
    }
    // An empty corpus directory counts as a failure, or a wrong path would look like a passed
    // test.
    if (count == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
