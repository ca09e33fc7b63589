/*
 * Tests QtImageCodec in two areas: encoding and decoding pictures, and the file operations that
 * store them. Pictures come from a fixed noise image, while hand-built PNG and JPEG headers claim
 * sizes that their data does not have. Those claims, together with files padded to either side of
 * the byte limit, check that decode() refuses by size. The file tests check return values and also
 * what is left in the folder afterwards.
 */
#include "platform/QtImageCodec.h"

#include "StrictWarnings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fixed seed gives the same pixels on every run. Noise compresses badly, so the JPEG quality
// shows clearly in the encoded size, which qualityIsHonoured() relies on. The top byte is set to
// ff, as RGB32 expects.
QImage noise()
{
    QImage image(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image;
}

QByteArray bigEndian32(quint32 value)
{
    // High byte first, as PNG stores its numbers: 7100 is 0x1BBC and becomes 00 00 1B BC.
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// The CRC-32 that PNG uses, worked out bit by bit. A header with a wrong sum could be refused as
// damaged, and the size limit would then go untested.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The start of a PNG whose header names a picture of the given size; no
// pixel data follows.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Type, width, height and five bytes of format: 8 bits per channel, RGBA, default compression
    // and filter, not interlaced.
    const QByteArray chunk = "IHDR" + bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // The length 13 counts the data alone (4 + 4 + 5), while the checksum also covers the four
    // letters of the type.
    return "\x89PNG\r\n\x1a\n" + bigEndian32(13) + chunk + bigEndian32(crc32(chunk));
}

// A real JPEG whose frame header is made to name another size.
QByteArray jpegNaming(quint16 width, quint16 height)
{
    QByteArray jpeg = *QtImageCodec().encodeJpeg(noise(), 0.85);
    // FF C0 opens the frame header of a baseline JPEG. The sizes are stored high byte first: 8000
    // is 0x1F40, so height and width each become 1F 40.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    // Marker, length (2), precision (1), then height and width.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

QByteArray smallPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise().save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_QtImageCodec : public QObject
{
    Q_OBJECT

private:
    QtImageCodec m_codec;
    QTemporaryDir m_dir;

private slots:
    void init() { failOnAnyWarning(); }

    void jpegRoundTrip()
    {
        const auto jpeg = m_codec.encodeJpeg(noise(), 0.85);
        QVERIFY(jpeg);
        QVERIFY(jpeg->startsWith("\xFF\xD8\xFF"));
        const auto decoded = m_codec.decode(*jpeg);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), QSize(64, 48));
    }

    void qualityIsHonoured()
    {
        const auto low = m_codec.encodeJpeg(noise(), 0.1);
        const auto high = m_codec.encodeJpeg(noise(), 0.85);
        QVERIFY(low && high);
        QVERIFY2(high->size() > low->size() * 2, qPrintable(u"%1 vs %2"_s.arg(high->size()).arg(low->size())));
    }

    void nothingToEncodeOrDecode()
    {
        QVERIFY(!m_codec.encodeJpeg(QImage(), 0.85));
        QVERIFY(!m_codec.decode(QByteArray()));
        QVERIFY(!m_codec.decode("GIF89a but not really"_ba));
        // Qt's JPEG plugin reports the damage as warnings.
        QTest::ignoreMessage(QtWarningMsg, "Corrupt JPEG data: 1 extraneous bytes before marker 0xd9");
        // Expected messages must be announced before the call that causes them; QTest also fails
        // the test if an announced one never comes.
        QTest::ignoreMessage(QtWarningMsg, "JPEG datastream contains no image");
        // Four bytes keep the JPEG start marker and the beginning of the next segment, so the data
        // is recognised as JPEG but holds no picture.
        QVERIFY(!m_codec.decode(m_codec.encodeJpeg(noise(), 0.85)->left(4)));
    }

    void fileOperations()
    {
        const QString path = m_dir.filePath(u"bg_A_1.jpg"_s);
        QVERIFY(m_codec.writeFileAtomically(path, "first"));
        QVERIFY(m_codec.writeFileAtomically(path, "second"));
        // "second" has six bytes: a limit of 6 still reads it, a limit of 5 does not.
        QCOMPARE(m_codec.readFile(path, 6), std::optional("second"_ba));
        QCOMPARE(m_codec.readFile(path, 5), std::optional<QByteArray>());                  // too large for the caller
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"bg_A_1.jpg"_s}); // no temporary left
        QVERIFY(m_codec.removeFile(path));
        QVERIFY(!QFile::exists(path));
        // Unlike removing a missing key from a settings store, removing a missing file is reported
        // as a failure.
        QVERIFY(!m_codec.removeFile(path));
        QCOMPARE(m_codec.readFile(path, 100), std::optional<QByteArray>());
    }

    // A new file never replaces one: a taken name, even a dangling link, is
    // reported and left alone, and a failed write leaves nothing behind.
    void newFileNeverReplacesOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kept_1.json"_s);
        QCOMPARE(m_codec.createFileAtomically(path, "first"), ImageCodec::NewFile::created);
        QCOMPARE(m_codec.createFileAtomically(path, "second"), ImageCodec::NewFile::exists);
        QCOMPARE(m_codec.readFile(path, 100), std::optional("first"_ba));

        const QString link = dir.filePath(u"kept_2.json"_s);
        // The link points to a file that does not exist. QFile::exists() follows links and would
        // call this name free.
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), link));
        QCOMPARE(m_codec.createFileAtomically(link, "x"), ImageCodec::NewFile::exists);
        // Writing through the link would have created its target.
        QVERIFY(!QFile::exists(dir.filePath(u"nowhere"_s)));

        QCOMPARE(m_codec.createFileAtomically(dir.filePath(u"missing/kept.json"_s), "x"), ImageCodec::NewFile::failed);
        QDir listing(dir.path());
        // System makes QDir list the dangling link, and Hidden would reveal a leftover temporary
        // whose name starts with a dot.
        listing.setFilter(QDir::Files | QDir::System | QDir::Hidden);
        QCOMPARE(listing.entryList(QDir::NoFilter, QDir::Name), (QStringList{u"kept_1.json"_s, u"kept_2.json"_s}));
    }

    // Refused before any pixel is decoded, whatever the file's own size.
    void oversizedPhotoIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("PNG header naming 50.4 MP") << pngHeader(7100, 7100);
        QTest::newRow("JPEG header naming 64 MP") << jpegNaming(8000, 8000);
        QByteArray padded = smallPng();
        // Zeros after the end of a valid PNG bring it to one byte over the limit, so the file size
        // is the only thing wrong with it.
        padded.append(QByteArray(ImageCodec::kMaxPhotoFileBytes + 1 - padded.size(), '\0'));
        QTest::newRow("file above 40 MB") << padded;
    }
    void oversizedPhotoIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!m_codec.decode(bytes));
    }

    void photoWithinTheLimitsDecodes()
    {
        QByteArray padded = smallPng();
        // Exactly at the limit, one byte less than the refused file: the limit itself is still
        // allowed.
        padded.append(QByteArray(ImageCodec::kMaxPhotoFileBytes - padded.size(), '\0'));
        const auto decoded = m_codec.decode(padded);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), QSize(64, 48));
    }

    void writeIntoMissingFolderFails()
    {
        QVERIFY(!m_codec.writeFileAtomically(m_dir.filePath(u"missing/bg.jpg"_s), "x"));
        QVERIFY(!QDir(m_dir.filePath(u"missing"_s)).exists());
    }
};

// A QCoreApplication is enough here, since QImage needs no window system.
QTEST_GUILESS_MAIN(tst_QtImageCodec)
#include "tst_QtImageCodec.moc"
